#include <algorithm>

#include "grid/FlagScope.h"
#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"

namespace grid {

namespace {

using platform::ScrollBarKind;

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
    if (!layout_.TopLeftKnown()) {
        const int32_t vertical = GetScrollPosition(ScrollBarKind::Vertical);
        const int32_t horizontal = GetScrollPosition(ScrollBarKind::Horizontal);
        layout_.FindTopLeft(vertical, horizontal);
    }
    return layout_.TopLeft();
}

bool CGridCtrl::GetCellTopLeft(int32_t row, int32_t column, platform::Point& origin) {
    if (!IsValid(row, column)) {
        return false;
    }
    CCellID topLeft(GetFixedRowCount(), GetFixedColumnCount());
    if (column >= GetFixedColumnCount() || row >= GetFixedRowCount()) {
        topLeft = GetTopLeftDataCell();
    }
    const std::optional<CellEdges> edges = layout_.EdgesOf(row, column, topLeft);
    if (!edges) {
        return false;
    }
    origin = {ClampCoordinate(edges->left), ClampCoordinate(edges->top)};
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
    return layout_.HitTest(point, topLeft, allowFixedCells);
}

bool CGridCtrl::IsCellShown(int32_t row, int32_t column) {
    if (!HasLiveWindow() || !IsValid(row, column)) {
        return false;
    }
    const std::optional<CellEdges> edges = layout_.EdgesOf(row, column, GetTopLeftDataCell());
    if (!edges) {
        return false;
    }
    const platform::Rect client = window_->GetClientRect();
    return edges->left < client.right && edges->top < client.bottom;
}

CellRange CGridCtrl::GetVisibleDataRange(platform::Rect* rect) {
    const platform::Rect client = HasLiveWindow() ? window_->GetClientRect() : platform::Rect{};
    return layout_.VisibleRange(GetTopLeftDataCell(), client, rect);
}

CellRange CGridCtrl::GetVisibleRowHeadingRange() {
    const platform::Rect client = HasLiveWindow() ? window_->GetClientRect() : platform::Rect{};
    const CCellID topLeft = GetTopLeftDataCell();
    const int32_t lastRow = layout_.View(Dimension::Rows, topLeft).LastVisible(client.bottom).first;
    // The fixed columns whose left edge lies inside the client area.
    int32_t lastFixedColumn = -1;
    if (client.right > 0 && GetFixedColumnCount() > 0) {
        const int32_t starting =
            layout_.AxisOf(Dimension::Columns).FindReaching(0, client.right) + 1;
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
    layout_.MarkTopLeftStale();
    if (HasLiveWindow()) {
        window_->SetScrollPos(bar, position);
    }
}

void CGridCtrl::UpdateScrollBars() {
    layout_.MarkTopLeftStale();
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
    if (layout_.IsBarShown(Dimension::Rows)) {
        rect.right += barWidth + SystemMetric(platform::SystemMetric::BorderWidth);
    }
    if (layout_.IsBarShown(Dimension::Columns)) {
        rect.bottom += barHeight + SystemMetric(platform::SystemMetric::BorderHeight);
    }
    const int32_t headingWidth = GetHeadingColumnsWidth();
    const int32_t headingHeight = GetHeadingRowsHeight();
    rect.left += headingWidth;
    rect.top += headingHeight;
    if (rect.IsEmpty()) {
        window_->ShowScrollBar(ScrollBarKind::Horizontal, false);
        window_->ShowScrollBar(ScrollBarKind::Vertical, false);
        layout_.SetBarsVisible(0);
        return;
    }

    const int32_t scrollableHeight = GetTotalHeight() - headingHeight;
    const int32_t scrollableWidth = GetTotalWidth() - headingWidth;
    const int32_t visibleWidth =
        rect.right - (scrollableHeight > rect.Height() ? barWidth : 0) - headingWidth;
    const int32_t visibleHeight =
        rect.bottom - (scrollableWidth > visibleWidth ? barHeight : 0) - headingHeight;

    const int32_t visible[] = {visibleHeight, visibleWidth};
    const int32_t scrollable[] = {scrollableHeight, scrollableWidth};
    // Nothing to scroll needs no bar, even where the other bar leaves less than no room.
    for (const Dimension d : {Dimension::Rows, Dimension::Columns}) {
        const auto i = static_cast<std::size_t>(d);
        const bool needed = std::max(visible[i], 0) < scrollable[i];
        layout_.SetScrollMaximum(d, ShowBarWhen(d, needed) ? scrollable[i] - 1 : 0);
    }
    for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
        const int32_t maximum = layout_.ScrollMaximum(d);
        window_->SetScrollRange(BarOf(d), maximum,
                                maximum != 0 ? visible[static_cast<std::size_t>(d)] : 0,
                                d == Dimension::Rows);
    }
}

bool CGridCtrl::ShowBarWhen(Dimension d, bool needed) {
    if (needed != layout_.IsBarShown(d)) {
        window_->ShowScrollBar(BarOf(d), needed);
        const uint32_t bits = layout_.BarsVisible();
        const uint32_t bit = BarShownBit(d);
        layout_.SetBarsVisible(needed ? (bits | bit) : (bits & ~bit));
    }
    return needed;
}

platform::Rect CGridCtrl::NonFixedArea(ScrollBarKind bar) const {
    platform::Rect area = window_->GetClientRect();
    const Dimension d = DimensionOf(bar);
    NearEdge(area, d) = layout_.HeadingExtent(d);
    return area;
}

void CGridCtrl::ScrollPage(ScrollBarKind bar, uint32_t code, int32_t /*thumb*/) {
    if (!HasLiveWindow()) {
        return;
    }
    CloseActiveEditor();
    HideTitleTip();

    const Dimension d = DimensionOf(bar);
    const Axis& axis = layout_.AxisOf(d);
    const int32_t fixedCount = layout_.FixedCount(d);
    const int32_t count = layout_.Count(d);
    const int32_t maximum = layout_.ScrollMaximum(d);
    const int32_t heading = layout_.HeadingExtent(d);

    const int32_t position = GetScrollPosition(bar);
    const CCellID topLeft = GetTopLeftDataCell();
    const int32_t first = IndexOf(topLeft, d);
    const platform::Rect client = window_->GetClientRect();
    // Headings wider than the window leave no page to move by, not a negative one.
    const int32_t page = std::max(FarEdge(client, d) - heading, 0);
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

void CGridCtrl::OnScroll(Dimension d, uint32_t code) {
    if (d == Dimension::Rows) {
        OnVScroll(code, 0);
    } else {
        OnHScroll(code, 0);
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
    const CCellID target(row, column);
    // One line request per entry of positive size between the shown range and
    // the target, each scroll handler call closing the editor and the tip first.
    const auto lines = [&](Dimension d) {
        return LinesTowards(layout_.AxisOf(d), MinOf(visible, d), MaxOf(visible, d),
                            IndexOf(target, d));
    };
    const bool across = lines(Dimension::Columns) != LineDirection::None;
    const bool down = lines(Dimension::Rows) != LineDirection::None;
    if (across || down) {
        CloseActiveEditor();
        HideTitleTip();
    }
    // A far target would take a million line requests; each walk is replayed
    // off-screen and the bar moved once to where the last request leaves it.
    for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
        const LineDirection direction = lines(d);
        if (direction == LineDirection::None) {
            continue;
        }
        const ScrollBarKind bar = BarOf(d);
        const LineRun run{layout_.AxisOf(d), layout_.FixedCount(d), layout_.Count(d),
                          layout_.ScrollMaximum(d), GetScrollPosition(bar)};
        const LineWalk result =
            direction == LineDirection::Forward
                ? LinesForward(run, MinOf(visible, d), MaxOf(visible, d), IndexOf(target, d))
                : LinesBack(run, MinOf(visible, d), IndexOf(target, d));
        if (!result.moved) {
            continue;
        }
        const int32_t before = run.position;
        SetScrollPosition(bar, result.position);
        // Forward requests repaint only a real move; backward ones always do.
        if (direction == LineDirection::Back || GetScrollPosition(bar) != before) {
            const platform::Rect area = NonFixedArea(bar);
            window_->Invalidate(&area, true);
        }
    }

    // The last few lines, while the target still sticks out past the far edge.
    platform::Rect rect;
    if (GetCellRect(row, column, rect)) {
        const platform::Rect client = window_->GetClientRect();
        for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
            while (FarEdge(rect, d) > FarEdge(client, d) &&
                   NearEdge(rect, d) > layout_.HeadingExtent(d) && layout_.IsBarShown(d)) {
                const int32_t before = GetScrollPosition(BarOf(d));
                OnScroll(d, platform::SB_LINEDOWN);
                if (GetScrollPosition(BarOf(d)) == before || !GetCellRect(row, column, rect)) {
                    break;
                }
            }
        }
    }
    if (hadFocus && HasLiveWindow()) {
        window_->SetFocus();
    }
}

void CGridCtrl::OnSize(uint32_t type, int32_t width, int32_t height) {
    if (inOnSize_ || !HasLiveWindow()) {
        return;
    }
    dropTarget_.Register(this);
    const FlagScope running(inOnSize_);
    CloseActiveEditor();
    platform::WindowSink::OnSize(type, width, height);
    UpdateScrollBars();
    // Only a window that can show more brings scrolled-out entries back.
    const platform::Rect client = window_->GetClientRect();
    const auto [wider, taller] = layout_.NoteClientSize(client);
    const bool scrolledAcross = wider && ScrollBackToFill(ScrollBarKind::Horizontal);
    const bool scrolledDown = taller && ScrollBackToFill(ScrollBarKind::Vertical);
    if (scrolledAcross || scrolledDown) {
        Refresh();
    }
}

bool CGridCtrl::ScrollBackToFill(ScrollBarKind bar) {
    const int32_t position = GetScrollPosition(bar);
    if (position <= 0) {
        return false;
    }
    const Dimension d = DimensionOf(bar);
    const Axis& axis = layout_.AxisOf(d);
    const int32_t fixedCount = layout_.FixedCount(d);
    const int32_t count = layout_.Count(d);
    const platform::Rect client = window_->GetClientRect();
    const int64_t room = int64_t{FarEdge(client, d)} - layout_.HeadingExtent(d);
    const int32_t first = IndexOf(GetTopLeftDataCell(), d);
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
