#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"

namespace grid {

namespace {

using platform::ScrollBarKind;

// How the two mirror-image directions read the grid.
struct Direction {
    const Axis& axis;
    int32_t fixedCount;
    int32_t count;
    int32_t topLeft;
    int32_t heading;
};

int32_t TopLeftIndex(const Axis& axis, int32_t fixedCount, int32_t count, int32_t position) {
    if (position <= 0 || fixedCount >= count - 1) {
        return fixedCount;
    }
    // A position inside an entry skips that entry as well.
    const int32_t reached = axis.FindReaching(fixedCount, position) + 1;
    return std::max(fixedCount, std::min(reached, count - 1));
}

// Offset of an entry's near edge from the window's edge, or empty when scrolled out.
std::optional<int64_t> EdgeOf(const Direction& d, int32_t index) {
    if (index < d.fixedCount) {
        return d.axis.SumBefore(index);
    }
    if (index < d.topLeft) {
        return std::nullopt;
    }
    return d.heading + d.axis.SumRange(d.topLeft, index);
}

int32_t HitTest(const Direction& d, int32_t coordinate, bool allowFixed) {
    if (coordinate < 0) {
        return -1;
    }
    if (coordinate < d.heading) {
        return allowFixed ? d.axis.FindCovering(0, coordinate) : -1;
    }
    const int32_t index = d.axis.FindCovering(d.topLeft, coordinate - d.heading);
    return index < d.count ? index : -1;
}

// The last entry shown before the client edge, and where the shown entries end.
std::pair<int32_t, int32_t> LastVisible(const Direction& d, int32_t clientEdge) {
    const int64_t room = static_cast<int64_t>(clientEdge) - d.heading;
    const int32_t last = d.axis.FindReaching(d.topLeft, room);
    if (last >= d.count) {
        const int64_t end = d.heading + d.axis.SumRange(d.topLeft, d.count);
        return {d.count - 1, static_cast<int32_t>(std::min<int64_t>(end, clientEdge))};
    }
    return {last, clientEdge};
}

// A scroll position moved by a size: sizes reach the int32 limit, so the sum is wide.
int32_t Within(int64_t position, int32_t maximum) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, std::max(maximum, 0)));
}

// --- far line walks ------------------------------------------------------------------
// What a run of line requests does to one scroll position, worked out without
// making the requests: the same rules as ScrollPage's line down and line up.

enum class LineDirection { None, Forward, Back };

// Which way the line requests for a target go: forward for each entry of
// positive size after the shown range up to the target, back for each before it.
LineDirection LinesTowards(const Axis& axis, int32_t first, int32_t last, int32_t target) {
    if (target > last && axis.SumRange(last + 1, target + 1) > 0) {
        return LineDirection::Forward;
    }
    if (target < first && axis.SumRange(target, first) > 0) {
        return LineDirection::Back;
    }
    return LineDirection::None;
}

struct LineRun {
    const Axis& axis;
    int32_t fixedCount;
    int32_t count;
    int32_t maximum;
    int32_t position;
};

struct LineWalk {
    bool moved = false;  // some request passed its condition and set the position
    int32_t position = 0;
};

// The last entry of positive size at or before index, or -1 when none.
int32_t PositiveAtOrBefore(const Axis& axis, int32_t index) {
    const int64_t through = axis.SumBefore(index + 1);
    return through > 0 ? axis.FindCovering(0, through - 1) : -1;
}

// A line down lands on the start of the entry after the first one of positive
// size from the top-left entry on (also from a position inside an entry), so n
// of them land after the n-th such entry. With n counted between the shown range
// and the target, that entry is the target's own or one of the few before it.
LineWalk LinesForward(const LineRun& run, int32_t topLeft, int32_t lastShown, int32_t target) {
    if (run.position >= run.maximum || run.count <= 0) {
        return {};
    }
    int32_t shown = 0;
    for (int32_t i = run.axis.FindReaching(topLeft, 1); i <= lastShown;
         i = run.axis.FindReaching(i + 1, 1)) {
        ++shown;
    }
    int32_t entry = PositiveAtOrBefore(run.axis, target);
    for (int32_t skipped = 0; skipped < shown; ++skipped) {
        entry = PositiveAtOrBefore(run.axis, entry - 1);
    }
    // Later lines only push against the end, where the bar holds the position.
    const int64_t end = run.axis.SumRange(run.fixedCount, entry + 1);
    return {true, Within(std::max<int64_t>(end, run.position), run.maximum)};
}

