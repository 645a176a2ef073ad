#include "grid/cells/GridCell.h"

#include "grid/cells/GridDefaultCell.h"

namespace grid {

namespace {

// A grid holds millions of plain cells, each its own heap block: at this size
// the allocator's block with its header is 64 bytes.
constexpr std::size_t kPlainCellBytes = 56;
static_assert(sizeof(CGridCell) <= kPlainCellBytes);

// The one font object handed out for cells with a font of their own; rebuilt
// on every request, so a caller must use it before asking another cell.
platform::FontObject& SharedCellFont() {
    static platform::FontObject font;
    return font;
}

std::unique_ptr<platform::CObject> MakeGridCell() {
    return std::make_unique<CGridCell>();
}

}  // namespace

const platform::CRuntimeClass* CGridCell::RuntimeClass() {
    static const platform::CRuntimeClass descriptor{"CGridCell", sizeof(CGridCell), &MakeGridCell,
                                                    CGridCellBase::RuntimeClass()};
    return &descriptor;
}

CGridCell::CGridCell() {
    CGridCell::Reset();
}

CGridCell::~CGridCell() = default;

std::unique_ptr<CGridCellBase> CGridCell::Clone() const {
    std::unique_ptr<CGridCellBase> made = MakeSameKind();
    auto* copy = dynamic_cast<CGridCell*>(made.get());
    if (copy == nullptr) {
        return CGridCellBase::Clone();
    }
    CloneInto(*copy);
    return made;
}

void CGridCell::CloneInto(CGridCell& copy) const {
    copy.SetState(GetState());
    copy.format_ = format_;
    copy.text_ = text_;
    copy.grid_ = grid_;
    copy.extras_.reset();
    if (extras_) {
        // The open editor belongs to this cell alone.
        Extras& extras = copy.MutableExtras();
        extras.data = extras_->data;
        extras.image = extras_->image;
        extras.textColour = extras_->textColour;
        extras.backColour = extras_->backColour;
        extras.margin = extras_->margin;
        if (extras_->font) {
            extras.font = std::make_unique<platform::LOGFONT>(*extras_->font);
        }
    }
}

CGridCell::Extras& CGridCell::MutableExtras() {
    if (!extras_) {
        extras_ = std::make_unique<Extras>();
    }
    return *extras_;
}

void CGridCell::SetImage(int32_t image) {
    if (extras_ || image != kNoImage) {
        MutableExtras().image = image;
    }
}

void CGridCell::SetData(intptr_t data) {
    if (extras_ || data != 0) {
        MutableExtras().data = data;
    }
}

void CGridCell::SetTextColor(platform::COLORREF colour) {
    if (extras_ || colour != platform::kDefaultColor) {
        MutableExtras().textColour = colour;
    }
}

void CGridCell::SetBackColor(platform::COLORREF colour) {
    if (extras_ || colour != platform::kDefaultColor) {
        MutableExtras().backColour = colour;
    }
}

void CGridCell::SetMargin(uint32_t margin) {
    if (extras_ || margin != kDefaultMargin) {
        MutableExtras().margin = margin;
    }
}

void CGridCell::SetFont(const platform::LOGFONT* font) {
    if (font == nullptr) {
        if (extras_) {
            extras_->font.reset();
        }
        return;
    }
    Extras& extras = MutableExtras();
    if (!extras.font) {
        extras.font = std::make_unique<platform::LOGFONT>();
    }
    *extras.font = *font;
}

void CGridCell::SetEditState(bool editing, platform::Window* editor) {
    if (extras_ || editing || editor != nullptr) {
        Extras& extras = MutableExtras();
        extras.editing = editing;
        extras.editor = editor;
    }
}

uint32_t CGridCell::GetFormat() const {
    if (format_ != kDefaultFormat) {
        return format_;
    }
    const CGridDefaultCell* defaultCell = GetDefaultCell();
    return defaultCell != nullptr ? defaultCell->GetFormat() : 0;
}

uint32_t CGridCell::GetMargin() const {
    if (const uint32_t margin = StoredMargin(); margin != kDefaultMargin) {
        return margin;
    }
    const CGridDefaultCell* defaultCell = GetDefaultCell();
    return defaultCell != nullptr ? defaultCell->GetMargin() : 0;
}

const platform::LOGFONT* CGridCell::GetFont() const {
    if (extras_ && extras_->font) {
        return extras_->font.get();
    }
    const CGridDefaultCell* defaultCell = GetDefaultCell();
    return defaultCell != nullptr ? defaultCell->GetFont() : nullptr;
}

const platform::FontObject* CGridCell::GetRealizedFont() const {
    if (!extras_ || !extras_->font) {
        const CGridDefaultCell* defaultCell = GetDefaultCell();
        return defaultCell != nullptr ? defaultCell->GetRealizedFont() : nullptr;
    }
    platform::FontObject& shared = SharedCellFont();
    // Rebuilt only for a different description: toolkits cache by object.
    if (!shared.IsValid() || !(shared.Description() == *extras_->font)) {
        shared.Delete();
        shared.Create(*extras_->font);
    }
    return &shared;
}

void CGridCell::Reset() {
    CGridCellBase::Reset();
    text_.Clear();
    format_ = kDefaultFormat;
    grid_ = nullptr;
    extras_.reset();
}

platform::Size CGridCell::MeasureCell(platform::Surface* surface) const {
    // Fitting measures a million of these: a plain cell's text is measured
    // where it lies. Kinds built on this one may make up their text.
    if (GetRuntimeClass() != RuntimeClass()) {
        return CGridCellBase::MeasureCell(surface);
    }
    return WithBorders(GetTextExtent(TextView(), surface));
}

void CGridCell::LeaveEditState() {
    SetEditState(false, nullptr);
}

}  // namespace grid
