#include "grid/GridCtrl.h"

#include <new>

namespace grid {

namespace {
constexpr uint32_t kFallbackWheelScrollLines = 3;
constexpr char16_t kOutOfMemoryMessage[] = u"Out of memory.";
}  // namespace

CGridCtrl::CGridCtrl() : platform_(platform::CurrentPlatform()) {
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
    store_.ReleaseAll(!IsValid(openEditorCell_));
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
    store_.ColourDefaultCells(SysColor(platform::SystemColor::WindowText),
                              SysColor(platform::SystemColor::Window),
                              SysColor(platform::SystemColor::ButtonFace));
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedColumn) const {
    return store_.DefaultCell(fixedRow, fixedColumn);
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
        rows_.Resize(GetRowCount(), store_.DefaultCell(false, false)->GetHeight());
        columns_.Resize(GetColumnCount(), store_.DefaultCell(false, false)->GetWidth());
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

bool CGridCtrl::SetRowCount(int32_t count) {
    if (count < 0) {
        return false;
    }
    if (count == GetRowCount()) {
        return true;
    }
    topLeftCell_.col = -1;
    if (count < GetFixedRowCount()) {
        store_.SetFixedRowCount(count);
    }
    if (focusCell_.row >= count) {
        SetFocusedCell(-1, -1);
    }

    bool result = true;
    if (count < GetRowCount()) {
        // Cut the selection once, so no cell below is looked up in it.
        selectedCells_.ClipTo(count, GetColumnCount());
        previousSelection_.ClipTo(count, GetColumnCount());
        store_.TrimRows(count, *this);
        rows_.Resize(count, 0);
    } else {
        try {
            rows_.Resize(count, store_.NewRowHeight());
            result = store_.GrowRows(count, *this);
        } catch (const std::bad_alloc&) {
            result = false;
        }
        if (!result) {
            // Keep what was reached; counts, sizes and rows stay in step.
            rows_.Resize(GetRowCount(), 0);
            ReportOutOfMemory();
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
    if (count == GetColumnCount()) {
        return true;
    }
    topLeftCell_.col = -1;
    if (count < GetFixedColumnCount()) {
        store_.SetFixedColumnCount(count);
    }
    if (focusCell_.col >= count) {
        SetFocusedCell(-1, -1);
    }

    bool result = true;
    if (count < GetColumnCount()) {
        selectedCells_.ClipTo(GetRowCount(), count);
        previousSelection_.ClipTo(GetRowCount(), count);
        store_.TrimColumns(count, *this);
        columns_.Resize(count, 0);
    } else {
        try {
            columns_.Resize(count, store_.NewColumnWidth());
            result = store_.GrowColumns(count, *this);
        } catch (const std::bad_alloc&) {
            result = false;
        }
        if (!result) {
            // Back to the old column count so every row has the same length.
            columns_.Resize(GetColumnCount(), 0);
            ReportOutOfMemory();
        }
    }
    UpdateScrollBars();
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return result;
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
    const int32_t fixedCount = GetFixedRowCount();
    if (count == fixedCount) {
        return true;
    }
    ClearSelectionForRestructure();
    topLeftCell_.col = -1;
    if (count > GetRowCount() && !SetRowCount(count)) {
        return false;
    }
    if (count > fixedCount) {
        for (int32_t row = fixedCount; row < count; ++row) {
            for (int32_t column = 0; column < GetColumnCount(); ++column) {
                AddFixedState(row, column, StateFixed | StateFixedRow);
            }
        }
    } else {
        for (int32_t row = count; row < fixedCount; ++row) {
            for (int32_t column = 0; column < GetColumnCount(); ++column) {
                if (column < GetFixedColumnCount()) {
                    RemoveFixedState(row, column, StateFixedRow, false);
                } else {
                    RemoveFixedState(row, column, StateFixed | StateFixedRow, true);
                }
            }
        }
    }
    store_.SetFixedRowCount(count);
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int32_t count) {
    if (count < 0) {
        return false;
    }
    const int32_t fixedCount = GetFixedColumnCount();
    if (count == fixedCount) {
        return true;
    }
    if (count > GetColumnCount() && !SetColumnCount(count)) {
        return false;
    }
    ClearSelectionForRestructure();
    topLeftCell_.col = -1;
    if (count > fixedCount) {
        for (int32_t row = 0; row < GetRowCount(); ++row) {
            for (int32_t column = fixedCount; column < count; ++column) {
                AddFixedState(row, column, StateFixed | StateFixedColumn);
            }
        }
    } else {
        for (int32_t row = 0; row < GetRowCount(); ++row) {
            for (int32_t column = count; column < fixedCount; ++column) {
                if (row < GetFixedRowCount()) {
                    RemoveFixedState(row, column, StateFixedColumn, false);
                } else {
                    RemoveFixedState(row, column, StateFixed | StateFixedColumn, true);
                }
            }
        }
    }
    store_.SetFixedColumnCount(count);
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

// --- cells -------------------------------------------------------------------

bool CGridCtrl::IsValid(const CellRange& range) const {
    return range.IsValid() && range.maxRow < GetRowCount() && range.maxCol < GetColumnCount();
}

bool CGridCtrl::SetCell(int32_t row, int32_t column, std::unique_ptr<CGridCellBase>& cell) {
    if (!IsValid(row, column)) {
        return false;
    }
    if (store_.Exchange(row, column, cell)) {
        selectedCells_.Remove(row, column);
    }
    Announce(platform::AccessibilityEvent::CellChanged, row, column);
    return true;
}

bool CGridCtrl::SetDefaultCellType(const platform::CRuntimeClass* cellClass) {
    return store_.SetCellClass(cellClass);
}

std::unique_ptr<CGridCellBase> CGridCtrl::CreateCell(int32_t row, int32_t column) {
    return store_.NewCell(row, column);
}

void CGridCtrl::DestroyCell(int32_t row, int32_t column) {
    if (GetCell(row, column) == nullptr) {
        return;
    }
    selectedCells_.Remove(row, column);
    store_.Destroy(row, column);
}

bool CGridCtrl::SetCellType(int32_t row, int32_t column, const platform::CRuntimeClass* cellClass) {
    if (!IsValid(row, column)) {
        return false;
    }
    std::unique_ptr<CGridCellBase> cell = CellStore::MakeCell(cellClass);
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
    store_.RemoveAll(*this);
    focusCell_ = CCellID();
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
    store_.SetDefaultFont(font->Description());
    Refresh();
}

const platform::FontObject* CGridCtrl::OnGetFont() {
    return store_.DefaultCell(false, false)->GetRealizedFont();
}

void CGridCtrl::OnSysColorChange() {
    platform::WindowSink::OnSysColorChange();
    const platform::COLORREF windowText = SysColor(platform::SystemColor::WindowText);
    const platform::COLORREF window = SysColor(platform::SystemColor::Window);
    store_.RecolourDefaultCells(cachedWindowText_, windowText, cachedWindow_, window);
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