// A line up takes off the size of the nearest entry of positive size above the
// top-left entry. From the start of an entry that walks up entry by entry; from
// inside one (left by a dragged thumb or a page) the offset can change on the
// way, so those requests are replayed, with the top-left entry followed down.
LineWalk LinesBack(const LineRun& run, int32_t topLeft, int32_t target) {
    const Axis& axis = run.axis;
    const int32_t fixed = run.fixedCount;
    if (run.position <= 0 || topLeft <= fixed) {
        return {};
    }
    int64_t topSum = axis.SumRange(fixed, topLeft);
    if (topSum == run.position) {
        return {true, Within(axis.SumRange(fixed, std::max(target, fixed)), run.maximum)};
    }
    LineWalk walk{true, run.position};
    int32_t top = topLeft;
    for (int32_t line = topLeft - 1; line >= target; --line) {
        if (axis.Size(line) <= 0) {
            continue;
        }
        if (walk.position <= 0 || top <= fixed) {
            break;
        }
        int32_t entry = top - 1;
        while (entry > fixed && axis.Size(entry) == 0) {
            --entry;
        }
        walk.position = Within(int64_t{walk.position} - axis.Size(entry), run.maximum);
        if (walk.position <= 0 || fixed >= run.count - 1) {
            top = fixed;
            topSum = 0;
            continue;
        }
        if (topSum < walk.position) {
            // Only a top-left entry held at the last one lies before the position.
            top = TopLeftIndex(axis, fixed, run.count, walk.position);
            topSum = axis.SumRange(fixed, top);
            continue;
        }
        while (top - 1 > fixed && topSum - axis.Size(top - 1) >= walk.position) {
            topSum -= axis.Size(top - 1);
            --top;
        }
    }
    return walk;
}

}  // namespace

CCellID CGridCtrl::GetTopLeftDataCell() {
    if (topLeftCell_.row >= 0 && topLeftCell_.col >= 0) {
        return topLeftCell_;
    }
    const int32_t vertical = GetScrollPosition(ScrollBarKind::Vertical);
    const int32_t horizontal = GetScrollPosition(ScrollBarKind::Horizontal);
    topLeftCell_.col = TopLeftIndex(columns_, GetFixedColumnCount(), GetColumnCount(), horizontal);
    topLeftCell_.row = TopLeftIndex(rows_, GetFixedRowCount(), GetRowCount(), vertical);
    return topLeftCell_;
}

bool CGridCtrl::GetCellTopLeft(int32_t row, int32_t column, platform::Point& origin) {
    if (!IsValid(row, column)) {
        return false;
    }
    CCellID topLeft(GetFixedRowCount(), GetFixedColumnCount());
    if (column >= GetFixedColumnCount() || row >= GetFixedRowCount()) {
        topLeft = GetTopLeftDataCell();
    }
    const Direction across{columns_, GetFixedColumnCount(), GetColumnCount(), topLeft.col,
                           GetHeadingColumnsWidth()};
    const Direction down{rows_, GetFixedRowCount(), GetRowCount(), topLeft.row,
                         GetHeadingRowsHeight()};
    const std::optional<int64_t> x = EdgeOf(across, column);
    const std::optional<int64_t> y = EdgeOf(down, row);
    if (!x || !y) {
        return false;
    }
    origin = {ClampCoordinate(*x), ClampCoordinate(*y)};
    return true;
}

bool CGridCtrl::GetCellRect(int32_t row, int32_t column, platform::Rect& rect) {
    platform::Point origin;
    if (!GetCellTopLeft(row, column, origin)) {
        return false;
    }
    rect = {origin.x, origin.y, ClampCoordinate(int64_t{origin.x} + GetColumnWidth(column) - 1),
            ClampCoordinate(int64_t{origin.y} + GetRowHeight(row) - 1)};
    return true;
}

CCellID CGridCtrl::HitTestCell(platform::Point point, bool allowFixedCells) {
    const CCellID topLeft = GetTopLeftDataCell();
    if (!allowFixedCells && !IsValid(topLeft)) {
        return {};
    }
    const Direction across{columns_, GetFixedColumnCount(), GetColumnCount(), topLeft.col,
                           GetHeadingColumnsWidth()};
    const Direction down{rows_, GetFixedRowCount(), GetRowCount(), topLeft.row,
                         GetHeadingRowsHeight()};
    return {HitTest(down, point.y, allowFixedCells), HitTest(across, point.x, allowFixedCells)};
}

