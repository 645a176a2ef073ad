/*
 * Drives in-place editing of grid cells on a fake platform, from the opening of an editor to the
 * commit of its text. Each test sets up an EditedGrid, opens an editor by a character, a click or
 * a key, ends or disturbs the edit, and compares the cell with what RecordingGrid logged. The
 * character or key that opens an editor takes effect through a posted message, so tests pump the
 * grid's window before they read its outcome. The logs are kept outside the grid and can still be
 * read after a test has destroyed it.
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
#include "grid/model/UndoHistory.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace grid {
// GoogleTest finds this by the namespace of the argument, so it has to stand next to CCellID.
// Without it a failure would show the cell as raw bytes. It is called from templates alone, hence
// the attribute against an unused warning.
[[maybe_unused]] static void PrintTo(const CCellID& cell, std::ostream* out) {
    *out << "(" << cell.row << "," << cell.col << ")";
}
}  // namespace grid

namespace platform {
// In the namespace of Rect for the same reason; prints left, top, right, bottom.
[[maybe_unused]] static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
}  // namespace platform

namespace {

using grid::CCellID;
using grid::CGridCtrl;

// Both counts include the heading, so the data cells are rows 1 to 4 and columns 1 to 3.
constexpr int32_t kRows = 5;
constexpr int32_t kColumns = 4;
// Four columns of 60 and five rows of 20 take 240 by 100 of the 400 by 300 grid. All cells are in
// view, and there is free space to the right for an editor to grow into.
constexpr int32_t kColumnWidth = 60;
constexpr int32_t kRowHeight = 20;
constexpr platform::Rect kGridRect{0, 0, 400, 300};
// Has a data cell on each of its four sides, so a move in any direction finds a cell to edit.
const CCellID kFocus{2, 2};
constexpr char16_t kText[] = u"abc";
// Without the terminating null, which sizeof would count; used as the end of a full selection.
constexpr int32_t kTextLength = 3;
// The host's answer that forbids opening an editor or keeping its text.
constexpr intptr_t kRefuse = -1;

// One call of OnCellEditEnded.
struct Ended {
    int32_t row;
    int32_t column;
    // The text as handed over for the commit. The host may still refuse it, so the cell does not
    // have to hold it afterwards.
    std::u16string text;
    // Makes whole logs comparable, which checks the number and the order of the calls along with
    // their contents.
    friend bool operator==(const Ended&, const Ended&) = default;
    friend void PrintTo(const Ended& e, std::ostream* out) {
        *out << "{" << e.row << "," << e.column << " '" << fake::Utf8(e.text) << "'}";
    }
};

// An end-of-edit record as a derived grid's handler of notifications saw it.
struct Record {
    // Compared and printed as an address and never followed, so the record stays usable after the
    // window is gone.
    const platform::Window* from;
    uint32_t id;
    int32_t code;
    // Tells which fields of the item the sender filled in.
    uint32_t mask;
    int32_t row;
    int32_t column;
    // The key that ended the edit, taken from the record's data field; 0 when no key did.
    intptr_t key;
    std::u16string text;
    friend bool operator==(const Record&, const Record&) = default;
    friend void PrintTo(const Record& r, std::ostream* out) {
        *out << "{from " << r.from << " id " << r.id << " code " << r.code << " mask " << r.mask
             << " (" << r.row << "," << r.column << ") key " << r.key << " '" << fake::Utf8(r.text)
             << "'}";
    }
};

// Records every commit of an edit, the key that ended it and every editor's
// end-of-edit record that reaches the grid; the logs belong to the test, so
// they outlive a grid the test destroys.
class RecordingGrid : public CGridCtrl {
  public:
    // Keeps references, so the three logs must exist before the grid and outlive it.
    RecordingGrid(std::vector<Ended>& ended, std::vector<std::optional<uint32_t>>& endKeys,
                  std::vector<Record>& records)
        : ended_(ended), endKeys_(endKeys), records_(records) {}
    // Logs first and then lets the grid do its work, so an entry is there whatever the grid makes
    // of the text. The log copies the text before it is moved on.
    void OnCellEditEnded(int32_t row, int32_t column, std::u16string text) override {
        ended_.push_back({row, column, text});
        // Asked for during the call, while the grid is dealing with the key of this very edit.
        endKeys_.push_back(GetEditEndKey());
        CGridCtrl::OnCellEditEnded(row, column, std::move(text));
    }
    intptr_t OnNotify(uint32_t id, const platform::NMHDR& header) override {
        // The test for a window protects the cast below. A bare header naming none, such as one
        // test sends, has no item behind it, and reading one would run past its end.
        if (id == grid::kInPlaceEditorId && header.code == grid::NotifyEndEdit &&
            header.hwndFrom != nullptr) {
            // The header received is the first part of a larger record, and the cast gets from it
            // to the item with cell, text and key.
            const auto& record = reinterpret_cast<const platform::DisplayInfoRequest&>(header);
            records_.push_back({header.hwndFrom, header.idFrom, header.code, record.item.mask,
                                record.item.row, record.item.column, record.item.data,
                                record.item.text});
        }
        // Passed on in every case, since the grid commits the edit from this notification.
        return CGridCtrl::OnNotify(id, header);
    }

  private:
    std::vector<Ended>& ended_;
    std::vector<std::optional<uint32_t>>& endKeys_;
    std::vector<Record>& records_;
};

// A hosted 5 x 4 grid with one heading row and column, every data cell
// holding "abc", the focus on (2, 2) and the keyboard focus on the grid.
struct EditedGrid : fake::FakeGridHost<fake::ReplyingSink> {
    EditedGrid() {
        // The logs are members declared ahead of the grid, so they are already built when their
        // references are taken.
        grid = std::make_unique<RecordingGrid>(ended, endKeys, records);
        fake::LayOutGrid(*grid, host.get(), kGridRect,
                         {.rows = kRows,
                          .columns = kColumns,
                          .rowHeight = kRowHeight,
                          .columnWidth = kColumnWidth});
        // From 1 on, leaving the heading row and column without the text.
        for (int32_t row = 1; row < kRows; ++row) {
            for (int32_t column = 1; column < kColumns; ++column) {
                grid->GetCell(row, column)->SetText(kText);
            }
        }
        // The focus cell and the keyboard focus are separate things: the first picks the cell, the
        // second the window that gets the keys.
        grid->SetFocusedCell(kFocus.row, kFocus.col);
        grid->GetGridWindow()->SetFocus();
    }
    // Editors still open go with their window, as their parent's would take them on a desktop.
    ~EditedGrid() {
        // Goes over a copy of the list, since destroying an editor takes it out of the platform's
        // own.
        for (auto* control : std::vector(platform.Edits())) {
            control->DestroyWindow();
        }
    }
    // A copied object's grid would still log to the first one's vectors.
    EditedGrid(const EditedGrid&) = delete;
    EditedGrid& operator=(const EditedGrid&) = delete;

    // The cast holds because the fake platform creates the grid's window. It needs a grid that has
    // a window, so it is no use once either is gone.
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid->GetGridWindow()); }
    // Delivers the posted messages, among them the character an editor was opened with.
    void Pump() { Window().PumpPosted(); }
    // Opens on the focus cell as a keystroke does. After the pump the default character has
    // replaced "abc" with "x".
    void OpenByTyping(uint32_t character = u'x') {
        grid->OnChar(character, 1, 0);
        Pump();
    }
    // Opens with the left button as the cause. It does not pump, because the editor already holds
    // the cell's text.
    void OpenByClick() {
        grid->BeginCellEdit(kFocus.row, kFocus.col, {-1, -1}, platform::VK_LBUTTON);
    }
    // The editor opened last. After a key that moves on to the next cell this is another control,
    // so a reference from before must not be used any more.
    fake::FakeEditControl& Editor() { return *platform.LastEdit(); }
    // `characters` are those the key produces besides its key press: Enter and Tab bring one, the
    // arrows none.
    void Press(uint32_t key, std::vector<uint32_t> characters = {}, bool control = false) {
        platform.modifiers.control = control;
        Editor().PressKey(key, std::move(characters));
        // Reset at once, so that a later key in the same test is not taken as pressed with Ctrl.
        platform.modifiers.control = false;
    }
    platform::Rect CellRect(const CCellID& cell) {
        platform::Rect rect;
        // EXPECT and not ASSERT, as the function returns a value. For a cell without a rectangle
        // the test fails, but goes on.
        EXPECT_TRUE(grid->GetCellRect(cell.row, cell.col, rect));
        return rect;
    }
    std::u16string Text(const CCellID& cell) { return grid->GetItemText(cell.row, cell.col); }
    // The cell has to exist, as the pointer is followed without a check.
    grid::CGridCellBase& Cell(const CCellID& cell) { return *grid->GetCell(cell.row, cell.col); }

    // Members are destroyed in reverse order, so the grid goes before the logs it refers to. Keep
    // it declared after them.
    std::vector<Ended> ended;
    std::vector<std::optional<uint32_t>> endKeys;
    std::vector<Record> records;
    std::unique_ptr<RecordingGrid> grid;
};

// --- opening -------------------------------------------------------------------------------

TEST(EditingTest, AnEditorOpensOverTheCellUnlessTheCellTheGridOrTheHostRefuses) {
    // The defaults describe a refusal that the host hears nothing of, so each row names just what
    // differs.
    struct Case {
        const char* name;
        std::function<void(EditedGrid&)> setup = [](EditedGrid&) {};
        CCellID cell = kFocus;
        bool opens = false;
        // The grid checks its own conditions first. A read-only cell, a locked grid or a cell
        // outside it ends the attempt before the host is asked.
        bool hostAsked = false;
    };
    const Case cases[] = {
        {.name = "an ordinary cell", .opens = true, .hostAsked = true},
        {.name = "a read-only cell",
         .setup =
             [](EditedGrid& g) {
                 // Adds the flag to the state the cell has, which setting it alone would wipe out.
                 g.grid->SetItemState(2, 2, g.grid->GetItemState(2, 2) | grid::StateReadOnly);
             }},
        {.name = "a grid that is not editable",
         .setup = [](EditedGrid& g) { g.grid->SetEditable(false); }},
        {.name = "a host that refuses",
         .setup = [](EditedGrid& g) { g.sink.replies[grid::NotifyBeginEdit] = kRefuse; },
         .hostAsked = true},
        {.name = "a cell below the grid", .cell = {kRows, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGrid g;
        c.setup(g);
        // The point {-1, -1} stands for no mouse position, as the editor is opened with a
        // character.
        g.grid->BeginCellEdit(c.cell.row, c.cell.col, {-1, -1}, u'x');
        g.Pump();
        EXPECT_EQ(g.sink.Sent(grid::NotifyBeginEdit), c.hostAsked);
        if (!c.opens) {
            EXPECT_TRUE(g.platform.Edits().empty());
            // Looks at the focus cell and not at the case's cell, which for row 5 does not exist.
            EXPECT_EQ(g.Text(kFocus), kText);
            EXPECT_FALSE(g.Cell(kFocus).IsEditing());
            continue;
        }
        ASSERT_EQ(g.platform.Edits().size(), 1u);
        EXPECT_EQ(g.Editor().GetRectInParent(), g.CellRect(c.cell));
        // The keyboard focus has moved from the grid to the editor, so the next keys go there.
        EXPECT_EQ(g.platform.focus, &g.Editor());
        EXPECT_TRUE(g.Cell(c.cell).IsEditing());
        EXPECT_EQ(g.Cell(c.cell).GetEditorWindow(), &g.Editor());
        EXPECT_EQ(g.Editor().GetText(), u"x");
        EXPECT_EQ(g.Text(c.cell), kText);  // the cell changes only when the edit ends
    }
}

TEST(EditingTest, TheCharacterThatOpensTheEditorDecidesWhatItTypes) {
    struct Case {
        const char* name;
        uint32_t character;
        std::u16string text;
        // Equal start and end mean a caret with nothing selected, 3 and 3 being the end of "abc".
        // With 0 and 3 the whole text is selected and the next character replaces it.
        int32_t selectionStart;
        int32_t selectionEnd;
    };
    // Key codes and characters arrive in the same argument. VK_DOWN is 0x28, so 0x29, the ')', is
    // the first number after it that is taken as typed text. The Latin-1 and CJK rows show that
    // characters far above that are not cut to a byte.
    const Case cases[] = {
        {"click or F2: caret at the end", platform::VK_LBUTTON, kText, kTextLength, kTextLength},
        {"Enter: caret at the end", platform::VK_RETURN, kText, kTextLength, kTextLength},
        {"Backspace deletes the last character", platform::VK_BACK, u"ab", 2, 2},
        {"Tab selects all", platform::VK_TAB, kText, 0, kTextLength},
        {"space selects all", platform::VK_SPACE, kText, 0, kTextLength},
        {"Page Up selects all", platform::VK_PRIOR, kText, 0, kTextLength},
        {"Home selects all", platform::VK_HOME, kText, 0, kTextLength},
        {"Down selects all", platform::VK_DOWN, kText, 0, kTextLength},
        {"the character after Down replaces", u')', u")", 1, 1},
        {"a letter replaces", u'x', u"x", 1, 1},
        {"a Latin-1 letter replaces", u'\u00e9', u"\u00e9", 1, 1},
        {"a CJK character replaces", u'\u4e2d', u"\u4e2d", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGrid g;
        g.grid->BeginCellEdit(kFocus.row, kFocus.col, {-1, -1}, c.character);
        // Without this the editor would still show the cell's text, since the opening character
        // has not arrived yet.
        g.Pump();
        ASSERT_EQ(g.platform.Edits().size(), 1u);
        EXPECT_EQ(g.Editor().GetText(), c.text);
        EXPECT_EQ(g.Editor().SelectionStart(), c.selectionStart);
        EXPECT_EQ(g.Editor().SelectionEnd(), c.selectionEnd);
    }
}

// Fast typing: keys reach the new editor before the character that opened it.
TEST(EditingTest, KeysTypedBeforeTheOpeningCharacterLandFollowItInOrder) {
    EditedGrid g;
    // Creates the editor at once but leaves the 'l' waiting in the message queue.
    g.grid->OnChar(u'l', 1, 0);
    ASSERT_EQ(g.platform.Edits().size(), 1u);
    // Typed while the 'l' is still on its way. The editor has to put the late character in front
    // of these, or the word would come out as "oopl".
    g.Editor().Type(u"oop");
    g.Pump();
    EXPECT_EQ(g.Editor().GetText(), u"loop");
    // Once the opening character has arrived, further ones are simply appended.
    g.Editor().Type(u"s");
    EXPECT_EQ(g.Editor().GetText(), u"loops");
}

TEST(EditingTest, TextIsKeptExactlyWithTabsLineBreaksAndSurrogatePairs) {
    // One character, but two UTF-16 units, kFace[0] and kFace[1].
    constexpr char16_t kFace[] = u"\U0001F600";
    {
        SCOPED_TRACE("a character outside the basic plane opens the editor");
        EditedGrid g;
        // The platform delivers it as its two halves.
        g.grid->OnChar(kFace[0], 1, 0);
        // The second half still goes to the grid, although the first has opened an editor. It must
        // end up in that editor and not open another or start the text anew.
        g.grid->OnChar(kFace[1], 1, 0);
        g.Pump();
        ASSERT_EQ(g.platform.Edits().size(), 1u);
        EXPECT_EQ(g.Editor().GetText(), kFace);
        g.Press(platform::VK_RETURN, {platform::VK_RETURN});
        EXPECT_EQ(g.Text(kFocus), kFace);
    }
    {
        SCOPED_TRACE("a text with control characters survives an edit");
        // A tab, a line break and a surrogate pair, each of which is easily lost or split when
        // text passes through an edit control.
        const std::u16string text = u"a\tb\r\nc\U0001F600";
        EditedGrid g;
        g.grid->GetCell(kFocus.row, kFocus.col)->SetText(text);
        // F2 opens with the caret at the end, so what is typed next is appended and the old text
        // stays.
        g.grid->OnKeyDown(platform::VK_F2, 1, 0);
        EXPECT_EQ(g.Editor().GetText(), text);
        g.Editor().Type(u"\U0001F601");
        g.Press(platform::VK_RETURN, {platform::VK_RETURN});
        EXPECT_EQ(g.Text(kFocus), text + u"\U0001F601");
    }
}

// --- leaving -------------------------------------------------------------------------------

TEST(EditingTest, KeysLeaveTheEditorAsTheWayItWasOpenedAllows) {
    // By default a key leaves the editor open and the focus in place; rows that leave say so.
    struct Case {
        const char* name;
        // The difference matters because in an editor opened by typing the arrows move on to the
        // next cell, while after a click they move within the text unless Ctrl is held.
        bool typed = false;  // opened by typing, else by a click
        uint32_t key = 0;
        std::vector<uint32_t> characters = {};
        bool control = false;
        bool leaves = false;
        CCellID focus = kFocus;
        bool nextEditor = false;  // an editor opens on the new focus cell
    };
    using platform::VK_RETURN;
    using platform::VK_TAB;
    const CCellID right{2, 3};
    // Page Up and Page Down go to data rows 1 and 4, as the whole grid fits on one page. Home and
    // End stay in the editor in these cases, even with Ctrl. Tab leaves either way and moves
    // right; Enter leaves either way and keeps the focus cell.
    const Case cases[] = {
        {.name = "typed, Right",
         .typed = true,
         .key = platform::VK_RIGHT,
         .leaves = true,
         .focus = right,
         .nextEditor = true},
        {.name = "typed, Left",
         .typed = true,
         .key = platform::VK_LEFT,
         .leaves = true,
         .focus = {2, 1},
         .nextEditor = true},
        {.name = "typed, Up",
         .typed = true,
         .key = platform::VK_UP,
         .leaves = true,
         .focus = {1, 2},
         .nextEditor = true},
        {.name = "typed, Down",
         .typed = true,
         .key = platform::VK_DOWN,
         .leaves = true,
         .focus = {3, 2},
         .nextEditor = true},
        {.name = "typed, Page Up",
         .typed = true,
         .key = platform::VK_PRIOR,
         .leaves = true,
         .focus = {1, 2},
         .nextEditor = true},
        {.name = "typed, Page Down",
         .typed = true,
         .key = platform::VK_NEXT,
         .leaves = true,
         .focus = {kRows - 1, 2},
         .nextEditor = true},
        {.name = "typed, Home", .typed = true, .key = platform::VK_HOME},
        {.name = "typed, Ctrl+End", .typed = true, .key = platform::VK_END, .control = true},
        {.name = "clicked, Right", .key = platform::VK_RIGHT},
        {.name = "clicked, Down", .key = platform::VK_DOWN},
        {.name = "clicked, Ctrl+Right",
         .key = platform::VK_RIGHT,
         .control = true,
         .leaves = true,
         .focus = right,
         .nextEditor = true},
        {.name = "clicked, Ctrl+Home", .key = platform::VK_HOME, .control = true},
        {.name = "clicked, Tab",
         .key = VK_TAB,
         .characters = {VK_TAB},
         .leaves = true,
         .focus = right,
         .nextEditor = true},
        {.name = "typed, Tab",
         .typed = true,
         .key = VK_TAB,
         .characters = {VK_TAB},
         .leaves = true,
         .focus = right,
         .nextEditor = true},
        {.name = "clicked, Enter", .key = VK_RETURN, .characters = {VK_RETURN}, .leaves = true},
        {.name = "typed, Enter",
         .typed = true,
         .key = VK_RETURN,
         .characters = {VK_RETURN},
         .leaves = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGrid g;
        c.typed ? g.OpenByTyping() : g.OpenByClick();
        // Taken before the key, as the editor may be gone afterwards: "x" when typed, "abc" after
        // a click.
        const std::u16string typed = g.Editor().GetText();
        g.Press(c.key, c.characters, c.control);
        EXPECT_EQ(g.grid->GetFocusedCell(), c.focus);
        if (!c.leaves) {
            // A key that stays in the editor must not commit anything either.
            EXPECT_TRUE(g.ended.empty());
            EXPECT_EQ(g.platform.Edits().size(), 1u);
            continue;
        }
        // The commit names the cell that was left, although the focus is on another one by now.
        EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, typed}}));
        EXPECT_EQ(g.Text(kFocus), typed);
        EXPECT_EQ(g.endKeys, (std::vector<std::optional<uint32_t>>{c.key}));
        if (!c.nextEditor) {
            EXPECT_TRUE(g.platform.Edits().empty());
            EXPECT_FALSE(g.Cell(kFocus).IsEditing());
            continue;
        }
        // The next cell's editor opens with its whole text selected.
        ASSERT_EQ(g.platform.Edits().size(), 1u);
        // The new editor gets its opening key as a posted message, and it is this key that selects
        // the text.
        g.Pump();
        EXPECT_EQ(g.Editor().GetRectInParent(), g.CellRect(c.focus));
        EXPECT_EQ(g.Editor().GetText(), kText);
        EXPECT_EQ(g.Editor().SelectionStart(), 0);
        EXPECT_EQ(g.Editor().SelectionEnd(), kTextLength);
        EXPECT_EQ(g.platform.focus, &g.Editor());
        EXPECT_TRUE(g.Cell(c.focus).IsEditing());
    }
}

TEST(EditingTest, EscapePutsTheInitialTextBackAndTheEditEndsWithoutAChange) {
    EditedGrid g;
    g.OpenByTyping();
    g.Editor().Type(u"yz");
    // Makes sure there is something to take back before Escape is pressed.
    ASSERT_EQ(g.Editor().GetText(), u"xyz");
    g.Press(platform::VK_ESCAPE, {platform::VK_ESCAPE});
    // Escape still ends the edit by the usual way and is logged as a commit, but with the text the
    // cell had at the start.
    EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, kText}}));
    EXPECT_EQ(g.endKeys, (std::vector<std::optional<uint32_t>>{platform::VK_ESCAPE}));
    EXPECT_EQ(g.Text(kFocus), kText);
    // The text at the end equals the cell's, so there is no change to ask the host about or to
    // mark the cell for.
    EXPECT_FALSE(g.sink.Sent(grid::NotifyEndEdit));
    EXPECT_FALSE(g.Cell(kFocus).IsModified());
    EXPECT_TRUE(g.platform.Edits().empty());
}

TEST(EditingTest, TheEndCommitsTheTextUnlessTheHostRefusesIt) {
    struct Case {
        const char* name;
        bool typed = false;
        intptr_t reply = 0;
        std::u16string text = {};
        // Whether the host is told of the end. It is asked just when the text differs from the
        // cell's.
        bool announced = false;
        // Not the same as the text being kept: a new text that the host refuses is taken back, yet
        // the cell stays marked as modified.
        bool modified = false;
        // Only an edit that changed the text can be undone.
        bool undoable = false;
    };
    const Case cases[] = {
        {.name = "the text it had", .text = kText},
        {.name = "a new text",
         .typed = true,
         .text = u"x",
         .announced = true,
         .modified = true,
         .undoable = true},
        {.name = "a new text the host refuses",
         .typed = true,
         .reply = kRefuse,
         .text = kText,
         .announced = true,
         .modified = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the grid, which keeps a pointer to it, so that it is destroyed after the
        // grid.
        grid::UndoHistory history;
        EditedGrid g;
        g.grid->SetUndoHistory(&history);
        g.sink.replies[grid::NotifyEndEdit] = c.reply;
        c.typed ? g.OpenByTyping() : g.OpenByClick();
        g.Press(platform::VK_RETURN, {platform::VK_RETURN});
        // The end is reported once in each case, whether the text is unchanged, kept or refused.
        EXPECT_EQ(g.ended.size(), 1u);
        EXPECT_EQ(g.Text(kFocus), c.text);
        EXPECT_EQ(g.sink.Sent(grid::NotifyEndEdit), c.announced);
        EXPECT_EQ(g.Cell(kFocus).IsModified(), c.modified);
        EXPECT_FALSE(g.Cell(kFocus).IsEditing());
        EXPECT_EQ(g.grid->CanUndo(), c.undoable);
    }
}

TEST(EditingTest, AnEditEndsExactlyOnceHoweverOftenItIsAskedTo) {
    struct Case {
        const char* name;
        std::function<void(EditedGrid&)> end;
        uint32_t key;
    };
    // An end that no key caused is logged with key 0.
    const Case cases[] = {
        {"closed by the grid", [](EditedGrid& g) { g.grid->CloseActiveEditor(); }, 0},
        {"the focus moves away", [](EditedGrid& g) { g.host->SetFocus(); }, 0},
        {"Enter", [](EditedGrid& g) { g.Press(platform::VK_RETURN, {platform::VK_RETURN}); },
         platform::VK_RETURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGrid g;
        g.OpenByTyping();
        c.end(g);
        // Asks for the end twice more, through the grid and through the focus. The logs below must
        // still hold the single entry of the first end.
        g.grid->CloseActiveEditor();
        g.host->SetFocus();
        g.Pump();
        EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, u"x"}}));
        EXPECT_EQ(g.endKeys, (std::vector<std::optional<uint32_t>>{c.key}));
        EXPECT_TRUE(g.platform.Edits().empty());
    }
}

// --- the end-of-edit record ---------------------------------------------------------------

// The end-of-edit record an editor's window sends the grid, as the grid's own
// editors send it.
platform::DisplayInfoRequest EndRecord(const platform::Window& from, const CCellID& cell,
                                       std::u16string text, uint32_t key) {
    platform::DisplayInfoRequest record;
    // The record just points at the window, which must therefore outlive it.
    record.hdr.hwndFrom = &from;
    record.hdr.idFrom = from.GetId();
    record.hdr.code = grid::NotifyEndEdit;
    record.item.row = cell.row;
    record.item.column = cell.col;
    // Declares the text and the data as filled in; the data field carries the key.
    record.item.mask = platform::kCellItemText | platform::kCellItemData;
    record.item.text = std::move(text);
    record.item.data = static_cast<intptr_t>(key);
    return record;
}

// The built-in editor and list tell the grid of their end with the
// notification record, which a derived grid's handler sees.
TEST(EditingTest, EveryEditorsEndReachesTheGridAsItsEndOfEditRecord) {
    // `list` picks the editor: a combo cell's list or the plain text editor.
    struct Case {
        const char* name;
        bool list;
        std::function<void(EditedGrid&)> end;
        std::u16string text;
        uint32_t key;
    };
    const Case cases[] = {
        {"the text editor, by Enter", false,
         [](EditedGrid& g) { g.Press(platform::VK_RETURN, {platform::VK_RETURN}); }, u"x",
         platform::VK_RETURN},
        {"the text editor, by the focus moving", false, [](EditedGrid& g) { g.host->SetFocus(); },
         u"x", 0},
        {"the list, by a pick", true, [](EditedGrid& g) { g.platform.LastCombo()->Pick(1); },
         u"Serial", platform::VK_RETURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGrid g;
        const platform::Window* editor = nullptr;
        if (c.list) {
            // The cell's type has to be changed before the edit, as the cell decides which editor
            // it opens.
            ASSERT_TRUE(
                g.grid->SetCellType(kFocus.row, kFocus.col, grid::CGridCellCombo::RuntimeClass()));
            // Looks the cell up after the change of type. The cast to a reference throws if the
            // cell did not become a combo, so the test cannot go on with the wrong kind.
            dynamic_cast<grid::CGridCellCombo&>(g.Cell(kFocus))
                .SetChoiceList({u"Servo", u"Serial"});
            g.OpenByClick();
            ASSERT_NE(g.platform.LastCombo(), nullptr);
            // Remembered now, because the window may be destroyed when the edit ends. Afterwards
            // its address is just compared.
            editor = g.platform.LastCombo();
        } else {
            g.OpenByTyping();
            editor = &g.Editor();
        }
        c.end(g);
        g.Pump();
        // The whole log is compared, so a second record for the same end would fail as well.
        EXPECT_EQ(
            g.records,
            (std::vector<Record>{{editor, grid::kInPlaceEditorId, grid::NotifyEndEdit,
                                  platform::kCellItemText | platform::kCellItemData, kFocus.row,
                                  kFocus.col, static_cast<intptr_t>(c.key), c.text}}));
        EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, c.text}}));
        EXPECT_FALSE(g.Cell(kFocus).IsEditing());
    }
}

// A record sent to the grid by hand ends the edit as the editor's own end
// would: from the open editor's window, or from an editor a host laid over a
// cell as a child of the grid with the editors' identifier.
TEST(EditingTest, AnEndOfEditRecordSentToTheGridCommitsItAndFollowsItsKey) {
    // `focus` and `nextEditor` describe what the key in the record leads to: 0 stays on the cell,
    // Tab moves from (2, 2) to (2, 3) and opens an editor there.
    struct Case {
        const char* name;
        bool hostsEditor;
        uint32_t key;
        CCellID focus;
        bool nextEditor;
    };
    const Case cases[] = {
        {"from the open editor", false, 0, kFocus, false},
        {"from a host's editor", true, 0, kFocus, false},
        {"from a host's editor, ended by Tab",
         true,
         platform::VK_TAB,
         {kFocus.row, kFocus.col + 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGrid g;
        // Declared before the window that reports to it, so it is destroyed after it.
        platform::WindowSink editorSink;
        std::unique_ptr<platform::Window> hostEditor;
        const platform::Window* from = nullptr;
        if (c.hostsEditor) {
            // A child of the grid's window with the editors' identifier: these two properties are
            // what lets its record count.
            hostEditor = g.platform.CreateChildWindow(editorSink, g.grid->GetGridWindow(),
                                                      g.CellRect(kFocus), platform::WS_CHILD,
                                                      grid::kInPlaceEditorId);
            from = hostEditor.get();
        } else {
            g.OpenByTyping();
            from = &g.Editor();
        }
        // Kept in a variable of its own, since the grid gets a reference to the header and reads
        // the rest of the record behind it. A copy of the header alone would not do.
        const platform::DisplayInfoRequest record = EndRecord(*from, kFocus, u"new", c.key);
        EXPECT_EQ(g.grid->OnNotify(grid::kInPlaceEditorId, record.hdr), 0);
        g.Pump();
        EXPECT_EQ(g.ended, (std::vector<Ended>{{kFocus.row, kFocus.col, u"new"}}));
        // Key 0 is logged as a value of 0 and not as an empty optional.
        EXPECT_EQ(g.endKeys, (std::vector<std::optional<uint32_t>>{c.key}));
        EXPECT_EQ(g.Text(kFocus), u"new");
        EXPECT_TRUE(g.Cell(kFocus).IsModified());
        EXPECT_TRUE(g.sink.Sent(grid::NotifyEndEdit));
        EXPECT_FALSE(g.Cell(kFocus).IsEditing());
        EXPECT_EQ(g.grid->GetFocusedCell(), c.focus);
        EXPECT_EQ(g.Cell(c.focus).IsEditing(), c.nextEditor);
    }
}

// Only a child of the grid with the editors' identifier speaks for an
// editor: a header that names no window, or another window, commits nothing.
TEST(EditingTest, ANotificationClaimingAnEditorsEndFromElsewhereCommitsNothing) {
    EditedGrid g;
    g.OpenByTyping();
    // A header by itself, with no window named and no item behind it.
    platform::NMHDR bare;
    bare.idFrom = grid::kInPlaceEditorId;
    bare.code = grid::NotifyEndEdit;
    g.grid->OnNotify(grid::kInPlaceEditorId, bare);
    // A complete record with a valid cell and text. Its one flaw is the sender: the host is the
    // grid's parent and not its child.
    const platform::DisplayInfoRequest fromHost =
        EndRecord(*g.host, kFocus, u"new", platform::VK_RETURN);
    g.grid->OnNotify(grid::kInPlaceEditorId, fromHost.hdr);
    EXPECT_TRUE(g.ended.empty());
    EXPECT_EQ(g.Text(kFocus), kText);
    // The real editor must stay open, not just the text unchanged.
    EXPECT_TRUE(g.Cell(kFocus).IsEditing());
}

TEST(EditingTest, TheEditorGrowsToTheRightUpToTheGridsEdgeAndNeverShrinks) {
    EditedGrid g;
    // The last column, so the editor grows into the empty part of the grid's window.
    const CCellID last{2, kColumns - 1};
    g.grid->SetFocusedCell(last.row, last.col);
    // Starts empty, so the length of the text is the number of characters typed.
    g.grid->GetCell(last.row, last.col)->SetText(u"");
    g.grid->BeginCellEdit(last.row, last.col, {-1, -1}, platform::VK_LBUTTON);
    const platform::Rect cell = g.CellRect(last);
    const int32_t clientRight = g.Window().GetClientRect().right;
    const int32_t charWidth = g.platform.metrics.charWidth;
    // The text is measured with two spaces after it.
    const auto grown = [&](int32_t length) { return cell.left + (length + 2) * charWidth; };

    struct Step {
        const char* name;
        std::u16string typed;
        int32_t right;
    };
    // The steps add up in one editor, to 6, 7, 10 and 50 characters. Six measure as eight with the
    // slack and still fit the cell's 60 pixels; seven measure as nine and do not.
    const Step steps[] = {
        {"text and slack still fit", u"123456", cell.right},
        {"one more character widens it", u"7", grown(7)},
        {"and again", u"890", grown(10)},
        {"up to the grid's edge", std::u16string(40, u'w'), clientRight},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        g.Editor().Type(step.typed);
        g.Pump();
        EXPECT_EQ(g.Editor().GetRectInParent().right, step.right);
        // The left edge stays on the cell; growth goes to the right alone.
        EXPECT_EQ(g.Editor().GetRectInParent().left, cell.left);
    }
    // Deletes down to one character, which with its slack would fit the cell again. The editor
    // must keep its full width all the same.
    while (g.Editor().GetText().size() > 1) {
        g.Editor().SendChar(platform::VK_BACK);
    }
    g.Pump();
    EXPECT_EQ(g.Editor().GetRectInParent().right, clientRight);
}

// --- editors that outlive what they edit -------------------------------------------------

TEST(EditingTest, AnEditorWhoseCellOrGridWentAwayClosesWithoutTouchingIt) {
    {
        SCOPED_TRACE("the cell's row is removed");
        EditedGrid g;
        const CCellID bottom{kRows - 1, 2};
        g.grid->SetFocusedCell(bottom.row, bottom.col);
        g.OpenByTyping();
        // Takes away row 4, the one being edited, while its editor is open.
        ASSERT_TRUE(g.grid->SetRowCount(kRows - 1));
        g.Press(platform::VK_RETURN, {platform::VK_RETURN});
        // The end is still reported with the old position. The grid has to notice for itself that
        // no such cell is left and store the text nowhere.
        EXPECT_EQ(g.ended, (std::vector<Ended>{{bottom.row, bottom.col, u"x"}}));
        EXPECT_EQ(g.grid->GetRowCount(), kRows - 1);
        EXPECT_TRUE(g.platform.Edits().empty());
    }
    {
        SCOPED_TRACE("the grid's window is destroyed");
        EditedGrid g;
        g.OpenByTyping();
        // The window goes but the grid object stays, with its cells. The editor must then close
        // without a commit, and the cell must not be left marked as being edited.
        g.grid->GetGridWindow()->DestroyWindow();
        g.Press(platform::VK_RETURN, {platform::VK_RETURN});
        EXPECT_TRUE(g.ended.empty());
        EXPECT_TRUE(g.platform.Edits().empty());
        EXPECT_FALSE(g.grid->GetCell(kFocus.row, kFocus.col)->IsEditing());
    }
    {
        SCOPED_TRACE("the grid is destroyed before the first character arrives");
        EditedGrid g;
        // Not pumped, so the character is still waiting when the grid is destroyed.
        g.grid->OnChar(u'x', 1, 0);
        g.grid.reset();
        ASSERT_EQ(g.platform.Edits().size(), 1u);
        // The 'x' was lost with the grid's window, so the editor still shows the text it was
        // opened with.
        EXPECT_EQ(g.Editor().GetText(), kText);
        // The editor has nobody left to report to. It must close without calling into the
        // destroyed grid, and the empty log, which outlives the grid, confirms that no commit
        // came.
        g.Press(platform::VK_RETURN, {platform::VK_RETURN});
        EXPECT_TRUE(g.ended.empty());
        EXPECT_TRUE(g.platform.Edits().empty());
    }
}

}  // namespace
