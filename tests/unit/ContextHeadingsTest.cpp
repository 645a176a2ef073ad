// The headings of columns 4 to 11 follow the selected row's
// category, type and variant.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "grid/GridNotify.h"
#include "platform/Notifications.h"
#include "platform/VirtualKeys.h"
#include "sheet/ContextHeadings.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

using Headings = std::array<std::u16string, 8>;

// Value-initialised to eight empty strings. It stands for "no context headings at all" in the
// table and in the checks made on the grid.
const Headings kBlank = {};

// One line of the expected heading table. The same cases run twice: against ContextHeadingsFor
// alone, and through SetContextHeadings on a laid-out grid, so a new case is covered at both
// levels.
struct HeadingCase {
    // Becomes the last part of the generated test name, so it has to be unique in the table and
    // hold just letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::u16string category;
    std::u16string type;
    std::u16string variant;
    // Index i is column 4 + i. A shorter list leaves the remaining strings empty, and those are
    // compared too: {u"Type"} demands "Type" in column 4 and blanks in columns 5 to 11.
    Headings headings;  // columns 4 to 11; empty means blank
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failing case
// shows its name instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const HeadingCase& c) {
    return out << c.name;
}

// One or more cases for every row of the heading table; "any" is tried with
// several texts.
const HeadingCase kCases[] = {
    // "Pin I/O"
    {"PinDriveByVar", u"Pin I/O", u"Drive by Var", u"", {u"Pin Function", u"Pin #", u"Var"}},
    {"PinInToVar", u"Pin I/O", u"In to Var", u"Init", {u"Pin Function", u"Pin #", u"Var"}},
    {"PinDriveHigh", u"Pin I/O", u"Drive High", u"", {u"Pin Function", u"Pin #"}},
    {"PinFloat", u"Pin I/O", u"Float", u"x", {u"Pin Function", u"Pin #"}},
    {"PinNoType", u"Pin I/O", u"", u"", {u"Pin Function", u"Pin #"}},
    {"PinWrongCaseType", u"Pin I/O", u"in to var", u"", {u"Pin Function", u"Pin #"}},
    // "Variables", "Constants"
    {"Variables",
     u"Variables",
     u"",
     u"",
     {u"Var1 Name", u"Var1 Value", u"Var2 Name", u"Var2 Value", u"Var3 Name", u"Var3 Value",
      u"Var4 Name", u"Var4 Value"}},
    {"VariablesAnyTypeAndVariant",
     u"Variables",
     u"Wait",
     u"Send",
     {u"Var1 Name", u"Var1 Value", u"Var2 Name", u"Var2 Value", u"Var3 Name", u"Var3 Value",
      u"Var4 Name", u"Var4 Value"}},
    {"Constants",
     u"Constants",
     u"",
     u"",
     {u"Const1 Name", u"Const1 Value", u"Const2 Name", u"Const2 Value", u"Const3 Name",
      u"Const3 Value", u"Const4 Name", u"Const4 Value"}},
    {"ConstantsAnyTypeAndVariant",
     u"Constants",
     u"Repeat",
     u"#",
     {u"Const1 Name", u"Const1 Value", u"Const2 Name", u"Const2 Value", u"Const3 Name",
      u"Const3 Value", u"Const4 Name", u"Const4 Value"}},
    // "Control"
    {"ControlWait", u"Control", u"Wait", u"", {u"Type", u"Units", u"N"}},
    {"ControlWaitAnyVariant", u"Control", u"Wait", u"N Clocks", {u"Type", u"Units", u"N"}},
    {"ControlRepeatCount", u"Control", u"Repeat", u"#", {u"Type", u"Type", u"#"}},
    {"ControlRepeatVarFromAToB",
     u"Control",
     u"Repeat",
     u"Var from A to B",
     {u"Type", u"Type", u"Var", u"A", u"B"}},
    {"ControlRepeatForever", u"Control", u"Repeat", u"forever", {u"Type", u"Type"}},
    {"ControlRepeatNoVariant", u"Control", u"Repeat", u"", {u"Type", u"Type"}},
    {"ControlIfAEqualsB", u"Control", u"If", u"A=B", {u"Type", u"If Type", u"A", u"B"}},
    {"ControlIfANotB", u"Control", u"If", u"A<>B", {u"Type", u"If Type", u"A", u"B"}},
    {"ControlIfTypedVariant", u"Control", u"If", u"whatever", {u"Type", u"If Type", u"A", u"B"}},
    {"ControlIfAlways", u"Control", u"If", u"Always", {u"Type", u"If Type"}},
    {"ControlIfNever", u"Control", u"If", u"Never", {u"Type", u"If Type"}},
    {"ControlIfNoVariant", u"Control", u"If", u"", {u"Type", u"If Type"}},
    {"ControlCall", u"Control", u"Call", u"", {u"Type", u"Label"}},
    {"ControlCallAnyVariant", u"Control", u"Call", u"A=B", {u"Type", u"Label"}},
    {"ControlEndIf", u"Control", u"End If", u"", {u"Type"}},
    {"ControlEndRepeat", u"Control", u"End Repeat", u"", {u"Type"}},
    {"ControlReturn", u"Control", u"Return", u"", {u"Type"}},
    {"ControlNoType", u"Control", u"", u"", {u"Type"}},
    {"ControlWrongCaseType", u"Control", u"repeat", u"#", {u"Type"}},
    // "Math"
    {"Math1Var",
     u"Math",
     u"1 Var Math",
     u"X=a+b",
     {u"Type", u"Equation", u"a", u"X", u"b", u"Max Limit", u"Min Limit"}},
    {"Math2Var",
     u"Math",
     u"2 Var Math",
     u"",
     {u"Type", u"Equation", u"a", u"X", u"b", u"Y", u"Max Limit", u"Min Limit"}},
    {"MathOther", u"Math", u"3 Var Math", u"", {u"Type", u"Equation"}},
    {"MathNoType", u"Math", u"", u"", {u"Type", u"Equation"}},
    // "Objects"
    {"ObjectsServoInit",
     u"Objects",
     u"Servo",
     u"Init",
     {u"Type", u"Function", u"Servo1 Pin#", u"Servo2 Pin#", u"Servo3 Pin#", u"Servo4 Pin#"}},
    {"ObjectsServoSet",
     u"Objects",
     u"Servo",
     u"Set",
     {u"Type", u"Function", u"Delay", u"Servo1 Set", u"Servo2 Set", u"Servo3 Set", u"Servo4 Set"}},
    {"ObjectsSerialInit",
     u"Objects",
     u"Serial",
     u"Init",
     {u"Type", u"Function", u"Baud", u"TX Pin#", u"RX Pin#"}},
    // The table's "TX2 ype" is shown corrected, as decided.
    {"ObjectsSerialSend",
     u"Objects",
     u"Serial",
     u"Send",
     {u"Type", u"Function", u"TX1 Type", u"TX1 Var", u"TX2 Type", u"TX2 Var", u"TX3 Type",
      u"TX3 Var"}},
    {"ObjectsSerialReceive",
     u"Objects",
     u"Serial",
     u"Receive",
     {u"Type", u"Function", u"RX1 Type", u"RX1 Var", u"RX2 Type", u"RX2 Var", u"RX3 Type",
      u"RX3 Var"}},
    {"ObjectsServoNoVariant", u"Objects", u"Servo", u"", {u"Type", u"Function"}},
    {"ObjectsServoSend", u"Objects", u"Servo", u"Send", {u"Type", u"Function"}},
    {"ObjectsSerialSet", u"Objects", u"Serial", u"Set", {u"Type", u"Function"}},
    {"ObjectsOtherType", u"Objects", u"Motor", u"Init", {u"Type", u"Function"}},
    {"ObjectsNoType", u"Objects", u"", u"", {u"Type", u"Function"}},
    // Any other category
    {"NoCategory", u"", u"", u"", kBlank},
    {"NoCategoryWithType", u"", u"Repeat", u"#", kBlank},
    {"HeadingText", u"Category", u"", u"", kBlank},
    {"WrongCaseCategory", u"control", u"Wait", u"", kBlank},
    {"TrailingSpace", u"Math ", u"1 Var Math", u"", kBlank},
    {"UnknownCategory", u"Motors", u"Servo", u"Init", kBlank},
};