bool CGridCtrl::IsCellShown(int32_t row, int32_t column) {
    if (!HasLiveWindow() || !IsValid(row, column)) {
        return false;
    }
    const CCellID topLeft = GetTopLeftDataCell();
    const Direction across{columns_, GetFixedColumnCount(), GetColumnCount(), topLeft.col,
                           GetHeadingColumnsWidth()};
    const Direction down{rows_, GetFixedRowCount(), GetRowCount(), topLeft.row,
                         GetHeadingRowsHeight()};
    const std::optional<int64_t> x = EdgeOf(across, column);
    const std::optional<int64_t> y = EdgeOf(down, row);
    if (!x || !y) {
        return false;
    }
    const platform::Rect client = window_->GetClientRect();
    return *x < client.right && *y < client.bottom;
}

CellRange CGridCtrl::GetVisibleDataRange(platform::Rect* rect) {
    const platform::Rect client = HasLiveWindow() ? window_->GetClientRect() : platform::Rect{};
    const CCellID topLeft = GetTopLeftDataCell();
    const Direction across{columns_, GetFixedColumnCount(), GetColumnCount(), topLeft.col,
                           GetHeadingColumnsWidth()};
    const Direction down{rows_, GetFixedRowCount(), GetRowCount(), topLeft.row,
                         GetHeadingRowsHeight()};
    const auto [lastRow, bottom] = LastVisible(down, client.bottom);
    const auto [lastColumn, right] = LastVisible(across, client.right);
    if (rect != nullptr) {
        *rect = {0, 0, right, bottom};
    }
    return {topLeft.row, topLeft.col, lastRow, lastColumn};
}

CellRange CGridCtrl::GetVisibleRowHeadingRange() {
    const platform::Rect client = HasLiveWindow() ? window_->GetClientRect() : platform::Rect{};
    const CCellID topLeft = GetTopLeftDataCell();
    const Direction down{rows_, GetFixedRowCount(), GetRowCount(), topLeft.row,
                         GetHeadingRowsHeight()};
    const int32_t lastRow = LastVisible(down, client.bottom).first;
    // The fixed columns whose left edge lies inside the client area.
    int32_t lastFixedColumn = -1;
    if (client.right > 0 && GetFixedColumnCount() > 0) {
        const int32_t starting = columns_.FindReaching(0, client.right) + 1;
        lastFixedColumn = std::min(GetFixedColumnCount(), starting) - 1;
    }
    return {topLeft.row, 0, lastRow, lastFixedColumn};
}

// --- scrolling ---------------------------------------------------------------------

int32_t CGridCtrl::GetScrollPosition(ScrollBarKind bar, bool tracking) const {
    if (!HasLiveWindow()) {
        return 0;
    }
    int32_t position = 0;
    const bool known =
        tracking ? window_->GetScrollTrackPos(bar, position) : window_->GetScrollPos(bar, position);
    return known ? position : 0;
}

void CGridCtrl::SetScrollPosition(ScrollBarKind bar, int32_t position) {
    MarkTopLeftStale();
    if (HasLiveWindow()) {
        window_->SetScrollPos(bar, position);
    }
}

