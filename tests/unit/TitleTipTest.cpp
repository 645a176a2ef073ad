/*
 * Hovers over the cells of a grid hosted on a fake platform and checks when the title tip pops up,
 * where it lies, what it paints and what takes it away. A hover enters through the grid's own
 * mouse handler; once a tip is up it holds the mouse capture, so further mouse input is sent to
 * the tip instead. Leaving the cell or pressing a button hides the tip and passes the event on to
 * the grid window, where it takes effect only once the posted messages are pumped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/HeadlessPlatform.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostedGrid.h"

namespace {

using grid::CCellID;
using grid::CGridCtrl;
using platform::PassedMouse;

constexpr int32_t kColumnWidth = 60;
constexpr int32_t kRowHeight = 20;
// The host stands away from the screen's corner, so client and screen points differ.
constexpr platform::Rect kHostRect{100, 50, 900, 650};
// The 40 rows of 20 need a height of 800 against the 200 here, so the grid has room to scroll
// down.
constexpr platform::Rect kGridRect{0, 0, 400, 200};
constexpr char16_t kClipped[] = u"abcdefg";  // " abcdefg " is 63 wide, the text area 59
// With its two padding spaces this is eight characters, 56 wide at 7 each, which is under 59.
constexpr char16_t kFits[] = u"abcdef";

// A hosted 40 x 5 grid with 60 x 20 cells and one heading row and column.
struct TipGrid : fake::FakeGridHost<> {
    TipGrid() : GridHost(kHostRect) {
        fake::LayOutGrid(
            grid, host.get(), kGridRect,
            {.rows = 40, .columns = 5, .rowHeight = kRowHeight, .columnWidth = kColumnWidth});
        grid.GetGridWindow()->SetFocus();
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and so work only in
    // functions returning void.
    platform::Rect CellRect(int32_t row, int32_t column) {
        platform::Rect rect;
        EXPECT_TRUE(grid.GetCellRect(row, column, rect));
        return rect;
    }
    platform::Point Inside(int32_t row, int32_t column) {
        const platform::Rect rect = CellRect(row, column);
        return {rect.left + 5, rect.top + 5};
    }
    void Hover(int32_t row, int32_t column) { grid.OnMouseMove(0, Inside(row, column)); }
    fake::FakePopup* Tip() { return platform.LastPopup(); }
    // There may be no popup at all before the first tip, so the pointer is checked before its
    // visibility.
    bool TipShown() { return Tip() != nullptr && Tip()->IsVisible(); }
    // A point of a cell in the tip's client coordinates.
    platform::Point InTip(int32_t row, int32_t column) {
        // Goes through screen coordinates because grid and tip have different origins. The cell
        // need not be the one under the tip: with the tip over (2, 2), the point of (2, 3) comes
        // out at x = 60 + 5 = 65, beyond the tip's width of 63. A popup must exist already.
        const platform::Point screen = grid.GetGridWindow()->ClientToScreen(Inside(row, column));
        return Tip()->ScreenToClient(screen);
    }
    int Pump() { return dynamic_cast<fake::FakeWindow*>(grid.GetGridWindow())->PumpPosted(); }

    // Being a member of the derived struct, the grid is built after the host and platform of the
    // base and destroyed before them.
    CGridCtrl grid;
};

TEST(TitleTip, ShowsOnlyWhenTheTextDoesNotFit) {
    struct FitCase {
        const char* name;
        std::u16string text;
        bool shown;
    };
    const FitCase cases[] = {
        {"clipped", kClipped, true},
        {"fits", kFits, false},
        {"fits exactly", u"exact", false},
        {"empty", u"", false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so no popup is left over from the one before.
        TipGrid g;
        // " exact " measures exactly the text area's width.
        g.platform.metrics.fixedExtents[u" exact "] = {kColumnWidth - 1, 15};
        g.grid.SetItemText(2, 2, c.text);
        g.Hover(2, 2);
        // A text exactly 59 wide gets no tip; it has to be wider than the area.
        EXPECT_EQ(g.TipShown(), c.shown);
        if (!c.shown) {
            continue;
        }
        // Laid over the cell's text area, widened to the text, as high as the area.
        const platform::Rect cell = g.CellRect(2, 2);
        const platform::Point corner = g.grid.GetGridWindow()->ClientToScreen(cell.TopLeft());
        // Seven letters and two spaces at 7 each make 63, so the tip reaches past the right edge
        // of the 60 wide cell.
        const int32_t width = 9 * g.platform.metrics.charWidth;
        ASSERT_EQ(g.Tip()->Placements().size(), 1u);
        EXPECT_EQ(g.Tip()->Placements().back(),
                  (platform::Rect{corner.x, corner.y, corner.x + width, corner.y + cell.Height()}));
        EXPECT_TRUE(g.Tip()->HasCapture());

        // Drawn in the tooltip colours, the text padded by a space each side.
        g.Tip()->Window().Paint();
        const auto& log = g.Tip()->Window().Log();
        ASSERT_FALSE(log.empty());
        // The background has to be filled first, or it would cover the text.
        EXPECT_EQ(log.front().kind, fake::DrawOp::Kind::Fill);
        EXPECT_EQ(log.front().colour,
                  platform::ClassicSysColor(platform::SystemColor::InfoBackground));
        const auto text = std::find_if(log.begin(), log.end(), [](const fake::DrawOp& op) {
            return op.kind == fake::DrawOp::Kind::Text;
        });
        ASSERT_NE(text, log.end());
        EXPECT_EQ(text->text, u" abcdefg ");
        EXPECT_EQ(text->colour, platform::ClassicSysColor(platform::SystemColor::InfoText));
    }
}

TEST(TitleTip, NoTipWhileInactiveSwitchedOffOrEditing) {
    struct QuietCase {
        const char* name;
        std::function<void(TipGrid&)> arrange;
    };
    const QuietCase cases[] = {
        {"application inactive", [](TipGrid& g) { g.platform.applicationActive = false; }},
        {"title tips off", [](TipGrid& g) { g.grid.EnableTitleTips(false); }},
        {"cell being edited",
         [](TipGrid& g) {
             g.grid.SetFocusedCell(2, 2);
             g.grid.BeginCellEdit(2, 2, {-1, -1}, platform::VK_LBUTTON);
             // A fatal failure here leaves only the lambda; the case still goes on to hover.
             ASSERT_NE(g.platform.LastEdit(), nullptr);
         }},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        TipGrid g;
        g.grid.SetItemText(2, 2, kClipped);
        c.arrange(g);
        g.Hover(2, 2);
        EXPECT_FALSE(g.TipShown());
    }
}

TEST(TitleTip, LeavingTheCellHidesTheTipAndShowsTheNextOne) {
    TipGrid g;
    g.grid.SetItemText(2, 2, kClipped);
    g.grid.SetItemText(2, 3, u"second clipped text");
    g.Hover(2, 2);
    ASSERT_TRUE(g.TipShown());

    // Moving inside the cell keeps it; a key goes to the grid and keeps it too.
    g.Tip()->Mouse(PassedMouse::Move, 0, g.InTip(2, 2));
    EXPECT_TRUE(g.TipShown());
    g.grid.OnKeyDown(platform::VK_SHIFT, 0, 0);
    EXPECT_TRUE(g.TipShown());

    g.Tip()->Mouse(PassedMouse::Move, 0, g.InTip(2, 3));
    // The tip hides and gives up the capture at once, before the grid has seen the move.
    EXPECT_FALSE(g.TipShown());
    EXPECT_FALSE(g.Tip()->HasCapture());
    // A count of one also shows that the earlier move inside the cell was not passed on.
    ASSERT_EQ(g.Tip()->PassedEvents().size(), 1u);
    EXPECT_EQ(g.Tip()->PassedEvents()[0].event, PassedMouse::Move);
    // The move reaches the grid, which shows the next cell's tip.
    EXPECT_EQ(g.Pump(), 1);
    EXPECT_TRUE(g.TipShown());
    const platform::Point corner =
        g.grid.GetGridWindow()->ClientToScreen(g.CellRect(2, 3).TopLeft());
    EXPECT_EQ(g.Tip()->Placements().back().TopLeft(), corner);
}

TEST(TitleTip, APressOnTheTipActsOnTheCellBeneath) {
    TipGrid g;
    // If "no press yet" were read as a press at tick 0, a press at tick 10 would look like a quick
    // second one.
    g.platform.tickCount = 10;
    g.grid.SetItemText(3, 2, kClipped);
    g.Hover(3, 2);
    ASSERT_TRUE(g.TipShown());

    g.Tip()->Mouse(PassedMouse::LeftDown, platform::MK_LBUTTON, g.InTip(3, 2));
    EXPECT_FALSE(g.TipShown());
    ASSERT_EQ(g.Tip()->PassedEvents().size(), 1u);
    // The first press soon after start is no double click.
    EXPECT_EQ(g.Tip()->PassedEvents()[0].event, PassedMouse::LeftDown);
    // The press is only posted so far; it must reach the grid before the button release below can
    // complete the click.
    g.Pump();
    g.grid.OnLButtonUp(0, g.Inside(3, 2));
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(3, 2));
    EXPECT_TRUE(g.grid.IsCellSelected(3, 2));

    // A quick second press on the tip arrives as a double click; a late one does not.
    g.Hover(3, 2);
    ASSERT_TRUE(g.TipShown());
    // This is 290 ticks after the press at 10, while the later press at 2000 comes 1700 ticks
    // after this one.
    g.platform.tickCount = 300;
    g.Tip()->Mouse(PassedMouse::LeftDown, platform::MK_LBUTTON, g.InTip(3, 2));
    EXPECT_EQ(g.Tip()->PassedEvents().back().event, PassedMouse::LeftDoubleClick);
    // A press hides the tip, so it has to be brought up again before the next one.
    g.Hover(3, 2);
    g.platform.tickCount = 2000;
    g.Tip()->Mouse(PassedMouse::LeftDown, platform::MK_LBUTTON, g.InTip(3, 2));
    EXPECT_EQ(g.Tip()->PassedEvents().back().event, PassedMouse::LeftDown);

    // Other buttons pass through as well.
    g.Hover(3, 2);
    ASSERT_TRUE(g.TipShown());
    g.Tip()->Mouse(PassedMouse::RightDown, platform::MK_RBUTTON, g.InTip(3, 2));
    EXPECT_FALSE(g.TipShown());
    EXPECT_EQ(g.Tip()->PassedEvents().back().event, PassedMouse::RightDown);
}

TEST(TitleTip, ScrollingAndEditingHideTheTip) {
    {
        TipGrid g;
        g.grid.SetItemText(2, 2, kClipped);
        g.Hover(2, 2);
        ASSERT_TRUE(g.TipShown());
        g.grid.OnVScroll(platform::SB_LINEDOWN, 0);
        EXPECT_FALSE(g.TipShown());
        // Without this release, mouse input would keep going to a hidden window.
        EXPECT_FALSE(g.Tip()->HasCapture());
    }
    {
        TipGrid g;
        g.grid.SetItemText(2, 2, kClipped);
        g.Hover(2, 2);
        ASSERT_TRUE(g.TipShown());
        g.grid.SetFocusedCell(2, 2);
        // Here the tip is already up when editing starts, whereas the quiet case above hovers
        // during an edit.
        g.grid.BeginCellEdit(2, 2, {-1, -1}, platform::VK_LBUTTON);
        EXPECT_FALSE(g.TipShown());
        EXPECT_FALSE(g.Tip()->HasCapture());
    }
}

TEST(TitleTip, TheGridDestroysTheTipWindow) {
    // Set up by hand instead of with TipGrid, because the platform has to outlive the grid to be
    // asked about the popup afterwards.
    fake::FakePlatform platform;
    platform::WindowSink hostSink;
    auto host = platform.CreateChildWindow(hostSink, nullptr, kHostRect, 0, 1);
    {
        CGridCtrl grid;
        ASSERT_TRUE(grid.Create(kGridRect, host.get()));
        grid.SetRowCount(3);
        grid.SetColumnCount(3);
        grid.SetItemText(1, 1, u"a long clipped text");
        platform::Rect cell;
        ASSERT_TRUE(grid.GetCellRect(1, 1, cell));
        grid.OnMouseMove(0, {cell.left + 2, cell.top + 2});
        // Proves that a popup existed; otherwise the null check after the block would pass without
        // testing anything.
        ASSERT_NE(platform.LastPopup(), nullptr);
    }
    // The grid's destructor has run at the closing brace, and it must take both the window and the
    // capture with it.
    EXPECT_EQ(platform.LastPopup(), nullptr);
    EXPECT_EQ(platform.capture, nullptr);
}

}  // namespace