// Checks the lookup from three texts to eight headings by itself. It needs no platform, document
// or window, so a failure here points at the table rather than at the grid code.
class ContextHeadingsTable : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(ContextHeadingsTable, HeadingsForCategoryTypeAndVariant) {
    const HeadingCase& c = GetParam();
    const sheet::ContextHeadingTexts headings =
        sheet::ContextHeadingsFor(c.category, c.type, c.variant);
    // The bound comes from the returned headings while c.headings holds eight entries, so the two
    // sizes have to stay in step if columns are added or removed.
    for (std::size_t i = 0; i < headings.size(); ++i) {
        // The conversion gives both sides the same string type. The message turns the index into
        // the sheet's column number, so i = 2 reports column 6.
        EXPECT_EQ(std::u16string(headings[i]), c.headings[i]) << "column " << 4 + i;
    }
}

INSTANTIATE_TEST_SUITE_P(ContextHeadingsByRow, ContextHeadingsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeadingCase>& param) {
                             return std::string(param.param.name);
                         });

// A sheet laid out as a new document shows it.
class ContextHeadingsSheet : public ::testing::Test {
  protected:
    // The order matters: the document is initialised before the view is built on it, the view's
    // window exists before OnInitialUpdate, and the grid is fetched last. A failed ASSERT here
    // makes GoogleTest skip the test body, so tests can use grid without a null check.
    void SetUp() override {
        ASSERT_TRUE(document.OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(document);
        ASSERT_TRUE(view->Create(nullptr, {0, 0, 800, 600}, 1));
        view->OnInitialUpdate();
        grid = view->Grid();
        ASSERT_NE(grid, nullptr);
    }

    // Reads the headings back from the cells of row 0, column 4 at index 0 up to column 11 at
    // index 7, so the result compares directly with a case's expected headings.
    Headings ContextHeadings() const {
        Headings headings;
        for (int32_t column = 4; column <= 11; ++column) {
            headings[static_cast<std::size_t>(column - 4)] = grid->GetItemText(0, column);
        }
        return headings;
    }
    // Puts a text in columns 4 to 11 that no case expects. A heading that should be blank then has
    // to be actively cleared, and a relabel that should not happen shows up as lost junk.
    void FillHeadingsWithJunk() {
        for (int32_t column = 4; column <= 11; ++column) {
            grid->SetItemText(0, column, u"junk");
        }
    }
    // The fixed headings: columns 0 to 3 and 12 of row 0, whole cells.
    std::string FixedHeadings() const {
        // Taken before and after an action and compared as strings, this shows that relabelling
        // leaves the columns around the context headings alone.
        return fake::DumpCells(*grid, 0, 0, 0, 3) + fake::DumpCells(*grid, 0, 0, 12, 12);
    }
    // Writes the three cells that choose the headings straight into the grid, without going
    // through OnCellEditEnded. Tests then call SetContextHeadings or send a notification to have
    // the row described.
    void SetRow(int32_t row, const std::u16string& category, const std::u16string& type,
                const std::u16string& variant) {
        grid->SetItemText(row, 3, category);
        grid->SetItemText(row, 4, type);
        grid->SetItemText(row, 5, variant);
    }
    // Calls the view's hook directly, which lets a test pick any sender, code or row, including
    // combinations the grid would not send itself. The result is the view's answer to the
    // notification.
    intptr_t Notify(const platform::Window* sender, int32_t code, int32_t row, int32_t column = 3) {
        platform::GridNotification notification;
        notification.hdr.hwndFrom = sender;
        // A null sender is a case under test, so the id falls back to 0 instead of being read
        // through the pointer.
        notification.hdr.idFrom = sender != nullptr ? sender->GetId() : 0;
        notification.hdr.code = code;
        notification.row = row;
        notification.column = column;
        // The header passed is the one inside the GridNotification, which is how the view can get
        // from it to the row. The notification is a local, so it is valid just for the duration of
        // this call.
        return view->OnNotify(notification.hdr.idFrom, notification.hdr);
    }

    // Members are destroyed in reverse order: the view goes before the document it was built on,
    // and the platform goes last. Keep this order. The member shares its name with the platform
    // namespace, but lookup before :: ignores variables, so platform::Window still works in the
    // tests.
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;
    // Borrowed from the view in SetUp, never deleted here; it must not be used once the view is
    // gone.
    sheet::CTabulaGrid* grid = nullptr;
};

// Adds the case parameter to the sheet fixture, so each case gets its own freshly laid-out
// document and grid and no headings carry over from the case before.
class ContextHeadingsOnGrid : public ContextHeadingsSheet,
                              public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(ContextHeadingsOnGrid, SetContextHeadingsWritesTheRowsHeadings) {
    const HeadingCase& c = GetParam();
    SetRow(9, c.category, c.type, c.variant);
    // Done after SetRow, so whatever the headings hold at the check was written by
    // SetContextHeadings. For "End If", column 4 must turn from junk to "Type" and columns 5 to 11
    // from junk to blank.
    FillHeadingsWithJunk();
    const std::string fixed = FixedHeadings();

    grid->SetContextHeadings(9);

    EXPECT_EQ(ContextHeadings(), c.headings);
    EXPECT_EQ(FixedHeadings(), fixed);
    for (int32_t column = 4; column <= 11; ++column) {
        // An exact comparison, made for blank headings as well: rewriting the text must neither
        // drop the fixed-cell flags nor add others such as a selection or focus state.
        EXPECT_EQ(grid->GetItemState(0, column),
                  grid::StateFixed | grid::StateFixedRow | grid::StateModified);
    }
}

INSTANTIATE_TEST_SUITE_P(ContextHeadingsByRowOnGrid, ContextHeadingsOnGrid,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeadingCase>& param) {
                             return std::string(param.param.name);
                         });

