#include "grid/GridCtrl.h"

#include <new>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/CellRelease.h"

namespace grid {

namespace {
constexpr uint32_t kFallbackWheelScrollLines = 3;
constexpr char16_t kOutOfMemoryMessage[] = u"Out of memory.";
// Below this many cells freeing them takes less than starting a thread.
constexpr int64_t kCellsWorthAThread = int64_t{1} << 17;

// Sets a flag for as long as it lives.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

// Cells whose destructors only free memory, so any thread may delete them.
bool FreesOnlyMemory(const CGridCellBase& cell) {
    const platform::CRuntimeClass* kind = cell.GetRuntimeClass();
    return kind == CGridCell::RuntimeClass() || kind == CGridCellCheck::RuntimeClass() ||
           kind == CGridCellCombo::RuntimeClass();
}
}  // namespace

CGridCtrl::CGridCtrl()
    : platform_(platform::CurrentPlatform()),
      cellClass_(CGridCell::RuntimeClass()),
      defaultCell_(std::make_unique<CGridDefaultCell>()),
      defaultFixedColumnCell_(std::make_unique<CGridDefaultCell>()),
      defaultFixedRowCell_(std::make_unique<CGridDefaultCell>()),
      defaultCornerCell_(std::make_unique<CGridDefaultCell>()) {
    cachedWindowText_ = SysColor(platform::SystemColor::WindowText);
    cachedWindow_ = SysColor(platform::SystemColor::Window);
    cachedButtonFace_ = SysColor(platform::SystemColor::ButtonFace);
    cachedButtonShadow_ = SysColor(platform::SystemColor::ButtonShadow);
    wheelScrollLines_ =
        platform_.GetSystem().GetWheelScrollLines().value_or(kFallbackWheelScrollLines);
    InitDefaultCells();
    gridBackgroundColour_ = cachedButtonShadow_;
}

CGridCtrl::~CGridCtrl() {
    // No one can look at a cell again, so they go without being reset or
    // looked up one by one; an override of DestroyCell is gone by now anyway.
    selectedCells_.Clear();
    previousSelection_.Clear();
    const int64_t cellCount = int64_t{rowCount_} * columnCount_;
    if (cellCount >= kCellsWorthAThread && plainCellsOnly_ && !IsValid(openEditorCell_)) {
        ReleaseCellsInBackground(std::move(cells_));
    }
    cells_.clear();
    if (titleTips_) {
        titleTip_.DestroyWindow();
    }
    dropTarget_.Revoke();
    if (window_) {
        window_->DestroyWindow();
        window_.reset();
    }
}

platform::COLORREF CGridCtrl::SysColor(platform::SystemColor index) const {
    return platform_.GetSystem().GetSysColor(index);
}

int32_t CGridCtrl::SystemMetric(platform::SystemMetric index) const {
    return platform_.GetSystem().GetSystemMetric(index);
}

void CGridCtrl::InitDefaultCells() {
    CGridDefaultCell* const cells[] = {defaultCell_.get(), defaultFixedColumnCell_.get(),
                                       defaultFixedRowCell_.get(), defaultCornerCell_.get()};
    for (CGridDefaultCell* cell : cells) {
        cell->SetGrid(this);
    }
    const platform::COLORREF text = SysColor(platform::SystemColor::WindowText);
    defaultCell_->SetTextColor(text);
    defaultCell_->SetBackColor(SysColor(platform::SystemColor::Window));
    const platform::COLORREF face = SysColor(platform::SystemColor::ButtonFace);
    for (CGridDefaultCell* cell :
         {defaultFixedColumnCell_.get(), defaultFixedRowCell_.get(), defaultCornerCell_.get()}) {
        cell->SetTextColor(text);
        cell->SetBackColor(face);
    }
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedColumn) const {
    if (fixedRow && fixedColumn) {
        return defaultCornerCell_.get();
    }
    if (fixedRow) {
        return defaultFixedRowCell_.get();
    }
    if (fixedColumn) {
        return defaultFixedColumnCell_.get();
    }
    return defaultCell_.get();
}

bool CGridCtrl::Create(const platform::Rect& rect, platform::Window* parent, uint32_t id) {
    window_ = platform_.CreateChildWindow(*this, parent, rect, kGridWindowStyle, id);
    if (!window_) {
        return false;
    }
    titleTip_.SetParentWnd(window_.get());
    try {
        rows_.Resize(0, 0);
        columns_.Resize(0, 0);
        rows_.Resize(rowCount_, defaultCell_->GetHeight());
        columns_.Resize(columnCount_, defaultCell_->GetWidth());
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    // Moving the window out and back makes the toolkit deliver the first size event.
    const platform::Rect placed = window_->GetRectInParent();
    platform::Rect grown = placed;
    grown.Inflate(1, 1);
    window_->MoveWindow(grown, true);
    window_->MoveWindow(placed, true);
    return true;
}

std::unique_ptr<platform::Surface> CGridCtrl::GetWindowSurface() const {
    return HasLiveWindow() ? window_->GetSurface() : nullptr;
}

void CGridCtrl::InvalidateClientRect(const platform::Rect& rect) {
    if (HasLiveWindow()) {
        window_->Invalidate(&rect, true);
    }
}

void CGridCtrl::Refresh() {
    if (HasLiveWindow() && allowDraw_) {
        window_->Invalidate(nullptr, true);
    }
}

void CGridCtrl::ReportOutOfMemory() {
    platform_.GetSystem().ShowMessage(kOutOfMemoryMessage);
}

// --- counts ------------------------------------------------------------------

uint32_t CGridCtrl::FixedBitsFor(int32_t row, int32_t column) const {
    uint32_t bits = 0;
    if (column < fixedColumnCount_) {
        bits |= StateFixed | StateFixedColumn;
    }
    if (row < fixedRowCount_) {
        bits |= StateFixed | StateFixedRow;
    }
    return bits;
}

bool CGridCtrl::SetRowCount(int32_t count) {
    if (count < 0) {
        return false;
    }
    if (count == rowCount_) {
        return true;
    }
    topLeftCell_.col = -1;
    if (count < fixedRowCount_) {
        fixedRowCount_ = count;
    }
    if (focusCell_.row >= count) {
        SetFocusedCell(-1, -1);
    }

    bool result = true;
    if (count < rowCount_) {
        // Cut the selection once, so no cell below is looked up in it.
        selectedCells_.ClipTo(count, columnCount_);
        previousSelection_.ClipTo(count, columnCount_);
        emptySlots_.ClipTo(count, columnCount_);
        {
            const FlagScope trimming(trimmingCells_);
            for (int32_t row = count; row < rowCount_; ++row) {
                for (int32_t column = 0; column < columnCount_; ++column) {
                    DestroyCell(row, column);
                }
            }
        }
        cells_.resize(static_cast<std::size_t>(count));
        rows_.Resize(count, 0);
        rowCount_ = count;
    } else {
        try {
            cells_.reserve(static_cast<std::size_t>(count));
            const int32_t height = defaultCell_->GetHeight();
            for (int32_t row = rowCount_; row < count; ++row) {
                CellRow cellRow(static_cast<std::size_t>(columnCount_));
                for (int32_t column = 0; column < columnCount_; ++column) {
                    cellRow[static_cast<std::size_t>(column)] = CreateCell(row, column);
                    NoteCellKind(cellRow[static_cast<std::size_t>(column)].get());
                    if (!cellRow[static_cast<std::size_t>(column)]) {
                        emptySlots_.Note(row, column, true);
                    }
                }
                rows_.Resize(row + 1, height);
                cells_.push_back(std::move(cellRow));
                ++rowCount_;
            }
        } catch (const std::bad_alloc&) {
            // Keep what was reached; counts, sizes and rows stay in step.
            rows_.Resize(rowCount_, 0);
            cells_.resize(static_cast<std::size_t>(rowCount_));
            emptySlots_.ClipTo(rowCount_, columnCount_);
            ReportOutOfMemory();
            result = false;
        }
    }
    UpdateScrollBars();
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return result;
}

bool CGridCtrl::SetColumnCount(int32_t count) {
    if (count < 0) {
        return false;
    }
    if (count == columnCount_) {
        return true;
    }
    topLeftCell_.col = -1;
    if (count < fixedColumnCount_) {
        fixedColumnCount_ = count;
    }
    if (focusCell_.col >= count) {
        SetFocusedCell(-1, -1);
    }

    bool result = true;
    if (count < columnCount_) {
        selectedCells_.ClipTo(rowCount_, count);
        previousSelection_.ClipTo(rowCount_, count);
        emptySlots_.ClipTo(rowCount_, count);
        const FlagScope trimming(trimmingCells_);
        for (int32_t row = 0; row < rowCount_; ++row) {
            for (int32_t column = count; column < columnCount_; ++column) {
                DestroyCell(row, column);
            }
            cells_[static_cast<std::size_t>(row)].resize(static_cast<std::size_t>(count));
        }
        columns_.Resize(count, 0);
        columnCount_ = count;
    } else {
        const int32_t oldCount = columnCount_;
        try {
            columns_.Resize(count, defaultFixedColumnCell_->GetWidth());
            for (int32_t row = 0; row < rowCount_; ++row) {
                CellRow& cellRow = cells_[static_cast<std::size_t>(row)];
                cellRow.reserve(static_cast<std::size_t>(count));
                for (int32_t column = oldCount; column < count; ++column) {
                    cellRow.push_back(CreateCell(row, column));
                    NoteCellKind(cellRow.back().get());
                    if (!cellRow.back()) {
                        emptySlots_.Note(row, column, true);
                    }
                }
            }
            columnCount_ = count;
        } catch (const std::bad_alloc&) {
            // Go back to the old column count so every row has the same length.
            for (CellRow& cellRow : cells_) {
                cellRow.resize(static_cast<std::size_t>(oldCount));
            }
            columns_.Resize(oldCount, 0);
            emptySlots_.ClipTo(rowCount_, oldCount);
            ReportOutOfMemory();
            result = false;
        }
    }
    UpdateScrollBars();
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return result;
}

void CGridCtrl::NoteCellKind(const CGridCellBase* cell) {
    if (cell != nullptr && plainCellsOnly_ && !FreesOnlyMemory(*cell)) {
        plainCellsOnly_ = false;
    }
}

void CGridCtrl::ClearSelectionForRestructure() {
    previousSelection_.Clear();
    selectedCells_.Clear();
    SetFocusedCell(-1, -1);
}

void CGridCtrl::AddFixedState(int32_t row, int32_t column, uint32_t bits) {
    SetItemState(row, column, GetItemState(row, column) | bits);
    if (CGridCellBase* cell = GetCell(row, column)) {
        cell->SetBackColor(platform::kDefaultColor);
        cell->SetTextColor(platform::kDefaultColor);
    }
}

void CGridCtrl::RemoveFixedState(int32_t row, int32_t column, uint32_t bits, bool resetColours) {
    SetItemState(row, column, GetItemState(row, column) & ~bits);
    if (resetColours) {
        if (CGridCellBase* cell = GetCell(row, column)) {
            cell->SetBackColor(platform::kDefaultColor);
            cell->SetTextColor(platform::kDefaultColor);
        }
    }
}

bool CGridCtrl::SetFixedRowCount(int32_t count) {
    if (count < 0) {
        return false;
    }
    if (count == fixedRowCount_) {
        return true;
    }
    ClearSelectionForRestructure();
    topLeftCell_.col = -1;
    if (count > rowCount_ && !SetRowCount(count)) {
        return false;
    }
    if (count > fixedRowCount_) {
        for (int32_t row = fixedRowCount_; row < count; ++row) {
            for (int32_t column = 0; column < columnCount_; ++column) {
                AddFixedState(row, column, StateFixed | StateFixedRow);
            }
        }
    } else {
        for (int32_t row = count; row < fixedRowCount_; ++row) {
            for (int32_t column = 0; column < columnCount_; ++column) {
                if (column < fixedColumnCount_) {
                    RemoveFixedState(row, column, StateFixedRow, false);
                } else {
                    RemoveFixedState(row, column, StateFixed | StateFixedRow, true);
                }
            }
        }
    }
    fixedRowCount_ = count;
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int32_t count) {
    if (count < 0) {
        return false;
    }
    if (count == fixedColumnCount_) {
        return true;
    }
    if (count > columnCount_ && !SetColumnCount(count)) {
        return false;
    }
    ClearSelectionForRestructure();
    topLeftCell_.col = -1;
    if (count > fixedColumnCount_) {
        for (int32_t row = 0; row < rowCount_; ++row) {
            for (int32_t column = fixedColumnCount_; column < count; ++column) {
                AddFixedState(row, column, StateFixed | StateFixedColumn);
            }
        }
    } else {
        for (int32_t row = 0; row < rowCount_; ++row) {
            for (int32_t column = count; column < fixedColumnCount_; ++column) {
                if (row < fixedRowCount_) {
                    RemoveFixedState(row, column, StateFixedColumn, false);
                } else {
                    RemoveFixedState(row, column, StateFixed | StateFixedColumn, true);
                }
            }
        }
    }
    fixedColumnCount_ = count;
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

// --- cells -------------------------------------------------------------------

CGridCellBase* CGridCtrl::GetCell(int32_t row, int32_t column) const {
    if (!IsValid(row, column)) {
        return nullptr;
    }
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].get();
}

bool CGridCtrl::IsValid(const CellRange& range) const {
    return range.IsValid() && range.maxRow < rowCount_ && range.maxCol < columnCount_;
}

bool CGridCtrl::SetCell(int32_t row, int32_t column, std::unique_ptr<CGridCellBase>& cell) {
    if (!IsValid(row, column)) {
        return false;
    }
    if (cell) {
        cell->SetPosition(row, column);
    }
    NoteCellKind(cell.get());
    auto& slot = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    std::swap(slot, cell);
    emptySlots_.Note(row, column, !slot);
    if (!slot) {
        selectedCells_.Remove(row, column);
    }
    Announce(platform::AccessibilityEvent::CellChanged, row, column);
    return true;
}

namespace {

std::unique_ptr<CGridCellBase> MakeCell(const platform::CRuntimeClass* cellClass) {
    if (cellClass == nullptr || !cellClass->IsDerivedFrom(CGridCellBase::RuntimeClass())) {
        return nullptr;
    }
    // The common case skips the factory and its run-time cast: grids make millions of these.
    if (cellClass == CGridCell::RuntimeClass()) {
        return std::make_unique<CGridCell>();
    }
    std::unique_ptr<platform::CObject> object = cellClass->CreateObject();
    auto* cell = dynamic_cast<CGridCellBase*>(object.get());
    if (cell == nullptr) {
        return nullptr;
    }
    object.release();
    return std::unique_ptr<CGridCellBase>(cell);
}

}  // namespace

bool CGridCtrl::SetDefaultCellType(const platform::CRuntimeClass* cellClass) {
    if (cellClass == nullptr || !cellClass->IsDerivedFrom(CGridCellBase::RuntimeClass())) {
        return false;
    }
    cellClass_ = cellClass;
    return true;
}

std::unique_ptr<CGridCellBase> CGridCtrl::CreateCell(int32_t row, int32_t column) {
    std::unique_ptr<CGridCellBase> cell = MakeCell(cellClass_);
    if (!cell) {
        return nullptr;
    }
    cell->SetGrid(this);
    cell->SetPosition(row, column);
    const uint32_t fixedBits = FixedBitsFor(row, column);
    if (fixedBits != 0) {
        cell->SetState(cell->GetState() | fixedBits);
    }
    if (const CGridDefaultCell* defaultCell = cell->GetDefaultCell()) {
        cell->SetFormat(defaultCell->GetFormat());
    }
    return cell;
}

void CGridCtrl::DestroyCell(int32_t row, int32_t column) {
    if (!IsValid(row, column)) {
        return;
    }
    auto& slot = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (!slot) {
        return;
    }
    selectedCells_.Remove(row, column);
    slot->SetState(0);
    slot.reset();
    if (!trimmingCells_) {
        emptySlots_.Note(row, column, true);
    }
}

bool CGridCtrl::SetCellType(int32_t row, int32_t column, const platform::CRuntimeClass* cellClass) {
    if (!IsValid(row, column)) {
        return false;
    }
    std::unique_ptr<CGridCellBase> cell = MakeCell(cellClass);
    if (!cell) {
        return false;
    }
    if (const CGridCellBase* old = GetCell(row, column)) {
        cell->CopyFrom(*old);
    }
    SetCell(row, column, cell);
    // `cell` now holds the old cell and deletes it here.
    return true;
}

bool CGridCtrl::RemoveAllCells() {
    ClearSelectionForRestructure();
    rows_.Clear();
    columns_.Clear();
    {
        const FlagScope trimming(trimmingCells_);
        for (int32_t row = 0; row < rowCount_; ++row) {
            for (int32_t column = 0; column < columnCount_; ++column) {
                DestroyCell(row, column);
            }
        }
    }
    cells_.clear();
    emptySlots_.Clear();
    focusCell_ = CCellID();
    rowCount_ = 0;
    fixedRowCount_ = 0;
    columnCount_ = 0;
    fixedColumnCount_ = 0;
    UpdateScrollBars();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

// --- fonts and colours ---------------------------------------------------------

void CGridCtrl::OnSetFont(const platform::FontObject* font, bool redraw) {
    platform::WindowSink::OnSetFont(font, redraw);
    if (font == nullptr || !font->IsValid()) {
        return;
    }
    const platform::LOGFONT description = font->Description();
    defaultCell_->SetFont(&description);
    defaultFixedColumnCell_->SetFont(&description);
    defaultFixedRowCell_->SetFont(&description);
    defaultCornerCell_->SetFont(&description);
    Refresh();
}

const platform::FontObject* CGridCtrl::OnGetFont() {
    return defaultCell_->GetRealizedFont();
}

void CGridCtrl::OnSysColorChange() {
    platform::WindowSink::OnSysColorChange();
    const platform::COLORREF windowText = SysColor(platform::SystemColor::WindowText);
    const platform::COLORREF window = SysColor(platform::SystemColor::Window);
    for (CGridDefaultCell* cell : {defaultCell_.get(), defaultFixedRowCell_.get(),
                                   defaultFixedColumnCell_.get(), defaultCornerCell_.get()}) {
        if (cell->GetTextColor() == cachedWindowText_) {
            cell->SetTextColor(windowText);
        }
        if (cell->GetBackColor() == cachedWindow_) {
            cell->SetBackColor(window);
        }
    }
    const platform::COLORREF buttonShadow = SysColor(platform::SystemColor::ButtonShadow);
    if (gridBackgroundColour_ == cachedButtonShadow_) {
        gridBackgroundColour_ = buttonShadow;
    }
    cachedWindowText_ = windowText;
    cachedWindow_ = window;
    cachedButtonFace_ = SysColor(platform::SystemColor::ButtonFace);
    cachedButtonShadow_ = buttonShadow;
}

void CGridCtrl::Announce(platform::AccessibilityEvent event, int32_t row, int32_t column) {
    if (HasLiveWindow()) {
        window_->NotifyAccessibility(event, row, column);
    }
}

}  // namespace grid
