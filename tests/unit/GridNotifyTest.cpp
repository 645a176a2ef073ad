/*
 * Checks what a grid tells its parent window and what it does with the answer, above all when an
 * edit ends. A recording sink stands in for the parent: it copies each notification, reads the
 * cell's text and state at that moment, and returns a reply chosen by the test. Ending an edit
 * runs from the cell's and grid's acceptance check through the text write and the notification to
 * a possible restore. Tests prepare a cell, set the reply, end the edit, and then compare the
 * record with the cell that is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCell.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace {

using grid::CGridCell;
using grid::CGridCellBase;
using grid::CGridCtrl;

constexpr platform::Rect kParentRect{0, 0, 800, 600};
constexpr platform::Rect kGridRect{10, 10, 410, 310};

// One notification as the parent saw it, with what the grid said at that moment.
struct Received {
    // The id passed to the handler, kept apart from `idFrom`, which comes from the header, so
    // tests can check that both name the same control.
    uint32_t id = 0;
    const platform::Window* from = nullptr;
    uint32_t idFrom = 0;
    int32_t code = 0;
    int32_t row = 0;
    int32_t column = 0;
    std::u16string textThen;
    uint32_t stateThen = 0;
};

// The parent window's handlers: record every notification and answer with `reply`.
class ParentSink : public platform::WindowSink {
  public:
    // Copies the values out and reads the grid before running `during`, so a callback that changes
    // the cell cannot alter what was recorded. `reply` is read last, so a callback could still
    // change the answer.
    intptr_t OnNotify(uint32_t id, const platform::NMHDR& header) override {
        // The grid's record starts with the header, so the rest follows it.
        const auto& record = reinterpret_cast<const platform::GridNotification&>(header);
        Received r;
        r.id = id;
        r.from = header.hwndFrom;
        r.idFrom = header.idFrom;
        r.code = header.code;
        r.row = record.row;
        r.column = record.column;
        // Null in tests that do not need the cell's state; the text and state then keep their
        // defaults. Some cases send coordinates outside the grid, such as (70000, -5), and those
        // reach the getters as well.
        if (grid != nullptr) {
            r.textThen = grid->GetItemText(record.row, record.column);
            r.stateThen = grid->GetItemState(record.row, record.column);
        }
        received.push_back(r);
        if (during) {
            during();
        }
        return reply;
    }

    CGridCtrl* grid = nullptr;
    intptr_t reply = 0;
    std::function<void()> during;
    std::vector<Received> received;
};

// A text cell whose editing state a test can set, as an editor would.
class EditingCell : public CGridCell {
  public:
    // The descriptor holds the name, size, factory and base class through which a grid can make
    // cells from a class pointer alone. Being a local static, it exists once and its address stays
    // valid for the whole run.
    static const platform::CRuntimeClass* RuntimeClass() {
        static const platform::CRuntimeClass descriptor{
            "EditingCell", sizeof(EditingCell),
            [] { return std::unique_ptr<platform::CObject>(new EditingCell); },
            CGridCell::RuntimeClass()};
        return &descriptor;
    }
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }
    // Makes the base class's editing state settable from a test without a real editor; the window
    // may be null.
    void StartEditing(platform::Window* editor) { SetEditState(true, editor); }
};

// A cell that refuses every edited text.
class RefusingCell : public EditingCell {
  public:
    static const platform::CRuntimeClass* RuntimeClass() {
        static const platform::CRuntimeClass descriptor{
            "RefusingCell", sizeof(RefusingCell),
            [] { return std::unique_ptr<platform::CObject>(new RefusingCell); },
            EditingCell::RuntimeClass()};
        return &descriptor;
    }
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }
    bool AcceptEditText(std::u16string_view text) override {
        // Stored as a string of its own, since the view need not outlive the call.
        asked.emplace_back(text);
        return false;
    }
    std::vector<std::u16string> asked;
};

// A grid with a parent window whose sink records, 4 x 4 with one heading row
// and column, every cell an EditingCell.
struct HostedGrid : fake::FakeGridHost<ParentSink> {
    explicit HostedGrid(uint32_t id = grid::kGridWindowId) : GridHost(kParentRect) {
        sink.grid = &grid;
        // Has to come before the layout, so that the cells made there are already EditingCells.
        // Set afterwards, Cell could meet a cell of another type and dereference a null pointer.
        EXPECT_TRUE(grid.SetDefaultCellType(EditingCell::RuntimeClass()));
        fake::LayOutGrid(grid, host.get(), kGridRect, {.rows = 4, .columns = 4}, id);
    }
    // Valid just for cells inside the grid whose type is EditingCell or derived from it. Tests
    // that switch a cell to a plain CGridCell must go through grid.GetCell instead.
    EditingCell& Cell(int32_t row, int32_t column) {
        return *dynamic_cast<EditingCell*>(grid.GetCell(row, column));
    }
    // Puts a text into a cell without marking it modified, and opens its editor.
    void Prepare(int32_t row, int32_t column, const std::u16string& text) {
        Cell(row, column).SetText(text);
        Cell(row, column).StartEditing(host.get());
        ASSERT_TRUE(Cell(row, column).IsEditing());
        ASSERT_FALSE(Cell(row, column).IsModified());
    }
    fake::FakeWindow& GridWindow() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }
    // Looks through the whole drawing log, so callers clear the records first to keep earlier
    // drawing out of the answer.
    bool DrewText(const std::u16string& text) {
        for (const fake::DrawOp& op : GridWindow().Log()) {
            if (op.kind == fake::DrawOp::Kind::Text && op.text == text) {
                return true;
            }
        }
        return false;
    }

    CGridCtrl grid;
};

// --- NotifyParent ------------------------------------------------------------------------

TEST(GridNotify, WithoutAWindowTheReplyIsZero) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    EXPECT_EQ(grid.NotifyParent(1, 1, grid::NotifyClick), 0);
    EXPECT_EQ(grid.NotifyParent(-1, -1, grid::NotifyBeginEdit), 0);
}

TEST(GridNotify, WithoutAParentTheReplyIsZero) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_EQ(grid.GetGridWindow()->GetParent(), nullptr);
    EXPECT_EQ(grid.NotifyParent(1, 1, grid::NotifyEndEdit), 0);
}

// The reply comes back unchanged whatever its sign or size, and the coordinates are passed on even
// when they name no cell. The id 100 is the default control id that HostedGrid uses.
TEST(GridNotify, TheParentReceivesTheRecordAndItsReplyComesBack) {
    HostedGrid hosted;
    struct Case {
        int32_t code;
        int32_t row, column;
        intptr_t reply;
    };
    const Case cases[] = {
        {grid::NotifyClick, 1, 2, 0},        {grid::NotifyDoubleClick, 3, 3, 7},
        {grid::NotifyRightClick, -1, -1, 0}, {grid::NotifySelChanging, 2, 1, -1},
        {grid::NotifySelChanged, 2, 1, 1},   {grid::NotifyBeginEdit, 1, 1, -1},
        {grid::NotifyEndEdit, 3, 2, 123456}, {grid::NotifyEndEdit, 70000, -5, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        hosted.sink.received.clear();
        hosted.sink.reply = c.reply;
        EXPECT_EQ(hosted.grid.NotifyParent(c.row, c.column, c.code), c.reply);
        ASSERT_EQ(hosted.sink.received.size(), 1u);
        const Received& r = hosted.sink.received[0];
        EXPECT_EQ(r.id, 100u);
        EXPECT_EQ(r.from, hosted.grid.GetGridWindow());
        EXPECT_EQ(r.idFrom, 100u);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.column, c.column);
    }
}

TEST(GridNotify, TheRecordCarriesTheGridsOwnControlId) {
    HostedGrid hosted(77);
    hosted.grid.NotifyParent(1, 1, grid::NotifyClick);
    ASSERT_EQ(hosted.sink.received.size(), 1u);
    EXPECT_EQ(hosted.sink.received[0].id, 77u);
    EXPECT_EQ(hosted.sink.received[0].idFrom, 77u);
}

TEST(GridNotify, AParentThatIsNoLongerAWindowGetsNothing) {
    HostedGrid hosted;
    // A reply other than 0 shows the difference between a parent that was not asked and one that
    // answered 0.
    hosted.sink.reply = 5;
    hosted.host->DestroyWindow();
    EXPECT_EQ(hosted.grid.NotifyParent(1, 1, grid::NotifyClick), 0);
    EXPECT_TRUE(hosted.sink.received.empty());
}

TEST(GridNotify, AGridWhoseWindowIsGoneSendsNothing) {
    HostedGrid hosted;
    hosted.sink.reply = 5;
    hosted.grid.GetGridWindow()->DestroyWindow();
    EXPECT_EQ(hosted.grid.NotifyParent(1, 1, grid::NotifyClick), 0);
    EXPECT_TRUE(hosted.sink.received.empty());
}

// --- OnCellEditEnded ---------------------------------------------------------------------------

TEST(GridNotify, EndingAnEditWithTheSameTextSendsNothingAndMarksNothing) {
    HostedGrid hosted;
    hosted.Prepare(2, 2, u"same");
    // Read while the cell is being edited and compared after the edit has ended, so the item state
    // must not change with the editing flag.
    const uint32_t state = hosted.grid.GetItemState(2, 2);
    hosted.GridWindow().ClearRecords();

    hosted.grid.OnCellEditEnded(2, 2, u"same");
    EXPECT_TRUE(hosted.sink.received.empty());
    EXPECT_EQ(hosted.grid.GetItemText(2, 2), u"same");
    EXPECT_EQ(hosted.grid.GetItemState(2, 2), state);
    EXPECT_FALSE(hosted.Cell(2, 2).IsModified());
    EXPECT_FALSE(hosted.Cell(2, 2).IsEditing());  // the editing state is left all the same
    EXPECT_EQ(hosted.Cell(2, 2).GetEditorWindow(), nullptr);

    // A cell already marked modified stays so; the empty text equals the empty text.
    hosted.grid.SetItemText(3, 3, u"");
    hosted.Cell(3, 3).StartEditing(nullptr);
    hosted.grid.OnCellEditEnded(3, 3, u"");
    EXPECT_TRUE(hosted.sink.received.empty());
    EXPECT_TRUE(hosted.Cell(3, 3).IsModified());
    EXPECT_FALSE(hosted.Cell(3, 3).IsEditing());
}

TEST(GridNotify, TextsThatDifferOnlyInCaseOrLengthAreNew) {
    HostedGrid hosted;
    struct Case {
        const char16_t* old;
        const char16_t* text;
    };
    const Case cases[] = {{u"abc", u"ABC"}, {u"abc", u"abc "}, {u"abc", u""}, {u"", u"x"}};
    for (const Case& c : cases) {
        hosted.sink.received.clear();
        // The previous case left the cell marked modified, which Prepare does not allow.
        hosted.grid.GetCell(1, 1)->SetState(0);
        hosted.Prepare(1, 1, c.old);
        hosted.grid.OnCellEditEnded(1, 1, c.text);
        EXPECT_EQ(hosted.sink.received.size(), 1u);
        EXPECT_EQ(hosted.grid.GetItemText(1, 1), c.text);
    }
}

TEST(GridNotify, EndingAnEditWithNewTextCommitsAndAnnouncesIt) {
    HostedGrid hosted;
    hosted.Prepare(2, 3, u"before");
    hosted.GridWindow().ClearRecords();

    hosted.grid.OnCellEditEnded(2, 3, u"after");
    ASSERT_EQ(hosted.sink.received.size(), 1u);
    const Received& r = hosted.sink.received[0];
    EXPECT_EQ(r.code, grid::NotifyEndEdit);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.column, 3);
    // Inside the parent's handler the cell already holds the new text, modified.
    EXPECT_EQ(r.textThen, u"after");
    EXPECT_NE(r.stateThen & grid::StateModified, 0u);

    EXPECT_EQ(hosted.grid.GetItemText(2, 3), u"after");
    EXPECT_TRUE(hosted.Cell(2, 3).IsModified());
    EXPECT_FALSE(hosted.Cell(2, 3).IsEditing());
    EXPECT_TRUE(hosted.DrewText(u"after"));  // redrawn at once
}

// The new text is written before the parent is asked, so the handler sees "rejected", and a
// negative reply then writes the old text back. The redraw has to wait for the reply, or the
// refused text would appear on the screen for a moment.
TEST(GridNotify, ANegativeReplyPutsTheOldTextBack) {
    HostedGrid hosted;
    hosted.Prepare(1, 2, u"keep me");
    hosted.sink.reply = -1;
    hosted.GridWindow().ClearRecords();

    hosted.grid.OnCellEditEnded(1, 2, u"rejected");
    ASSERT_EQ(hosted.sink.received.size(), 1u);
    EXPECT_EQ(hosted.sink.received[0].code, grid::NotifyEndEdit);
    EXPECT_EQ(hosted.sink.received[0].textThen, u"rejected");
    EXPECT_EQ(hosted.grid.GetItemText(1, 2), u"keep me");
    EXPECT_TRUE(hosted.Cell(1, 2).IsModified());  // every text write marks the cell
    EXPECT_FALSE(hosted.Cell(1, 2).IsEditing());
    EXPECT_FALSE(hosted.DrewText(u"rejected"));
}

TEST(GridNotify, RepliesOfZeroAndAboveAccept) {
    for (intptr_t reply : {intptr_t{0}, intptr_t{1}, intptr_t{1000}}) {
        HostedGrid hosted;
        hosted.Prepare(1, 1, u"a");
        hosted.sink.reply = reply;
        hosted.grid.OnCellEditEnded(1, 1, u"b");
        EXPECT_EQ(hosted.grid.GetItemText(1, 1), u"b") << "reply " << reply;
    }
}

TEST(GridNotify, ACellThatRefusesTheTextKeepsTheOldOneAndNothingIsSent) {
    HostedGrid hosted;
    // RefusingCell derives from EditingCell, so Prepare still works on the new cell. The reference
    // below is taken after the type change, which puts another cell object in this place.
    ASSERT_TRUE(hosted.grid.SetCellType(2, 1, RefusingCell::RuntimeClass()));
    auto& cell = dynamic_cast<RefusingCell&>(*hosted.grid.GetCell(2, 1));
    hosted.Prepare(2, 1, u"old");

    hosted.grid.OnCellEditEnded(2, 1, u"new");
    // Checked before the direct calls further down, since those add to the same list.
    EXPECT_EQ(cell.asked, std::vector<std::u16string>{u"new"});
    EXPECT_TRUE(hosted.sink.received.empty());
    EXPECT_EQ(hosted.grid.GetItemText(2, 1), u"old");
    EXPECT_TRUE(cell.IsModified());
    EXPECT_FALSE(cell.IsEditing());

    // The grid asks the cell, and says yes where there is no cell.
    EXPECT_FALSE(hosted.grid.AcceptEditText(2, 1, u"anything"));
    EXPECT_TRUE(hosted.grid.AcceptEditText(2, 2, u"anything"));
    EXPECT_TRUE(hosted.grid.AcceptEditText(9, 9, u"anything"));
    EXPECT_TRUE(hosted.grid.AcceptEditText(-1, 0, u"anything"));
}

// A grid whose own validation refuses one text.
class ValidatingGrid : public CGridCtrl {
  public:
    // The grid's own rule comes first, and a refusal there means that the cell is not asked at
    // all.
    bool AcceptEditText(int32_t row, int32_t column, std::u16string_view text) override {
        return text != u"forbidden" && CGridCtrl::AcceptEditText(row, column, text);
    }
};

// Builds its parent by hand because HostedGrid holds a plain CGridCtrl. The second edit shows that
// a refusal does not stop a later text from being accepted and announced.
TEST(GridNotify, AGridOverrideOfAcceptEditTextIsHonoured) {
    fake::FakePlatform platform;
    ParentSink sink;
    std::unique_ptr<platform::Window> parent =
        platform.CreateChildWindow(sink, nullptr, kParentRect, 0, 1);
    ValidatingGrid grid;
    ASSERT_TRUE(grid.Create(kGridRect, parent.get()));
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    grid.GetCell(1, 1)->SetText(u"fine");
    grid.OnCellEditEnded(1, 1, u"forbidden");
    EXPECT_EQ(grid.GetItemText(1, 1), u"fine");
    EXPECT_TRUE(sink.received.empty());
    grid.OnCellEditEnded(1, 1, u"allowed");
    EXPECT_EQ(grid.GetItemText(1, 1), u"allowed");
    EXPECT_EQ(sink.received.size(), 1u);
}

// NotifyParent answers 0 without a window, and 0 counts as acceptance, so the new text stays and
// is marked modified.
TEST(GridNotify, WithoutAParentEveryEditIsAccepted) {
    fake::FakePlatform platform;
    CGridCtrl grid;  // no window at all: no redraw, no notification
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    grid.GetCell(1, 0)->SetText(u"x");
    grid.OnCellEditEnded(1, 0, u"y");
    EXPECT_EQ(grid.GetItemText(1, 0), u"y");
    EXPECT_TRUE(grid.GetCell(1, 0)->IsModified());
}

// The parent swaps the cell object during the notification, so a cell pointer taken before it no
// longer names the cell in the grid. The old text has to go to whatever cell is at (3, 1) after
// the reply, and the new cell must not be left in the editing state.
TEST(GridNotify, AParentThatReplacesTheCellWhileRefusingGetsTheOldTextInTheNewCell) {
    HostedGrid hosted;
    hosted.Prepare(3, 1, u"original");
    hosted.sink.reply = -1;
    hosted.sink.during = [&hosted] { hosted.grid.SetCellType(3, 1, CGridCell::RuntimeClass()); };
    hosted.grid.OnCellEditEnded(3, 1, u"changed");
    EXPECT_EQ(hosted.grid.GetItemText(3, 1), u"original");
    EXPECT_TRUE(hosted.grid.GetCell(3, 1)->IsModified());
    EXPECT_FALSE(hosted.grid.GetCell(3, 1)->IsEditing());
}

TEST(GridNotify, EndingAnEditOutsideTheGridChangesNothing) {
    HostedGrid hosted;
    hosted.grid.SetItemText(1, 1, u"one");
    const std::string before = fake::DumpCells(hosted.grid, 0, 3, 0, 3);
    // Row 4 and column 4 are each one past the end of a 4 x 4 grid. The calls must neither write
    // into a neighbouring cell nor enlarge the grid, which the full dump and the two counts
    // confirm.
    hosted.grid.OnCellEditEnded(4, 1, u"text");
    hosted.grid.OnCellEditEnded(-1, -1, u"text");
    hosted.grid.OnCellEditEnded(1, 4, u"");
    EXPECT_EQ(fake::DumpCells(hosted.grid, 0, 3, 0, 3), before);
    EXPECT_EQ(hosted.grid.GetRowCount(), 4);
    EXPECT_EQ(hosted.grid.GetColumnCount(), 4);
}

}  // namespace