// Establishes the starting point the other sheet tests rely on: before a row is described, the
// context headings are blank and the fixed ones are in place.
TEST_F(ContextHeadingsSheet, FreshLayoutHasTheFixedHeadingsAndBlankContextHeadings) {
    EXPECT_EQ(grid->GetItemText(0, 0), u"Line#");
    EXPECT_EQ(grid->GetItemText(0, 1), u"En");
    EXPECT_EQ(grid->GetItemText(0, 2), u"Label");
    EXPECT_EQ(grid->GetItemText(0, 3), u"Category");
    EXPECT_EQ(grid->GetItemText(0, 12), u"Comment");
    EXPECT_EQ(ContextHeadings(), kBlank);
}

TEST_F(ContextHeadingsSheet, HeadingRowAndRowsOutsideTheGridBlankTheContextHeadings) {
    // Row 0 reads "Category" in column 3; the others read nothing.
    for (int32_t row : {0, -1, 90, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(row);
        SetRow(5, u"Variables", u"", u"");
        // Shows real headings first, checked by the ASSERT below, so that the blanks expected
        // later in the pass must come from the call under test and not from the previous pass.
        grid->SetContextHeadings(5);
        ASSERT_EQ(ContextHeadings()[0], u"Var1 Name");
        const std::string fixed = FixedHeadings();

        grid->SetContextHeadings(row);

        EXPECT_EQ(ContextHeadings(), kBlank);
        EXPECT_EQ(FixedHeadings(), fixed);
        EXPECT_EQ(grid->GetItemText(0, 3), u"Category");
    }
}

// "Variables" fills all eight columns and "End If" fills one. Writing just the non-empty headings
// would leave "Var1 Value" to "Var4 Value" standing in columns 5 to 11.
TEST_F(ContextHeadingsSheet, MovingToAShorterCaseBlanksWhatThePreviousRowShowed) {
    SetRow(3, u"Variables", u"", u"");
    SetRow(4, u"Control", u"End If", u"");
    grid->SetContextHeadings(3);
    grid->SetContextHeadings(4);
    EXPECT_EQ(ContextHeadings(), (Headings{u"Type"}));
}

// Headings that name another statement's parameters mislead: they follow the
// row they describe whenever its category, type or variant changes, by an
// edit, a paste or a clear. Changes elsewhere leave them alone.
TEST_F(ContextHeadingsSheet, ChangesToTheDescribedStatementRelabelAtOnce) {
    // The headings each pass starts from, for "Control" and "If" with no variant. The last three
    // cases expect them back unchanged.
    const Headings controlIf = {u"Type", u"If Type"};
    // The change runs after the loop has put row 6 back in its starting state; headings is what
    // row 0 must show right after it.
    struct Case {
        const char* name;
        std::function<void()> change;
        Headings headings;
    };
    // Pastes one text into one cell. Moving the focus is not itself expected to relabel: the case
    // that pastes into row 2 still expects row 6's headings, because these tests change the
    // described row through SetContextHeadings alone.
    const auto paste = [this](int32_t row, int32_t column, const char* text) {
        // Appending the character makes the terminator part of the stored clipboard data, since
        // std::string's own terminator is not counted in its length.
        platform.clipboard = std::string(text) + '\0';
        grid->SetFocusedCell(row, column);
        grid->SelectCellRange({row, column, row, column});
        grid->OnEditPaste();
    };
    const Case cases[] = {
        {"another category",
         [this] { grid->OnCellEditEnded(6, 3, u"Math"); },
         {u"Type", u"Equation"}},
        // The same category again clears the type.
        {"the same category", [this] { grid->OnCellEditEnded(6, 3, u"Control"); }, {u"Type"}},
        {"another type",
         [this] { grid->OnCellEditEnded(6, 4, u"Wait"); },
         {u"Type", u"Units", u"N"}},
        {"a variant",
         [this] { grid->OnCellEditEnded(6, 5, u"A<>B"); },
         {u"Type", u"If Type", u"A", u"B"}},
        {"a pasted category",
         [&] { paste(6, 3, "Variables"); },
         {u"Var1 Name", u"Var1 Value", u"Var2 Name", u"Var2 Value", u"Var3 Name", u"Var3 Value",
          u"Var4 Name", u"Var4 Value"}},
        {"a cleared type",
         [this] {
             // Delete is tried on a selection of just the type cell, with the focus on it too. The
             // category stays "Control", so the headings shrink to "Type", as in the ControlNoType
             // case.
             grid->SetFocusedCell(6, 4);
             grid->SelectCellRange({6, 4, 6, 4});
             grid->OnKeyDown(platform::VK_DELETE, 0, 0);
         },
         {u"Type"}},
        {"another row's category", [this] { grid->OnCellEditEnded(2, 3, u"Math"); }, controlIf},
        {"a paste into another row", [&] { paste(2, 5, "A<>B"); }, controlIf},
        {"the row's label", [this] { grid->OnCellEditEnded(6, 2, u"L1"); }, controlIf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Category comes first, because editing it clears the type. The two edits also have to
        // undo the previous pass: after "a variant" leaves "A<>B" in column 5, the ASSERT below
        // would see "A" and "B" in columns 6 and 7 if that variant survived.
        grid->OnCellEditEnded(6, 3, u"Control");
        grid->OnCellEditEnded(6, 4, u"If");
        // Makes row 6 the described row, which is what separates the edits that must relabel from
        // those in row 2 that must not.
        grid->SetContextHeadings(6);
        ASSERT_EQ(ContextHeadings(), controlIf);

        c.change();

        EXPECT_EQ(ContextHeadings(), c.headings);
    }
}

// A category picked on a row whose headings were blank, as after Tab from
// its label, names its parameters without waiting for the focus to move.
TEST_F(ContextHeadingsSheet, APickOnABlankRowRelabelsAndRedrawsTheHeadings) {
    // Describes row 4 while it is still empty, so the later edit changes the row the headings
    // already belong to.
    grid->SetContextHeadings(4);
    ASSERT_EQ(ContextHeadings(), kBlank);
    // The downcast holds because the fixture's platform is the fake one, whose windows are
    // FakeWindow objects.
    auto& window = *static_cast<fake::FakeWindow*>(grid->GetGridWindow());
    // Drops the drawing recorded during layout, so any text found below was drawn by the edit.
    window.ClearRecords();

    grid->OnCellEditEnded(4, 3, u"Math");

    EXPECT_EQ(ContextHeadings(), (Headings{u"Type", u"Equation"}));
    bool drewEquation = false;
    // The log is read straight after the edit with no paint request in between, so the redraw has
    // to happen inside OnCellEditEnded. Changing the cell texts alone would pass the check above
    // but fail this one.
    for (const fake::DrawOp& op : window.Log()) {
        drewEquation =
            drewEquation || (op.kind == fake::DrawOp::Kind::Text && op.text == u"Equation");
    }
    EXPECT_TRUE(drewEquation);
}

TEST_F(ContextHeadingsSheet, SetContextHeadingsRedrawsTheHeadingRowAtOnce) {
    SetRow(8, u"Math", u"2 Var Math", u"");
    auto& window = *static_cast<fake::FakeWindow*>(grid->GetGridWindow());
    window.ClearRecords();

    grid->SetContextHeadings(8);

    bool drewEquation = false;
    // "Line#" is in column 0, whose text does not change. Seeing it drawn shows that the redraw
    // covers the heading row and not just the context columns.
    bool drewLineHeading = false;
    for (const fake::DrawOp& op : window.Log()) {
        drewEquation =
            drewEquation || (op.kind == fake::DrawOp::Kind::Text && op.text == u"Equation");
        drewLineHeading =
            drewLineHeading || (op.kind == fake::DrawOp::Kind::Text && op.text == u"Line#");
    }
    EXPECT_TRUE(drewEquation);
    EXPECT_TRUE(drewLineHeading);
}

// --- through the view's notification hook --------------------------------------------

TEST_F(ContextHeadingsSheet, SelectionChangedFromTheGridRelabels) {
    SetRow(7, u"Pin I/O", u"In to Var", u"");
    const std::string fixed = FixedHeadings();

    EXPECT_EQ(Notify(grid->GetGridWindow(), grid::NotifySelChanged, 7), 0);

    EXPECT_EQ(ContextHeadings(), (Headings{u"Pin Function", u"Pin #", u"Var"}));
    EXPECT_EQ(FixedHeadings(), fixed);
}

// Unlike Notify, which calls the view directly, this takes the route through the parent window, so
// it also covers the link between the grid's window and the view.
TEST_F(ContextHeadingsSheet, SelectionChangedSentByTheGridReachesTheView) {
    SetRow(7, u"Objects", u"Serial", u"Send");
    // The grid's own send: its window's parent is the view's window.
    EXPECT_EQ(grid->NotifyParent(7, 2, grid::NotifySelChanged), 0);
    // Index 4 is column 8 and index 7 is column 11, the last context heading.
    EXPECT_EQ(ContextHeadings()[4], u"TX2 Type");
    EXPECT_EQ(ContextHeadings()[7], u"TX3 Var");
}

TEST_F(ContextHeadingsSheet, SelectionChangedOnTheHeadingRowBlanksTheContextHeadings) {
    // Row 7 is described first so that there are headings to lose when the selection moves to row
    // 0.
    SetRow(7, u"Constants", u"", u"");
    Notify(grid->GetGridWindow(), grid::NotifySelChanged, 7);
    ASSERT_EQ(ContextHeadings()[0], u"Const1 Name");

    EXPECT_EQ(Notify(grid->GetGridWindow(), grid::NotifySelChanged, 0, 4), 0);

    EXPECT_EQ(ContextHeadings(), kBlank);
    EXPECT_EQ(grid->GetItemText(0, 3), u"Category");
}

TEST_F(ContextHeadingsSheet, UsesTheRowOfTheNotificationNotItsColumn) {
    SetRow(7, u"Math", u"", u"");
    SetRow(3, u"Variables", u"", u"");
    // Row 7 and column 3 are chosen to tell the two fields apart: a view that took the column for
    // the row would read row 3 and show "Var1 Name" instead of "Type".
    Notify(grid->GetGridWindow(), grid::NotifySelChanged, 7, 3);
    EXPECT_EQ(ContextHeadings(), (Headings{u"Type", u"Equation"}));
}

TEST_F(ContextHeadingsSheet, OtherGridNotificationsDoNotRelabel) {
    SetRow(7, u"Math", u"1 Var Math", u"");
    // Row 7 would give "Type", "Equation" and so on, so a relabel by any of the codes below would
    // visibly replace the junk.
    FillHeadingsWithJunk();
    const Headings junk = ContextHeadings();
    for (int32_t code : {grid::NotifySelChanging, grid::NotifyClick, grid::NotifyDoubleClick,
                         grid::NotifyRightClick, grid::NotifyBeginEdit, grid::NotifyEndEdit}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Notify(grid->GetGridWindow(), code, 7), 0);
        EXPECT_EQ(ContextHeadings(), junk);
    }
}

TEST_F(ContextHeadingsSheet, SelectionChangedFromAnotherSenderDoesNotRelabel) {
    SetRow(7, u"Math", u"1 Var Math", u"");
    FillHeadingsWithJunk();
    const Headings junk = ContextHeadings();
    // Covers the whole heading row, fixed columns included, for the last check, after several
    // foreign notifications have been sent.
    const std::string headingRow = fake::DumpCells(*grid, 0, 0, 0, 12);

    // Another window of the program: the view's own, a sibling, no window at all.
    fake::FakePlatform& fakePlatform = platform;
    // Takes the base class's default behaviour for its events. It is declared before the sibling
    // window, so it outlives the window that was created with it.
    struct Sink : platform::WindowSink {
    } sink;
    // A child of the view's window, just as the grid's window is, so having the right parent is
    // not enough for a sender to be taken for the grid.
    std::unique_ptr<platform::Window> sibling =
        fakePlatform.CreateChildWindow(sink, view->GetViewWindow(), {0, 0, 10, 10}, 0, 100);
    ASSERT_NE(sibling, nullptr);
    // The casts give the list's elements one common type; without them the braced list has no
    // single type to deduce for the loop.
    for (const platform::Window* sender :
         {static_cast<const platform::Window*>(view->GetViewWindow()),
          static_cast<const platform::Window*>(sibling.get()),
          static_cast<const platform::Window*>(nullptr)}) {
        EXPECT_EQ(Notify(sender, grid::NotifySelChanged, 7), 0);
        EXPECT_EQ(ContextHeadings(), junk);
    }
    // A bare header with the selection-changed code: no row to read, none read.
    platform::NMHDR bare;
    bare.hwndFrom = sibling.get();
    bare.idFrom = 100;
    bare.code = grid::NotifySelChanged;
    // This header is not part of a GridNotification, so reading a row from it would go past the
    // end of the object. The sender therefore has to be checked before the header is treated as
    // the larger struct.
    EXPECT_EQ(view->OnNotify(100, bare), 0);
    EXPECT_EQ(fake::DumpCells(*grid, 0, 0, 0, 12), headingRow);
}

// Covers a view that has a window but no grid. The handler has to cope with Grid() being null when
// a selection change arrives, and still answer 0.
TEST(ContextHeadingsViewWithoutSheet, NotificationsAreAnsweredWithZero) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;  // never initialised: no sheet
    sheet::CTabulaView view(document);
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 100, 100}, 1));
    view.OnInitialUpdate();
    ASSERT_EQ(view.Grid(), nullptr);
    platform::GridNotification notification;
    // With no grid window to name as the sender, the view's own window stands in.
    notification.hdr.hwndFrom = view.GetViewWindow();
    notification.hdr.idFrom = 100;
    notification.hdr.code = grid::NotifySelChanged;
    notification.row = 3;
    EXPECT_EQ(view.OnNotify(100, notification.hdr), 0);
}

}  // namespace