void CGridCtrl::UpdateScrollBars() {
    MarkTopLeftStale();
    if (!HasLiveWindow()) {
        return;
    }
    platform::Rect rect = window_->GetClientRect();
    if (rect.IsEmpty()) {
        return;
    }
    const int32_t barWidth = SystemMetric(platform::SystemMetric::VerticalScrollBarWidth);
    const int32_t barHeight = SystemMetric(platform::SystemMetric::HorizontalScrollBarHeight);
    // Measure against the area the window would have without its bars.
    if ((scrollBarsVisible_ & kVerticalBarShown) != 0) {
        rect.right += barWidth + SystemMetric(platform::SystemMetric::BorderWidth);
    }
    if ((scrollBarsVisible_ & kHorizontalBarShown) != 0) {
        rect.bottom += barHeight + SystemMetric(platform::SystemMetric::BorderHeight);
    }
    const int32_t headingWidth = GetHeadingColumnsWidth();
    const int32_t headingHeight = GetHeadingRowsHeight();
    rect.left += headingWidth;
    rect.top += headingHeight;
    if (rect.IsEmpty()) {
        window_->ShowScrollBar(ScrollBarKind::Horizontal, false);
        window_->ShowScrollBar(ScrollBarKind::Vertical, false);
        scrollBarsVisible_ = 0;
        return;
    }

    const int32_t scrollableHeight = GetTotalHeight() - headingHeight;
    const int32_t scrollableWidth = GetTotalWidth() - headingWidth;
    const int32_t visibleWidth =
        rect.right - (scrollableHeight > rect.Height() ? barWidth : 0) - headingWidth;
    const int32_t visibleHeight =
        rect.bottom - (scrollableWidth > visibleWidth ? barHeight : 0) - headingHeight;

    // Nothing to scroll needs no bar, even where the other bar leaves less than no room.
    verticalScrollMaximum_ = ShowBarWhen(ScrollBarKind::Vertical, kVerticalBarShown,
                                         std::max(visibleHeight, 0) < scrollableHeight)
                                 ? scrollableHeight - 1
                                 : 0;
    horizontalScrollMaximum_ = ShowBarWhen(ScrollBarKind::Horizontal, kHorizontalBarShown,
                                           std::max(visibleWidth, 0) < scrollableWidth)
                                   ? scrollableWidth - 1
                                   : 0;
    window_->SetScrollRange(ScrollBarKind::Horizontal, horizontalScrollMaximum_,
                            horizontalScrollMaximum_ != 0 ? visibleWidth : 0, false);
    window_->SetScrollRange(ScrollBarKind::Vertical, verticalScrollMaximum_,
                            verticalScrollMaximum_ != 0 ? visibleHeight : 0, true);
}

bool CGridCtrl::ShowBarWhen(ScrollBarKind bar, uint32_t bit, bool needed) {
    if (needed != ((scrollBarsVisible_ & bit) != 0)) {
        window_->ShowScrollBar(bar, needed);
        scrollBarsVisible_ = needed ? (scrollBarsVisible_ | bit) : (scrollBarsVisible_ & ~bit);
    }
    return needed;
}

platform::Rect CGridCtrl::NonFixedArea(ScrollBarKind bar) const {
    platform::Rect area = window_->GetClientRect();
    if (bar == ScrollBarKind::Vertical) {
        area.top = GetHeadingRowsHeight();
    } else {
        area.left = GetHeadingColumnsWidth();
    }
    return area;
}

void CGridCtrl::ScrollPage(ScrollBarKind bar, uint32_t code, int32_t /*thumb*/) {
    if (!HasLiveWindow()) {
        return;
    }
    CloseActiveEditor();
    HideTitleTip();

    const bool vertical = bar == ScrollBarKind::Vertical;
    const Axis& axis = vertical ? rows_ : columns_;
    const int32_t fixedCount = vertical ? GetFixedRowCount() : GetFixedColumnCount();
    const int32_t count = vertical ? GetRowCount() : GetColumnCount();
    const int32_t maximum = vertical ? verticalScrollMaximum_ : horizontalScrollMaximum_;
    const int32_t heading = vertical ? GetHeadingRowsHeight() : GetHeadingColumnsWidth();

    const int32_t position = GetScrollPosition(bar);
    const CCellID topLeft = GetTopLeftDataCell();
    const int32_t first = vertical ? topLeft.row : topLeft.col;
    const platform::Rect client = window_->GetClientRect();
    // Headings wider than the window leave no page to move by, not a negative one.
    const int32_t page = std::max((vertical ? client.bottom : client.right) - heading, 0);
    const platform::Rect area = NonFixedArea(bar);

    switch (code) {
        case platform::SB_LINEDOWN:
            if (position < maximum && count > 0) {
                // The first entry from the top-left one on that has any size.
                const int32_t entry = std::min(axis.FindReaching(first, 1), count - 1);
                // Onto the start of the next entry, also from a position inside the
                // one above the top-left (a dragged thumb leaves one there): adding
                // the size alone would creep through a huge entry a step at a time.
                const int64_t next = std::max(int64_t{position} + axis.Size(entry),
                                              axis.SumRange(fixedCount, entry + 1));
                SetScrollPosition(bar, Within(next, maximum));
                if (GetScrollPosition(bar) != position) {
                    window_->Invalidate(&area, true);
                }
            }
            break;
        case platform::SB_LINEUP:
            if (position > 0 && first > fixedCount) {
                // The nearest entry above the top-left one that has any size.
                const int64_t above = axis.SumRange(fixedCount, first);
                const int32_t entry =
                    above > 0 ? axis.FindCovering(fixedCount, above - 1) : fixedCount;
                SetScrollPosition(bar, Within(int64_t{position} - axis.Size(entry), maximum));
                window_->Invalidate(&area, true);
            }
            break;
        case platform::SB_PAGEDOWN:
            if (position < maximum) {
                SetScrollPosition(bar, Within(int64_t{position} + page, maximum));
                window_->Invalidate(&area, true);
            }
            break;
        case platform::SB_PAGEUP:
            if (position > 0) {
                SetScrollPosition(bar, Within(int64_t{position} - page, maximum));
                window_->Invalidate(&area, true);
            }
            break;
        case platform::SB_THUMBPOSITION:
        case platform::SB_THUMBTRACK: {
            SetScrollPosition(bar, GetScrollPosition(bar, true));
            const CCellID newTopLeft = GetTopLeftDataCell();
            if (newTopLeft != topLeft) {
                window_->Invalidate(&area, true);
            }
            break;
        }
        case platform::SB_TOP:
            if (position > 0) {
                SetScrollPosition(bar, 0);
                Refresh();
            }
            break;
        case platform::SB_BOTTOM:
            if (position < maximum) {
                SetScrollPosition(bar, maximum);
                Refresh();
            }
            break;
        default:
            break;
    }
}

