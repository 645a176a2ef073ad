/*
 * Builds the grid with its default cells and window, and changes its row and column counts,
 * headings and cells. The store holds the cells, the layout holds a size axis for each direction,
 * and the selection holds the focus and the selected cells; SetCount, SetFixedCount and
 * RemoveAllCells keep the three in step. The first two take a Dimension, so rows and columns share
 * one path behind the public setters. Selection is cleared or clipped before cells are removed,
 * and a change of structure ends by telling assistive tools. Invalidation and announcements do
 * nothing without a live window, so the storage calls also work before Create.
 */
#include "grid/GridCtrl.h"

#include <new>

namespace grid {

namespace {
constexpr uint32_t kFallbackWheelScrollLines = 3;
constexpr char16_t kOutOfMemoryMessage[] = u"Out of memory.";
}  // namespace

CGridCtrl::CGridCtrl() : platform_(platform::CurrentPlatform()) {
    // These three are the baseline OnSysColorChange compares against to tell a colour still
    // following the system from one that was set apart.
    cachedWindowText_ = SysColor(platform::SystemColor::WindowText);
    cachedWindow_ = SysColor(platform::SystemColor::Window);
    cachedButtonShadow_ = SysColor(platform::SystemColor::ButtonShadow);
    wheelScrollLines_ =
        platform_.GetSystem().GetWheelScrollLines().value_or(kFallbackWheelScrollLines);
    InitDefaultCells();
    gridBackgroundColour_ = cachedButtonShadow_;
}

CGridCtrl::~CGridCtrl() {
    // The history's steps point into this grid: they cannot outlive it.
    if (UndoHistory* history = store_.History()) {
        history->Clear();
    }
    // No one can look at a cell again, so they go without being reset or
    // looked up one by one; an override of DestroyCell is gone by now anyway.
    selection_.Clear();
    selection_.DropSnapshot();
    // The argument is true when the edit session's open cell lies outside the grid, as (-1, -1)
    // does. It is worked out while the store still has its counts.
    store_.ReleaseAll(!IsValid(editing_.OpenCell()));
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
    // The two flags give four default cells: ordinary, fixed column, fixed row and the corner
    // where both are fixed.
    for (const bool fixedRow : {false, true}) {
        for (const bool fixedColumn : {false, true}) {
            store_.DefaultCell(fixedRow, fixedColumn)->SetGrid(this);
        }
    }
    store_.ColourDefaultCells(SysColor(platform::SystemColor::WindowText),
                              SysColor(platform::SystemColor::Window),
                              SysColor(platform::SystemColor::ButtonFace));
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedColumn) const {
    return store_.DefaultCell(fixedRow, fixedColumn);
}

// Counts may already be set by now, since the store needs no window. False means that the window
// could not be made or that memory ran out for the sizes.
bool CGridCtrl::Create(const platform::Rect& rect, platform::Window* parent, uint32_t id) {
    window_ = platform_.CreateChildWindow(*this, parent, rect, kGridWindowStyle, id);
    if (!window_) {
        return false;
    }
    titleTip_.SetParentWnd(window_.get());
    try {
        // Every row and column starts at the ordinary default cell's size.
        const CGridDefaultCell* defaultCell = store_.DefaultCell(false, false);
        Axis& rows = layout_.AxisOf(Dimension::Rows);
        Axis& columns = layout_.AxisOf(Dimension::Columns);
        // Emptying both axes first turns all entries into new ones, so the sizes passed below
        // reach rows and columns that were there before Create as well.
        rows.Resize(0, 0);
        columns.Resize(0, 0);
        rows.Resize(GetRowCount(), defaultCell->GetHeight());
        columns.Resize(GetColumnCount(), defaultCell->GetWidth());
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    // Moving the window out and back makes the toolkit deliver the first size event.
    const platform::Rect placed = window_->GetRectInParent();
    // The detour has to change the size: a rectangle from 10 to 110 grows to 9 to 111 and then
    // returns. Moving the window straight to where it already is would change nothing.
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
    // A request made while drawing is off is dropped, not kept for later. SetRedraw(true) only
    // sets the flag, so a caller who turns drawing back on must call Refresh as well.
    if (HasLiveWindow() && allowDraw_) {
        window_->Invalidate(nullptr, true);
    }
}

void CGridCtrl::ReportOutOfMemory() {
    platform_.GetSystem().ShowMessage(kOutOfMemoryMessage);
}

// --- counts ------------------------------------------------------------------

bool CGridCtrl::SetRowCount(int32_t count) {
    return SetCount(Dimension::Rows, count);
}

bool CGridCtrl::SetColumnCount(int32_t count) {
    return SetCount(Dimension::Columns, count);
}

// Refuses a negative count, and takes an unchanged one as success without an event. When growing
// fails, the scroll bars, repaint and event still follow, because some rows may have been added.
bool CGridCtrl::SetCount(Dimension d, int32_t count) {
    if (count < 0) {
        return false;
    }
    if (count == layout_.Count(d)) {
        return true;
    }
    layout_.MarkTopLeftStale();
    // Headings cannot outnumber the lines themselves: cutting 10 rows to 3 with 5 fixed leaves 3
    // fixed.
    if (count < layout_.FixedCount(d)) {
        store_.SetFixedCount(d, count);
    }
    // A focus in row 7 is dropped when 5 rows remain, while one in row 4 stays. An empty focus has
    // index -1 and does not pass this test.
    if (IndexOf(selection_.Focus(), d) >= count) {
        SetFocusedCell(-1, -1);
    }

    Axis& axis = layout_.AxisOf(d);
    bool result = true;
    if (count < layout_.Count(d)) {
        // Cut the selection once, so no cell beyond is looked up in it.
        const CCellID kept = CellAt(d, count, layout_.Count(Across(d)));
        selection_.ClipTo(kept.row, kept.col);
        store_.Trim(d, count, *this);
        axis.Resize(count, 0);
    } else {
        try {
            // The sizes grow before the cells, so if memory runs out here no cell has been made
            // yet. The grid itself is passed to Grow as the maker of the new cells.
            axis.Resize(count, store_.NewSize(d));
            result = store_.Grow(d, count, *this);
        } catch (const std::bad_alloc&) {
            result = false;
        }
        if (!result) {
            // Sizes follow the cells the store kept: rows keep what was
            // reached, columns go back to the old count.
            axis.Resize(layout_.Count(d), 0);
            ReportOutOfMemory();
        }
    }
    UpdateScrollBars();
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return result;
}

void CGridCtrl::ClearSelectionForRestructure() {
    selection_.Clear();
    SetFocusedCell(-1, -1);
}

void CGridCtrl::AddFixedState(int32_t row, int32_t column, uint32_t bits) {
    // The bits are added to the state the cell has, so its other state bits survive. Both colours
    // go back to the default value, dropping any the cell had of its own.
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
    return SetFixedCount(Dimension::Rows, count);
}

bool CGridCtrl::SetFixedColumnCount(int32_t count) {
    return SetFixedCount(Dimension::Columns, count);
}

bool CGridCtrl::SetFixedCount(Dimension d, int32_t count) {
    if (count < 0) {
        return false;
    }
    const int32_t fixedCount = layout_.FixedCount(d);
    if (count == fixedCount) {
        return true;
    }
    // Rows let go of the selection before they grow, columns after; hosts
    // hear the focus and table changes in that order.
    const bool clearFirst = d == Dimension::Rows;
    if (clearFirst) {
        ClearSelectionForRestructure();
        layout_.MarkTopLeftStale();
    }
    // More headings than lines makes the grid grow first: 3 fixed rows in a grid of 2 give it a
    // third row. If that fails the fixed count is unchanged, though for rows the selection and
    // focus are already gone.
    if (count > layout_.Count(d) && !SetCount(d, count)) {
        return false;
    }
    if (!clearFirst) {
        ClearSelectionForRestructure();
        layout_.MarkTopLeftStale();
    }
    const Dimension other = Across(d);
    const uint32_t fixedBit = d == Dimension::Rows ? StateFixedRow : StateFixedColumn;
    // The cells between the old and the new count, row by row.
    const CCellID first = CellAt(d, std::min(count, fixedCount), 0);
    const CCellID end = CellAt(d, std::max(count, fixedCount), layout_.Count(other));
    for (int32_t row = first.row; row < end.row; ++row) {
        for (int32_t column = first.col; column < end.col; ++column) {
            if (count > fixedCount) {
                AddFixedState(row, column, StateFixed | fixedBit);
            } else if (IndexOf(CCellID(row, column), other) < layout_.FixedCount(other)) {
                // Still a heading the other way: it stays fixed, in its colours.
                RemoveFixedState(row, column, fixedBit, false);
            } else {
                RemoveFixedState(row, column, StateFixed | fixedBit, true);
            }
        }
    }
    store_.SetFixedCount(d, count);
    Refresh();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

// --- cells -------------------------------------------------------------------

bool CGridCtrl::IsValid(const CellRange& range) const {
    // The range's own check already puts the near corner at or above zero and no further than the
    // far one, so only the far corner is held against the counts. With 5 rows a maxRow of 4 passes
    // and 5 fails.
    return range.IsValid() && range.maxRow < GetRowCount() && range.maxCol < GetColumnCount();
}

bool CGridCtrl::SetCell(int32_t row, int32_t column, std::unique_ptr<CGridCellBase>& cell) {
    if (!IsValid(row, column)) {
        return false;
    }
    // The position leaves the selection only when the store reports true; the change is announced
    // either way.
    if (store_.Exchange(row, column, cell)) {
        selection_.Remove(row, column);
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
    // The selection lets go of the position while its cell still exists.
    selection_.Remove(row, column);
    store_.Destroy(row, column);
}

bool CGridCtrl::SetCellType(int32_t row, int32_t column, const platform::CRuntimeClass* cellClass) {
    if (!IsValid(row, column)) {
        return false;
    }
    // The new cell is made before the grid is touched, so a class that yields no cell changes
    // nothing. It then copies from the old cell, which must happen before the exchange takes that
    // one out.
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
    layout_.AxisOf(Dimension::Rows).Clear();
    layout_.AxisOf(Dimension::Columns).Clear();
    store_.RemoveAll(*this);
    selection_.SetFocus(CCellID());
    UpdateScrollBars();
    Announce(platform::AccessibilityEvent::TableChanged);
    return true;
}

// --- fonts and colours ---------------------------------------------------------

void CGridCtrl::OnSetFont(const platform::FontObject* font, bool redraw) {
    platform::WindowSink::OnSetFont(font, redraw);
    // A null or invalid font leaves the default cells as they are.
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
    // Needs the old colours next to the new ones, so the cached values may be overwritten only at
    // the end of this method.
    store_.RecolourDefaultCells(cachedWindowText_, windowText, cachedWindow_, window);
    const platform::COLORREF buttonShadow = SysColor(platform::SystemColor::ButtonShadow);
    // The background follows the system only while it still equals the old shadow colour. With
    // 0x808080 cached, a background of 0x808080 takes the new shadow, and one of 0xFFFFFF stays.
    if (gridBackgroundColour_ == cachedButtonShadow_) {
        gridBackgroundColour_ = buttonShadow;
    }
    cachedWindowText_ = windowText;
    cachedWindow_ = window;
    cachedButtonShadow_ = buttonShadow;
}

void CGridCtrl::Announce(platform::AccessibilityEvent event, int32_t row, int32_t column) {
    // Without a live window the event is dropped. Callers reporting a change to the whole table
    // leave row and column at -1.
    if (HasLiveWindow()) {
        window_->NotifyAccessibility(event, row, column);
    }
}

}  // namespace grid
