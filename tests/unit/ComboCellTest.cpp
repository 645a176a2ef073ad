/*
 * Tests the list cell of a grid: opening its drop-down list, ending the edit, drawing, measuring
 * and clicking the button. The tests build a hosted grid on a fake platform for each case, drive
 * it through keys, picks, clicks or focus changes, then compare the fake's open controls, the draw
 * log, the host's notifications and the log of ended edits. An ended edit is reported at once, but
 * the list's window goes only when the posted calls run, so tests pump the window before they
 * count the lists left. Cases are mostly tables whose defaults describe the ordinary situation, so
 * a row names only what differs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/Controls.h"
#include "platform/SystemMetrics.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace grid {
// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the namespace
// of the type it prints. Without it a failed comparison of cells would not show the coordinates in
// this form.
[[maybe_unused]] static void PrintTo(const CCellID& cell, std::ostream* out) {
    *out << "(" << cell.row << "," << cell.col << ")";
}
}  // namespace grid

namespace platform {
[[maybe_unused]] static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
[[maybe_unused]] static void PrintTo(const Size& s, std::ostream* out) {
    *out << s.cx << "x" << s.cy;
}
}  // namespace platform

namespace {

using grid::CCellID;
using grid::CGridCellCombo;
using grid::CGridCtrl;
using platform::Point;
using platform::Rect;
using Options = std::vector<std::u16string>;

// The counts include the heading row and column, so row indexes run from 0 to 4 and the last body
// row is 4.
constexpr int32_t kRows = 5;
constexpr int32_t kColumns = 4;
constexpr int32_t kColumnWidth = 80;
constexpr int32_t kRowHeight = 20;
constexpr platform::Rect kGridRect{0, 0, 400, 300};
// The open list reaches this many cell heights, plus one horizontal scroll bar, below the bottom
// of its cell.
constexpr int32_t kDroppedLines = 4;
constexpr int32_t kMaximumDropWidth = 200;
// Given as the host's reply to the begin-edit notification, this keeps the list from opening.
constexpr intptr_t kRefuse = -1;
const CCellID kFocus{2, 2};
// The order matters to the expectations. "Serial" sits in the middle, so from the starting text Up
// leads to "Servo" (0) and Down to "Stepper" (2). All three begin with "S", which lets a
// one-letter prefix show that the first match wins.
const Options kMotors{u"Servo", u"Serial", u"Stepper"};

// One ended edit. The defaulted equality lets a test compare the whole log with an expected
// vector, which checks the number of endings as well as their contents.
struct Ended {
    int32_t row;
    int32_t column;
    std::u16string text;
    friend bool operator==(const Ended&, const Ended&) = default;
    friend void PrintTo(const Ended& e, std::ostream* out) {
        *out << "{" << e.row << "," << e.column << " '" << fake::Utf8(e.text) << "'}";
    }
};

// Logs every OnCellEditEnded into a log the test owns, so it outlives the grid.
class RecordingGrid : public CGridCtrl {
  public:
    // Keeps a reference, not a copy, so the vector passed in has to live at least as long as the
    // grid.
    explicit RecordingGrid(std::vector<Ended>& ended) : ended_(ended) {}
    void OnCellEditEnded(int32_t row, int32_t column, std::u16string text) override {
        // The text is copied into the log before the next line moves it on to the base class; in
        // the other order the log could record a moved-from string.
        ended_.push_back({row, column, text});
        CGridCtrl::OnCellEditEnded(row, column, std::move(text));
    }

  private:
    std::vector<Ended>& ended_;
};

// A hosted 5 x 4 grid with one heading row and column whose columns 2 and 3
// are list cells offering kMotors, each holding "Serial"; the focus is on (2, 2).
struct ComboGrid : fake::FakeGridHost<fake::ReplyingSink> {
    // Builds the grid in an order the later steps depend on: layout first, then cell types, then
    // the cells' options and text, and the focus last. It leaves column 1 as plain cells, which
    // some tests use for comparison.
    ComboGrid() {
        grid = std::make_unique<RecordingGrid>(ended);
        fake::LayOutGrid(*grid, host.get(), kGridRect,
                         {.rows = kRows,
                          .columns = kColumns,
                          .rowHeight = kRowHeight,
                          .columnWidth = kColumnWidth});
        for (int32_t row = 1; row < kRows; ++row) {
            for (int32_t column = 2; column < kColumns; ++column) {
                // The type has to be set before Combo() is called on the cell, because that helper
                // casts to the list cell type and throws std::bad_cast for any other cell.
                EXPECT_TRUE(grid->SetCellType(row, column, CGridCellCombo::RuntimeClass()));
                Combo({row, column}).SetChoiceList(kMotors);
                Combo({row, column}).SetText(u"Serial");
            }
        }
        grid->SetFocusedCell(kFocus.row, kFocus.col);
        grid->GetGridWindow()->SetFocus();
        // Drops what was recorded during set-up, so that the draw log a test reads holds only what
        // came after.
        Window().ClearRecords();
    }
    // Editors still open go with their window, as their parent's would take them on a desktop.
    ~ComboGrid() {
        // Walks a copy of the collection, because destroying a control also takes it out of the
        // platform's own collection and would disturb a loop running over that.
        for (auto* control : std::vector(platform.Combos())) {
            control->DestroyWindow();
        }
    }
    ComboGrid(const ComboGrid&) = delete;
    ComboGrid& operator=(const ComboGrid&) = delete;

    // Works only for cells of columns 2 and 3 below the heading. The cast is to a reference, so a
    // wrong cell ends in an exception and not in a null pointer.
    CGridCellCombo& Combo(const CCellID& cell) {
        return dynamic_cast<CGridCellCombo&>(*grid->GetCell(cell.row, cell.col));
    }
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid->GetGridWindow()); }
    // Gives the latest list and dereferences it unchecked, so a list must exist. After an edit has
    // moved on to the next cell and the window was pumped, this is the next cell's list, not the
    // ended one.
    fake::FakeComboControl& List() { return *platform.LastCombo(); }
    void Pump() { Window().PumpPosted(); }
    // Opens the list as a mouse click would. The button code stands where a typed character could
    // be, and it leaves the cell's own item chosen instead of searching for a match.
    void Open(const CCellID& cell = kFocus) {
        grid->BeginCellEdit(cell.row, cell.col, {-1, -1}, platform::VK_LBUTTON);
    }
    Rect CellRect(const CCellID& cell) {
        Rect rect;
        // An ASSERT cannot be used in a function that returns a value, so a failure here is
        // recorded and the test goes on with the rectangle as it is.
        EXPECT_TRUE(grid->GetCellRect(cell.row, cell.col, rect));
        return rect;
    }
    int32_t Metric(platform::SystemMetric metric) const { return grid->GetSystemMetric(metric); }
    // The modifier is state of the whole platform, so it is held only while the action runs. Keys
    // pressed later in the same test then count as plain keys again.
    void WithControl(const std::function<void()>& action) {
        platform.modifiers.control = true;
        action();
        platform.modifiers.control = false;
    }

    // Declared before the grid so that it is destroyed after it: members go in reverse order, and
    // the grid holds a reference to this log.
    std::vector<Ended> ended;
    std::unique_ptr<RecordingGrid> grid;
};

// The fixture only focuses the cell, which does not select it. Tests of the button need this step,
// since a click opens the list only when the cell is the single one selected.
void SelectOnlyTheFocusCell(ComboGrid& g) {
    g.grid->SelectCellRange({kFocus.row, kFocus.col, kFocus.row, kFocus.col});
}

// --- opening -------------------------------------------------------------------------------

TEST(ComboCellTest, TheListOpensDroppedOverTheCellWithTheCellsTextChosen) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t chosen;
        std::u16string shown;
    };
    // The text is matched as a prefix, ignoring case, and the first match wins: "S" begins all
    // three options and gives index 0, while "st" fits only "Stepper" at 2. A match replaces the
    // shown text with the whole option; without one the index is -1 and the text stays as it was.
    const Case cases[] = {
        {"an option", u"Serial", 1, u"Serial"},
        {"the first option the text begins", u"S", 0, u"Servo"},
        {"a prefix in another case", u"st", 2, u"Stepper"},
        {"an empty text chooses nothing", u"", -1, u""},
        {"a text no option begins with", u"Motor", -1, u"Motor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        g.Combo(kFocus).SetText(c.text);
        g.Open();
        // Stops the test here if no list opened, because List() below would otherwise dereference
        // a control that does not exist.
        ASSERT_EQ(g.platform.Combos().size(), 1u);
        fake::FakeComboControl& list = g.List();
        EXPECT_EQ(list.Items(), kMotors);
        EXPECT_EQ(list.GetCurSel(), c.chosen);
        EXPECT_EQ(list.GetWindowText(), c.shown);

        const Rect cell = g.CellRect(kFocus);
        // The list's rectangle starts as the cell's own and grows only downwards, so the field
        // covers the cell exactly and the items hang below it.
        Rect dropped = cell;
        dropped.bottom += kDroppedLines * cell.Height() +
                          g.Metric(platform::SystemMetric::HorizontalScrollBarHeight);
        EXPECT_EQ(list.GetRectInParent(), dropped);
        EXPECT_EQ(list.FieldHeight(), cell.Height());
        EXPECT_TRUE(list.IsDroppedDown());
        EXPECT_EQ(g.platform.focus, &list);
        EXPECT_TRUE(g.Combo(kFocus).IsEditing());
        EXPECT_NE(g.Combo(kFocus).ListEditor(), nullptr);
    }
}

// A letter typed on a list cell opens its list at the first item that begins
// with it, in either case, as a desktop list's type-ahead would; keys that
// only open the list, and letters no item begins with, leave the cell's item.
TEST(ComboCellTest, ALetterTypedOnAListCellOpensItAtTheFirstItemBeginningWithIt) {
    struct Case {
        const char* name;
        uint32_t character;
        int32_t chosen;
        std::u16string shown;
        Options options = kMotors;
    };
    // One argument carries both typed characters and key codes, so the table has to show that
    // codes such as Tab and Down are not taken as letters to search for. With 'x' nothing matches,
    // and the choice stays at "Serial", index 1. The 't' row brings its own options because no
    // item of the default ones begins with that letter.
    const Case cases[] = {
        {"a capital letter", u'S', 0, u"Servo"},
        {"a small letter", u's', 0, u"Servo"},
        {"a letter of a later item", u't', 2, u"Timer", {u"Servo", u"Serial", u"Timer"}},
        {"a letter no item begins with", u'x', 1, u"Serial"},
        {"F2 or a click", platform::VK_LBUTTON, 1, u"Serial"},
        {"Tab from the cell before", platform::VK_TAB, 1, u"Serial"},
        {"a navigation key from the cell before", platform::VK_DOWN, 1, u"Serial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        g.Combo(kFocus).SetChoiceList(c.options);
        g.grid->BeginCellEdit(kFocus.row, kFocus.col, {-1, -1}, c.character);
        ASSERT_EQ(g.platform.Combos().size(), 1u);
        EXPECT_EQ(g.List().GetCurSel(), c.chosen);
        EXPECT_EQ(g.List().GetWindowText(), c.shown);
        EXPECT_TRUE(g.List().IsDroppedDown());
        // Nothing is picked yet: the cell keeps its text until the list ends.
        EXPECT_EQ(g.grid->GetItemText(kFocus.row, kFocus.col), u"Serial");
    }
}

// F4 on a focused list cell drops its list open, as for any drop-down list on
// the desktop; on a plain cell or a read-only list cell it opens nothing.
TEST(ComboCellTest, F4DropsTheFocusListCellsListOpen) {
    struct Case {
        const char* name;
        CCellID focus;
        bool readOnly;
        bool opens;
    };
    const Case cases[] = {
        {"a list cell", kFocus, false, true},
        {"a plain cell", {2, 1}, false, false},
        {"a read-only list cell", kFocus, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        g.grid->SetFocusedCell(c.focus.row, c.focus.col);
        if (c.readOnly) {
            // The flag is added to the present state, so the cell's other state bits are kept.
            g.grid->SetItemState(
                c.focus.row, c.focus.col,
                g.grid->GetItemState(c.focus.row, c.focus.col) | grid::StateReadOnly);
        }

        g.grid->OnKeyDown(platform::VK_F4, 0, 0);

        ASSERT_EQ(g.platform.Combos().size(), c.opens ? 1u : 0u);
        // Checks the text editors too: F4 on a plain cell must not fall back to opening an
        // ordinary edit field.
        EXPECT_EQ(g.platform.Edits().size(), 0u);
        EXPECT_EQ(g.grid->GetFocusedCell(), c.focus);
        if (c.opens) {
            EXPECT_TRUE(g.List().IsDroppedDown());
            EXPECT_EQ(g.List().GetWindowText(), u"Serial");
            EXPECT_EQ(g.platform.focus, &g.List());
        }
    }
}

// The expected width is the widest option's text, plus a vertical scroll bar, plus one character
// of spare room, capped at 200. "Stepper" has 7 letters, so it asks for 8 character widths and 17
// pixels; "a" asks for 2 character widths and 17.
TEST(ComboCellTest, TheDroppedWidthFitsTheWidestOptionUpToTwoHundredPixels) {
    const int32_t charWidth = fake::FakeTextMetrics{}.charWidth;
    const int32_t scrollBar = 17;
    // "Stepper" is the widest of kMotors.
    const int32_t stepper =
        static_cast<int32_t>(std::u16string_view(u"Stepper").size()) * charWidth;
    struct Case {
        const char* name;
        Options options;
        int32_t width;
    };
    const Case cases[] = {
        {"short options", kMotors, stepper + scrollBar + charWidth},
        {"one letter", {u"a"}, charWidth + scrollBar + charWidth},
        {"one option too long", {u"Servo", std::u16string(40, u'w')}, kMaximumDropWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        // The table above was worked out with the literal 17, so this guards against the fake
        // platform reporting another width.
        ASSERT_EQ(g.Metric(platform::SystemMetric::VerticalScrollBarWidth), scrollBar);
        g.Combo(kFocus).SetChoiceList(c.options);
        g.Open();
        EXPECT_EQ(g.List().DroppedWidth(), c.width);
        // Dropping down again measures again.
        g.List().SetDroppedWidth(1);
        g.List().GetSink()->OnCommand(g.List().GetId(), platform::CBN_DROPDOWN, &g.List());
        EXPECT_EQ(g.List().DroppedWidth(), c.width);
    }
}

// --- ending --------------------------------------------------------------------------------

TEST(ComboCellTest, KeysAndPicksEndTheListAndMoveOnAsTheyShould) {
    // A case without an ended text expects the edit to go on, with its list still open. The other
    // defaults describe an edit that ends on its own cell, opens no further list and tells the
    // host nothing.
    struct Case {
        const char* name;
        std::function<void(ComboGrid&)> act;
        std::optional<std::u16string> ended = {};  // the text the edit ended with, if it ended
        CCellID focus = kFocus;
        bool nextList = false;
        bool announced = false;  // the host heard of a changed text
    };
    const CCellID below{3, 2};
    const CCellID right{2, 3};
    const Case cases[] = {
        {.name = "Down moves the choice and keeps the list open",
         .act = [](ComboGrid& g) { g.List().PressKey(platform::VK_DOWN); }},
        {.name = "Right keeps the list open",
         .act = [](ComboGrid& g) { g.List().PressKey(platform::VK_RIGHT); }},
        {.name = "Ctrl+Down ends with the choice and opens the next row's list",
         .act =
             [](ComboGrid& g) {
                 // The first Down, without Ctrl, moves the choice from "Serial" to "Stepper". The
                 // second, with Ctrl, commits that and goes to row 3, so the case proves that the
                 // moved choice is what gets stored.
                 g.List().PressKey(platform::VK_DOWN);
                 g.WithControl([&g] { g.List().PressKey(platform::VK_DOWN); });
             },
         .ended = u"Stepper",
         .focus = below,
         .nextList = true,
         .announced = true},
        {.name = "Ctrl+Right ends and opens the next column's list",
         .act =
             [](ComboGrid& g) { g.WithControl([&g] { g.List().PressKey(platform::VK_RIGHT); }); },
         .ended = u"Serial",
         .focus = right,
         .nextList = true},
        {.name = "Tab ends and opens the next column's list",
         .act = [](ComboGrid& g) { g.List().ReleaseKey(platform::VK_TAB); },
         .ended = u"Serial",
         .focus = right,
         .nextList = true},
        {.name = "Enter ends on the same cell",
         .act =
             [](ComboGrid& g) {
                 // Up moves the choice to "Servo". Enter, like Tab and Escape in this table, is
                 // sent as a key release, while the arrow keys are sent as presses.
                 g.List().PressKey(platform::VK_UP);
                 g.List().ReleaseKey(platform::VK_RETURN);
             },
         .ended = u"Servo",
         .announced = true},
        {.name = "Escape ends with the text the list opened with",
         .act =
             [](ComboGrid& g) {
                 // Moves the choice to "Stepper" first, so that ending with "Serial" shows Escape
                 // going back to the opening text and not just keeping an untouched choice.
                 g.List().PressKey(platform::VK_DOWN);
                 g.List().ReleaseKey(platform::VK_ESCAPE);
             },
         .ended = u"Serial"},
        {.name = "a pick ends with the option picked",
         .act = [](ComboGrid& g) { g.List().Pick(0); },
         .ended = u"Servo",
         .announced = true},
        {.name = "losing the focus ends with the choice",
         .act =
             [](ComboGrid& g) {
                 g.List().PressKey(platform::VK_DOWN);
                 g.host->SetFocus();
             },
         .ended = u"Stepper",
         .announced = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        g.Open();
        c.act(g);
        EXPECT_EQ(g.grid->GetFocusedCell(), c.focus);
        // The host hears of the end only when the text changed. Escape, Tab and Ctrl+Right end the
        // edit with "Serial" as before, so the edit is logged below but no notification is sent.
        EXPECT_EQ(g.sink.Sent(grid::NotifyEndEdit), c.announced);
        if (!c.ended) {
            EXPECT_TRUE(g.ended.empty());
            EXPECT_TRUE(g.Combo(kFocus).IsEditing());
            EXPECT_EQ(g.platform.Combos().size(), 1u);
            continue;
        }
        // Compares the whole log, so a second ending of the same edit would fail here as well as a
        // wrong text.
        EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, *c.ended}}));
        EXPECT_EQ(g.grid->GetItemText(kFocus.row, kFocus.col), *c.ended);
        EXPECT_FALSE(g.Combo(kFocus).IsEditing());
        // The ended list goes once the grid's posted calls run.
        g.Pump();
        // The count is taken after pumping: the ended list is gone by then, and one list remains
        // only where the edit moved on to a neighbouring list cell.
        ASSERT_EQ(g.platform.Combos().size(), c.nextList ? 1u : 0u);
        if (c.nextList) {
            EXPECT_EQ(g.List().GetRectInParent().top, g.CellRect(c.focus).top);
            EXPECT_EQ(g.List().GetRectInParent().left, g.CellRect(c.focus).left);
            EXPECT_TRUE(g.Combo(c.focus).IsEditing());
            EXPECT_EQ(g.platform.focus, &g.List());
        }
    }
}

// Opening again, or typing a character into the grid, while the list is open must not create a
// second one. Once a pick has ended the edit, closing the editor, Enter and a loss of focus all
// reach a finished edit and must add nothing to the log.
TEST(ComboCellTest, AListCellHasOneListAndItsEditEndsOnce) {
    ComboGrid g;
    g.Open();
    g.Open();
    g.grid->OnChar(u'x', 1, 0);
    EXPECT_EQ(g.platform.Combos().size(), 1u);

    g.List().Pick(0);
    g.grid->CloseActiveEditor();
    // The picked list can still receive a key here, because its window stays until the posted
    // calls are pumped further down.
    g.List().ReleaseKey(platform::VK_RETURN);
    g.host->SetFocus();
    g.grid->CloseActiveEditor();
    EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, u"Servo"}}));

    g.Pump();
    EXPECT_TRUE(g.platform.Combos().empty());
    EXPECT_EQ(g.ended.size(), 1u);
    EXPECT_FALSE(g.Combo(kFocus).IsEditing());
    EXPECT_EQ(g.Combo(kFocus).ListEditor(), nullptr);
}

TEST(ComboCellTest, AListWhoseCellOrGridWentAwayClosesWithoutTouchingIt) {
    {
        SCOPED_TRACE("the cell's row is removed");
        ComboGrid g;
        // The last row, index 4. Setting the row count to 4 leaves rows 0 to 3, so the cell
        // disappears while its list stays open.
        const CCellID bottom{kRows - 1, 2};
        g.Open(bottom);
        ASSERT_TRUE(g.grid->SetRowCount(kRows - 1));
        g.List().Pick(0);
        // The ending is still reported with the old coordinates (4, 2), so the grid has to accept
        // a row it no longer has.
        EXPECT_EQ(g.ended, (std::vector<Ended>{{bottom.row, bottom.col, u"Servo"}}));
        g.Pump();
        EXPECT_TRUE(g.platform.Combos().empty());
        EXPECT_EQ(g.grid->GetRowCount(), kRows - 1);
    }
    {
        SCOPED_TRACE("the grid is destroyed");
        ComboGrid g;
        g.Open();
        // The list outlives its grid here. The pick that follows must find nobody to report to,
        // which the empty log confirms.
        g.grid.reset();
        g.List().Pick(0);
        EXPECT_TRUE(g.ended.empty());
        // The desktop takes the orphaned list down with its parent.
        g.List().DestroyWindow();
        EXPECT_TRUE(g.platform.Combos().empty());
    }
}

// --- drawing and measuring ------------------------------------------------------------------

TEST(ComboCellTest, TheButtonShowsOnlyWhereTheListCanOpen) {
    // Width and height are those of the rectangle handed to the drawing, not of the cell in the
    // grid, so a size can be tried without laying the grid out again.
    struct Case {
        const char* name;
        std::function<void(ComboGrid&)> setup = [](ComboGrid&) {};
        int32_t width = kColumnWidth;
        int32_t height = kRowHeight;
        bool button = false;
        std::u16string text = u"Serial";
    };
    // The button is a scroll bar wide (17) and high; it needs more than that both ways.
    const Case cases[] = {
        {.name = "an ordinary cell", .button = true},
        {.name = "a cell 19 pixels high", .height = 19, .button = true},
        {.name = "a cell 18 pixels high", .height = 18},
        {.name = "a cell 18 pixels wide", .width = 18},
        {.name = "a read-only cell",
         .setup =
             [](ComboGrid& g) {
                 g.grid->SetItemState(
                     kFocus.row, kFocus.col,
                     g.grid->GetItemState(kFocus.row, kFocus.col) | grid::StateReadOnly);
             }},
        {.name = "a grid that is not editable",
         .setup = [](ComboGrid& g) { g.grid->SetEditable(false); }},
        {.name = "a cell being edited shows no text under its list",
         .setup = [](ComboGrid& g) { g.Open(); },
         .text = u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        c.setup(g);
        // Cleared after the set-up step, since opening the list there may already have drawn the
        // cell.
        g.Window().ClearRecords();
        // Right and bottom are the last pixels inside. A width of 18 therefore gives a difference
        // of 17, which is not more than the button's 17, so no button appears; a height of 19
        // gives 18 and leaves room.
        const Rect rect{10, 10, 10 + c.width - 1, 10 + c.height - 1};
        const std::unique_ptr<platform::Surface> surface = g.grid->GetWindowSurface();
        EXPECT_TRUE(g.Combo(kFocus).Draw(surface.get(), kFocus.row, kFocus.col, rect, false));

        std::vector<fake::DrawOp> buttons;
        std::vector<fake::DrawOp> texts;
        for (const fake::DrawOp& op : g.Window().Log()) {
            if (op.kind == fake::DrawOp::Kind::DropDown) {
                buttons.push_back(op);
            } else if (op.kind == fake::DrawOp::Kind::Text) {
                texts.push_back(op);
            }
        }
        // One text is drawn in every case. A cell in edit draws an empty one, so the case checks
        // for an empty string and not for a missing operation.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        // The text is hidden only in the drawing; the cell still holds it.
        EXPECT_EQ(g.Combo(kFocus).GetText(), u"Serial");
        ASSERT_EQ(buttons.size(), c.button ? 1u : 0u);
        if (c.button) {
            const int32_t side = g.Metric(platform::SystemMetric::VerticalScrollBarWidth);
            EXPECT_EQ(
                buttons[0].rect,
                (Rect{rect.right - side, rect.top, rect.right,
                      rect.top + g.Metric(platform::SystemMetric::HorizontalScrollBarHeight)}));
            // The text has to end where the button begins, or the two would overlap.
            EXPECT_LE(texts[0].rect.right, buttons[0].rect.left);
        }
    }
}

// However the list ends, the cell shows its text and its button again at
// once: the commit draws it while it is still in edit, text hidden.
TEST(ComboCellTest, AnEndedListsCellIsDrawnAtRestAtOnce) {
    struct Case {
        const char* name;
        std::function<void(ComboGrid&)> end;
        std::u16string text;
    };
    const Case cases[] = {
        {"a pick of another item", [](ComboGrid& g) { g.List().Pick(0); }, u"Servo"},
        {"a pick of the same item", [](ComboGrid& g) { g.List().Pick(1); }, u"Serial"},
        {"Escape", [](ComboGrid& g) { g.List().ReleaseKey(platform::VK_ESCAPE); }, u"Serial"},
        {"the focus moving away", [](ComboGrid& g) { g.host->SetFocus(); }, u"Serial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        g.Open();
        ASSERT_TRUE(g.Combo(kFocus).IsEditing());
        // Cleared after opening, so the log holds only what ending the edit draws.
        g.Window().ClearRecords();
        c.end(g);
        g.Pump();
        ASSERT_FALSE(g.Combo(kFocus).IsEditing());
        const Rect cell = g.CellRect(kFocus);
        // Leaves one pixel beyond the right and bottom edges, so operations that give those edges
        // as exclusive bounds still count as inside the cell.
        const auto inCell = [&cell](const Rect& r) {
            return r.left >= cell.left && r.right <= cell.right + 1 && r.top >= cell.top &&
                   r.bottom <= cell.bottom + 1;
        };
        // Only the last drawing of the cell counts. Each text resets the button flag, so a commit
        // that draws an empty text, followed by a redraw with "Servo" and then the button, ends
        // with "Servo" and true. Were the hidden drawing the last one, the text would be empty;
        // were there none, the optional would hold nothing and the comparison would fail.
        std::optional<std::u16string> lastText;
        bool buttonAfterText = false;
        for (const fake::DrawOp& op : g.Window().Log()) {
            if (op.kind == fake::DrawOp::Kind::Text && inCell(op.rect)) {
                lastText = op.text;
                buttonAfterText = false;
            } else if (op.kind == fake::DrawOp::Kind::DropDown && inCell(op.rect)) {
                buttonAfterText = true;
            }
        }
        EXPECT_EQ(lastText, c.text);
        EXPECT_TRUE(buttonAfterText);
    }
}

// The focused list cell's frame goes round its button as well as its text.
TEST(ComboCellTest, TheFocusFrameOfAListCellTakesInItsButton) {
    ComboGrid g;
    // The frame is expected only because the fixture has put the focus on this cell, so that is
    // checked first.
    ASSERT_TRUE(g.Combo(kFocus).IsFocused());
    g.Window().ClearRecords();
    const Rect rect{10, 10, 10 + kColumnWidth - 1, 10 + kRowHeight - 1};
    const std::unique_ptr<platform::Surface> surface = g.grid->GetWindowSurface();
    ASSERT_TRUE(g.Combo(kFocus).Draw(surface.get(), kFocus.row, kFocus.col, rect, true));
    std::optional<std::size_t> button;
    std::optional<std::size_t> frame;
    const std::vector<fake::DrawOp>& log = g.Window().Log();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].kind == fake::DrawOp::Kind::DropDown) {
            button = i;
        } else if (log[i].kind == fake::DrawOp::Kind::Frame) {
            frame = i;
        }
    }
    ASSERT_TRUE(button && frame);
    // The frame has to come after the button in the log, otherwise the button would be painted
    // over part of it.
    EXPECT_GT(*frame, *button);
    EXPECT_EQ(log[*frame].rect, rect);
}

// A plain cell of the same row, with equal text and margin, serves as the yardstick. The list cell
// must be wider by one vertical scroll bar, and as high as the larger of the plain height and the
// horizontal scroll bar's height.
TEST(ComboCellTest, MeasuringMakesRoomForTheButton) {
    struct Case {
        const char* name;
        std::u16string text;
        uint32_t margin;
    };
    // The two rows take either side of that maximum: without a margin the button decides the
    // height, and with a margin of 7 the text line does.
    const Case cases[] = {
        {"a line lower than the button", u"a", 0},
        {"a line higher than the button", u"Serial", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        grid::CGridCellBase& plain = *g.grid->GetCell(kFocus.row, 1);
        // The cast gives both entries of the braced list the same pointer type, which the loop
        // needs to deduce its element type.
        for (grid::CGridCellBase* cell :
             {static_cast<grid::CGridCellBase*>(&g.Combo(kFocus)), &plain}) {
            cell->SetText(c.text);
            cell->SetMargin(c.margin);
        }
        const std::unique_ptr<platform::Surface> surface = g.grid->GetWindowSurface();
        const platform::Size ordinary = plain.MeasureCell(surface.get());
        EXPECT_EQ(g.Combo(kFocus).MeasureCell(surface.get()),
                  (platform::Size{
                      ordinary.cx + g.Metric(platform::SystemMetric::VerticalScrollBarWidth),
                      std::max(ordinary.cy,
                               g.Metric(platform::SystemMetric::HorizontalScrollBarHeight))}));
    }
}

// --- the button ----------------------------------------------------------------------------

TEST(ComboCellTest, AClickOnTheButtonOfTheOnlySelectedCellOpensItsList) {
    // With a cell 80 wide and a strip of 17, x = 63 is the last column that does not open the list
    // and 64 the first that does. The height is bounded too: y = 20 is already below a cell whose
    // rows are 0 to 19.
    struct Case {
        const char* name;
        std::function<void(ComboGrid&)> setup = SelectOnlyTheFocusCell;
        Point point = {70, 5};  // relative to the cell, 80 x 20 with a 17-pixel button strip
        bool opens = false;
        // The host is asked only after position, selection and read-only state have all allowed
        // the edit. A refusing host is therefore asked, yet no list opens.
        bool hostAsked = false;
    };
    const Case cases[] = {
        {.name = "inside the strip", .opens = true, .hostAsked = true},
        {.name = "the strip's first column", .point = {64, 5}, .opens = true, .hostAsked = true},
        {.name = "just left of the strip", .point = {63, 5}},
        {.name = "on the text", .point = {30, 5}},
        {.name = "below the cell", .point = {70, kRowHeight}},
        {.name = "two cells selected",
         .setup =
             [](ComboGrid& g) {
                 // Rows 2 to 3 of column 2: the clicked cell is selected, but not alone.
                 g.grid->SelectCellRange({2, 2, 3, 2});
             }},
        {.name = "nothing selected", .setup = [](ComboGrid&) {}},
        {.name = "a read-only cell",
         .setup =
             [](ComboGrid& g) {
                 SelectOnlyTheFocusCell(g);
                 g.grid->SetItemState(2, 2, g.grid->GetItemState(2, 2) | grid::StateReadOnly);
             }},
        {.name = "a host that refuses",
         .setup =
             [](ComboGrid& g) {
                 SelectOnlyTheFocusCell(g);
                 g.sink.replies[grid::NotifyBeginEdit] = kRefuse;
             },
         .hostAsked = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid g;
        c.setup(g);
        g.Combo(kFocus).OnClick(c.point);
        EXPECT_EQ(g.sink.Sent(grid::NotifyBeginEdit), c.hostAsked);
        ASSERT_EQ(g.platform.Combos().size(), c.opens ? 1u : 0u);
        EXPECT_EQ(g.Combo(kFocus).IsEditing(), c.opens);
        if (c.opens) {
            EXPECT_EQ(g.List().GetRectInParent().left, g.CellRect(kFocus).left);
            EXPECT_EQ(g.List().GetRectInParent().top, g.CellRect(kFocus).top);
        }
    }
}

// Goes through the grid's own mouse handlers instead of calling the cell, so focus, selection and
// opening are tested together in the order a real click causes them.
TEST(ComboCellTest, AMouseClickOnTheButtonOpensTheListAndElsewhereOnlySelects) {
    ComboGrid g;
    const auto click = [&g](Point point) {
        g.grid->OnLButtonDown(0, point);
        g.grid->OnLButtonUp(0, point);
    };

    // This is a list cell as well, so it is the place of the click, 10 pixels from the left edge,
    // that keeps the list closed.
    const CCellID first{3, 3};
    const Rect firstRect = g.CellRect(first);
    click({firstRect.left + 10, firstRect.top + 5});
    EXPECT_EQ(g.grid->GetFocusedCell(), first);
    EXPECT_TRUE(g.grid->IsCellSelected(first.row, first.col));
    EXPECT_TRUE(g.platform.Combos().empty());

    const CCellID second{3, 2};
    const Rect secondRect = g.CellRect(second);
    // Three pixels from the right edge lies inside the button strip. One click has to move the
    // focus, make this the only selected cell in place of the first, and open the list.
    click({secondRect.right - 3, secondRect.top + 5});
    EXPECT_EQ(g.grid->GetFocusedCell(), second);
    ASSERT_EQ(g.platform.Combos().size(), 1u);
    EXPECT_TRUE(g.Combo(second).IsEditing());
}

}  // namespace