void CGridCtrl::OnVScroll(uint32_t code, int32_t position) {
    ScrollPage(ScrollBarKind::Vertical, code, position);
}

void CGridCtrl::OnHScroll(uint32_t code, int32_t position) {
    ScrollPage(ScrollBarKind::Horizontal, code, position);
}

bool CGridCtrl::OnMouseWheel(uint32_t flags, int16_t delta, platform::Point screen) {
    constexpr int32_t kWheelDelta = 120;
    constexpr uint32_t kPagePerNotch = 0xFFFFFFFFu;
    if (HasLiveWindow()) {
        int32_t steps = 0;
        uint32_t upCode = platform::SB_LINEUP;
        uint32_t downCode = platform::SB_LINEDOWN;
        if (wheelScrollLines_ == kPagePerNotch) {
            steps = delta / kWheelDelta;
            upCode = platform::SB_PAGEUP;
            downCode = platform::SB_PAGEDOWN;
        } else {
            steps = static_cast<int32_t>(static_cast<int64_t>(delta) *
                                         static_cast<int64_t>(wheelScrollLines_) / kWheelDelta);
        }
        const uint32_t code = steps > 0 ? upCode : downCode;
        for (int32_t i = 0; i < std::abs(steps); ++i) {
            window_->Post([this, code] { OnVScroll(code, 0); });
        }
    }
    return platform::WindowSink::OnMouseWheel(flags, delta, screen);
}

void CGridCtrl::ScrollCellIntoView(int32_t row, int32_t column) {
    if (!HasLiveWindow() || !IsValid(row, column)) {
        return;
    }
    const bool hadFocus = window_->HasFocus();
    const CellRange visible = GetVisibleDataRange();
    // One line request per entry of positive size between the shown range and
    // the target, each scroll handler call closing the editor and the tip first.
    const auto lines = [&](const Axis& axis, int32_t first, int32_t last, int32_t target) {
        return LinesTowards(axis, first, last, target) != LineDirection::None;
    };
    const bool across = lines(columns_, visible.minCol, visible.maxCol, column);
    const bool down = lines(rows_, visible.minRow, visible.maxRow, row);
    if (across || down) {
        CloseActiveEditor();
        HideTitleTip();
    }
    // A far target would take a million line requests; each walk is replayed
    // off-screen and the bar moved once to where the last request leaves it.
    const auto walk = [&](ScrollBarKind bar, int32_t first, int32_t last, int32_t target) {
        const bool vertical = bar == ScrollBarKind::Vertical;
        const Axis& axis = vertical ? rows_ : columns_;
        const LineDirection direction = LinesTowards(axis, first, last, target);
        if (direction == LineDirection::None) {
            return;
        }
        const LineRun run{axis, vertical ? GetFixedRowCount() : GetFixedColumnCount(),
                          vertical ? GetRowCount() : GetColumnCount(),
                          vertical ? verticalScrollMaximum_ : horizontalScrollMaximum_,
                          GetScrollPosition(bar)};
        const LineWalk result = direction == LineDirection::Forward
                                    ? LinesForward(run, first, last, target)
                                    : LinesBack(run, first, target);
        if (!result.moved) {
            return;
        }
        const int32_t before = run.position;
        SetScrollPosition(bar, result.position);
        // Forward requests repaint only a real move; backward ones always do.
        if (direction == LineDirection::Back || GetScrollPosition(bar) != before) {
            const platform::Rect area = NonFixedArea(bar);
            window_->Invalidate(&area, true);
        }
    };
    walk(ScrollBarKind::Horizontal, visible.minCol, visible.maxCol, column);
    walk(ScrollBarKind::Vertical, visible.minRow, visible.maxRow, row);

    // The last few lines, while the target still sticks out past the far edge.
    platform::Rect rect;
    if (GetCellRect(row, column, rect)) {
        const platform::Rect client = window_->GetClientRect();
        while (rect.right > client.right && rect.left > GetHeadingColumnsWidth() &&
               (scrollBarsVisible_ & kHorizontalBarShown) != 0) {
            const int32_t before = GetScrollPosition(ScrollBarKind::Horizontal);
            OnHScroll(platform::SB_LINEDOWN, 0);
            if (GetScrollPosition(ScrollBarKind::Horizontal) == before ||
                !GetCellRect(row, column, rect)) {
                break;
            }
        }
        while (rect.bottom > client.bottom && rect.top > GetHeadingRowsHeight() &&
               (scrollBarsVisible_ & kVerticalBarShown) != 0) {
            const int32_t before = GetScrollPosition(ScrollBarKind::Vertical);
            OnVScroll(platform::SB_LINEDOWN, 0);
            if (GetScrollPosition(ScrollBarKind::Vertical) == before ||
                !GetCellRect(row, column, rect)) {
                break;
            }
        }
    }
    if (hadFocus && HasLiveWindow()) {
        window_->SetFocus();
    }
}

void CGridCtrl::OnSize(uint32_t type, int32_t width, int32_t height) {
    // Shared by every grid: the window moves made below must not come back here.
    static bool inOnSize = false;
    if (inOnSize || !HasLiveWindow()) {
        return;
    }
    dropTarget_.Register(this);
    inOnSize = true;
    CloseActiveEditor();
    platform::WindowSink::OnSize(type, width, height);
    UpdateScrollBars();
    // Only a window that can show more brings scrolled-out entries back.
    const platform::Rect client = window_->GetClientRect();
    const bool wider = client.Width() > lastClientSize_.cx;
    const bool taller = client.Height() > lastClientSize_.cy;
    lastClientSize_ = {client.Width(), client.Height()};
    const bool scrolledAcross = wider && ScrollBackToFill(ScrollBarKind::Horizontal);
    const bool scrolledDown = taller && ScrollBackToFill(ScrollBarKind::Vertical);
    if (scrolledAcross || scrolledDown) {
        Refresh();
    }
    inOnSize = false;
}

bool CGridCtrl::ScrollBackToFill(ScrollBarKind bar) {
    const int32_t position = GetScrollPosition(bar);
    if (position <= 0) {
        return false;
    }
    const bool vertical = bar == ScrollBarKind::Vertical;
    const Axis& axis = vertical ? rows_ : columns_;
    const int32_t fixedCount = vertical ? GetFixedRowCount() : GetFixedColumnCount();
    const int32_t count = vertical ? GetRowCount() : GetColumnCount();
    const platform::Rect client = window_->GetClientRect();
    const int64_t room = int64_t{vertical ? client.bottom : client.right} -
                         (vertical ? GetHeadingRowsHeight() : GetHeadingColumnsWidth());
    const CCellID topLeft = GetTopLeftDataCell();
    const int32_t first = vertical ? topLeft.row : topLeft.col;
    if (room <= 0 || axis.SumRange(first, count) >= room) {
        return false;
    }
    // The scrolled-out entries nearest the shown ones come back while the
    // entries from there on still fill the room; all of them when everything fits.
    const int64_t scrollable = axis.SumRange(fixedCount, count);
    int64_t wanted = 0;
    if (scrollable > room) {
        const int32_t back = std::min(axis.FindCovering(fixedCount, scrollable - room), first);
        wanted = axis.SumRange(fixedCount, back);
    }
    if (wanted >= position) {
        return false;
    }
    SetScrollPosition(bar, static_cast<int32_t>(wanted));
    return GetScrollPosition(bar) != position;
}

}  // namespace grid
