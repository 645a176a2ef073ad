// The row rules that CTabulaGrid::OnCellEditEnded applies after an
// edit of the category (column 3) or the type (column 4) of a statement row.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/Color.h"
#include "platform/TextConversion.h"
#include "platform/VirtualKeys.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakeControls.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

using grid::CGridCell;
using grid::CGridCellCheck;
using grid::CGridCellCombo;
using Options = std::vector<std::u16string>;

// An ordinary statement row with neighbours on both sides to compare. The expected dumps below
// spell out its number as "7:", so they change with it.
constexpr int32_t kRow = 7;

// Option lists are compared in order, and one test picks a category by position: index 2 must stay
// Math, a category that brings a type list.
const Options kCategories = {u"Constants", u"Variables", u"Math",
                             u"Pin I/O",   u"Objects",   u"Control"};
const Options kMathTypes = {u"1 Var Math", u"2 Var Math"};
const Options kPinTypes = {u"Drive High", u"Drive Low", u"Float", u"Drive by Var", u"In to Var"};
const Options kObjectTypes = {u"Servo", u"Serial"};
const Options kControlTypes = {u"Wait",       u"If",   u"End If", u"Repeat",
                               u"End Repeat", u"Call", u"Return"};

// A COLORREF holds blue, green and red from the high byte down, so kPinColour 0x00FFDFBF has blue
// FF, green DF and red BF, a light blue. The dumps print the same digits in the same order.
constexpr platform::COLORREF kConstantsColour = 0x00C0F8FF;
constexpr platform::COLORREF kVariablesColour = 0x00BFDFFF;
constexpr platform::COLORREF kMathColour = 0x00FDF3A7;
constexpr platform::COLORREF kPinColour = 0x00FFDFBF;
constexpr platform::COLORREF kObjectsColour = 0x00BFBFFF;
constexpr platform::COLORREF kControlColour = 0x00FFF8BF;
// What the rules write for an empty or unrecognised category. A row that no category edit has
// reached is compared with platform::kDefaultColor instead.
constexpr platform::COLORREF kWhite = 0x00FFFFFF;

// Exactly this class, not merely derived from it (a list cell is a CGridCell too).
bool IsExactly(const grid::CGridCellBase* cell, const platform::CRuntimeClass* cls) {
    // A null cell gives false, so the result of GetCell can be passed in without a check.
    return cell != nullptr && cell->GetRuntimeClass() == cls;
}

// A sheet laid out as a new document shows it: FakePlatform, new document,
// view window, first update.
class RowRulesSheet : public ::testing::Test {
  protected:
    // The order matters: the view is built on a document that is already laid out, and the grid is
    // fetched only after the window exists and the first update has run. The 13 columns checked at
    // the end are what the literal column 12 relies on throughout.
    void SetUp() override {
        ASSERT_TRUE(document.OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(document);
        ASSERT_TRUE(view->Create(nullptr, {0, 0, 1200, 600}, 1));
        view->OnInitialUpdate();
        grid = view->Grid();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetColumnCount(), 13);
    }

    fake::FakeWindow& GridWindow() const {
        return *static_cast<fake::FakeWindow*>(grid->GetGridWindow());
    }

    // A dumped cell reads like [Call|80|FFF8BF|L]: text, state bits in hex, back colour, then L
    // for a list or T for a plain cell. Options are not part of it, so tests that care about them
    // ask GetChoiceList as well.
    std::string Row(int32_t row) const { return fake::DumpCells(*grid, row, row, 0, 12); }
    std::string Cells(int32_t row, int32_t first, int32_t last) const {
        return fake::DumpCells(*grid, row, row, first, last);
    }

    // Gives the row a label, an unchecked enable mark and a comment, so that a
    // rule that cleared them would show.
    void FillUserCells(int32_t row) {
        // These are plain text writes that do not go through OnCellEditEnded, so filling the cells
        // starts no row rule.
        grid->SetItemText(row, 2, u"loop1");
        grid->SetItemText(row, 12, u"my comment");
        auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, 1));
        // A failed ASSERT in a helper leaves only the helper, not the test that called it; the
        // calling test then goes on with the row half filled.
        ASSERT_NE(check, nullptr);
        check->SetCheck(false);
    }

    void ExpectUserCellsKept(int32_t row) {
        EXPECT_EQ(grid->GetItemText(row, 2), u"loop1");
        EXPECT_EQ(grid->GetItemText(row, 12), u"my comment");
        // The text alone would not show a cell swapped for another class holding the same words,
        // so the class is compared as well.
        EXPECT_TRUE(IsExactly(grid->GetCell(row, 2), CGridCell::RuntimeClass()));
        EXPECT_TRUE(IsExactly(grid->GetCell(row, 12), CGridCell::RuntimeClass()));
        auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, 1));
        ASSERT_NE(check, nullptr);
        EXPECT_FALSE(check->GetCheck());
        EXPECT_EQ(grid->GetItemText(row, 1), u"");
    }

    void ExpectLineNumberCellUntouched(int32_t row) {
        const grid::CGridCellBase* cell = grid->GetCell(row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetText(), platform::ToDecimal(row));
        EXPECT_EQ(cell->GetBackColor(), platform::kDefaultColor);
        // The state is compared whole rather than bit by bit, so an extra bit, such as a focus
        // mark, fails as well as a lost one.
        EXPECT_EQ(cell->GetState(),
                  grid::StateFixed | grid::StateFixedColumn | grid::StateModified);
        ASSERT_NE(cell->GetFont(), nullptr);
        EXPECT_EQ(cell->GetFont()->lfWeight, 800);
    }

    // A row that a previous category and type laid out, with a variant and
    // parameters typed in: everything the next category edit must clear.
    void ConfigureAsControlRepeat(int32_t row) {
        // The edits run from left to right because each one clears what lies to its right: the
        // category empties columns 4 to 11, the type columns 5 to 11. The parameters come last or
        // they would be wiped.
        grid->OnCellEditEnded(row, 3, u"Control");
        grid->OnCellEditEnded(row, 4, u"Repeat");
        grid->OnCellEditEnded(row, 5, u"Var from A to B");
        for (int32_t column = 6; column <= 11; ++column) {
            grid->SetItemText(row, column, u"p" + platform::ToDecimal(column));
        }
        // Confirms that the row really holds lists and text. Without this, a later check that
        // cells were cleared could pass on a row that was empty all along.
        ASSERT_TRUE(IsExactly(grid->GetCell(row, 4), CGridCellCombo::RuntimeClass()));
        ASSERT_TRUE(IsExactly(grid->GetCell(row, 5), CGridCellCombo::RuntimeClass()));
        ASSERT_EQ(grid->GetItemText(row, 5), u"Var from A to B");
        ASSERT_EQ(grid->GetItemText(row, 11), u"p11");
    }

    // Declared first so that it is destroyed last, after the view and its windows. The document
    // likewise outlives the view that was built on it, and grid is only borrowed from the view.
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;
    sheet::CTabulaGrid* grid = nullptr;
};

// --- category rules -------------------------------------------------------------

struct CategoryCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // only; so the Pin I/O case is called PinIO.
    const char* name;
    std::u16string text;
    platform::COLORREF colour;
    bool typeList;        // column 4 becomes a CGridCellCombo
    Options types;        // its options, in order
    bool seedsVariables;  // "0" in columns 6 and 9
};

// GoogleTest uses this to print the parameter of a failing case; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const CategoryCase& c) {
    return out << c.name;
}

class RowRulesCategory : public RowRulesSheet,
                         public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(RowRulesCategory, LaysTheRowOutAgainForItsCategory) {
    const CategoryCase& c = GetParam();
    FillUserCells(kRow);
    // Starts from a row with two lists and filled parameters, so each cell that the category edit
    // must reset has something to lose.
    ConfigureAsControlRepeat(kRow);
    // Taken after the preparation and just before the edit under test, so a difference later can
    // only come from that edit.
    const std::string above = Row(kRow - 1);
    const std::string below = Row(kRow + 1);
    const std::string headings = Row(0);

    grid->OnCellEditEnded(kRow, 3, c.text);
    SCOPED_TRACE("row after the edit:\n" + Row(kRow));

    // The category cell keeps its text and stays the category list.
    EXPECT_EQ(grid->GetItemText(kRow, 3), c.text);
    auto* category = dynamic_cast<CGridCellCombo*>(grid->GetCell(kRow, 3));
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(IsExactly(category, CGridCellCombo::RuntimeClass()));
    EXPECT_EQ(category->GetChoiceList(), kCategories);
    EXPECT_EQ(category->GetListStyle(), 3u);

    // Columns 1 to 12 take the category's colour; column 0 keeps the fixed look.
    for (int32_t column = 1; column <= 12; ++column) {
        // This includes columns 2 and 12, whose contents the edit must keep: they take the new
        // colour without being replaced.
        EXPECT_EQ(grid->GetCell(kRow, column)->GetBackColor(), c.colour) << "column " << column;
    }
    ExpectLineNumberCellUntouched(kRow);

    // Column 4: the category's type list, or a plain cell; empty either way.
    const grid::CGridCellBase* type = grid->GetCell(kRow, 4);
    if (c.typeList) {
        ASSERT_TRUE(IsExactly(type, CGridCellCombo::RuntimeClass()));
        EXPECT_EQ(static_cast<const CGridCellCombo*>(type)->GetChoiceList(), c.types);
        EXPECT_EQ(static_cast<const CGridCellCombo*>(type)->GetListStyle(), 3u);
    } else {
        EXPECT_TRUE(IsExactly(type, CGridCell::RuntimeClass()));
    }
    EXPECT_EQ(grid->GetItemText(kRow, 4), u"");

    // Columns 5 to 11 are reset to empty plain cells, but for the "0" that a
    // Variables row starts with in columns 6 and 9.
    for (int32_t column = 5; column <= 11; ++column) {
        EXPECT_TRUE(IsExactly(grid->GetCell(kRow, column), CGridCell::RuntimeClass()))
            << "column " << column;
        // For Variables this is true at columns 6 and 9 only, so columns 5, 7, 8, 10 and 11 are
        // still required to be empty.
        const bool seeded = c.seedsVariables && (column == 6 || column == 9);
        EXPECT_EQ(grid->GetItemText(kRow, column), seeded ? u"0" : u"") << "column " << column;
    }
    // The reset cells are marked modified; they are neither fixed nor selected.
    for (int32_t column = 4; column <= 11; ++column) {
        // Equality, not a bit test: a reset cell that still carried the focus or selection of the
        // cell it replaced would fail.
        EXPECT_EQ(grid->GetItemState(kRow, column), grid::StateModified) << "column " << column;
    }

    // Label, enable mark and comment survive.
    ExpectUserCellsKept(kRow);

    // Nothing else in the sheet changes; the headings are not relabelled.
    EXPECT_EQ(Row(kRow - 1), above);
    EXPECT_EQ(Row(kRow + 1), below);
    EXPECT_EQ(Row(0), headings);
}

// WrongCase shows that the text is matched exactly: "control" gives a white row with a plain type
// cell, the same result as the unknown "Motors" and the empty text.
INSTANTIATE_TEST_SUITE_P(
    RowRulesByCategory, RowRulesCategory,
    ::testing::Values(
        CategoryCase{"Constants", u"Constants", kConstantsColour, false, {}, false},
        CategoryCase{"Variables", u"Variables", kVariablesColour, false, {}, true},
        CategoryCase{"Math", u"Math", kMathColour, true, kMathTypes, false},
        CategoryCase{"PinIO", u"Pin I/O", kPinColour, true, kPinTypes, false},
        CategoryCase{"Objects", u"Objects", kObjectsColour, true, kObjectTypes, false},
        // The row already is a Control row: picking it again starts it afresh.
        CategoryCase{"ControlAgain", u"Control", kControlColour, true, kControlTypes, false},
        CategoryCase{"UnknownText", u"Motors", kWhite, false, {}, false},
        CategoryCase{"WrongCase", u"control", kWhite, false, {}, false},
        CategoryCase{"EmptyText", u"", kWhite, false, {}, false}),
    [](const ::testing::TestParamInfo<CategoryCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(RowRulesSheet, PinIoInAWhiteRowColoursColumnsOneToTwelveLightBlue) {
    // Pins down the starting colour, so that the loop below proves a change and not a colour that
    // was there before.
    ASSERT_EQ(grid->GetCell(kRow, 5)->GetBackColor(), platform::kDefaultColor);
    grid->OnCellEditEnded(kRow, 3, u"Pin I/O");
    for (int32_t column = 1; column <= 12; ++column) {
        EXPECT_EQ(grid->GetCell(kRow, column)->GetBackColor(), kPinColour) << "column " << column;
    }
    EXPECT_EQ(grid->GetCell(kRow, 0)->GetBackColor(), platform::kDefaultColor);
    auto* type = dynamic_cast<CGridCellCombo*>(grid->GetCell(kRow, 4));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetChoiceList(), kPinTypes);
}

TEST_F(RowRulesSheet, VariablesSeedsOnlyColumnsSixAndNine) {
    grid->OnCellEditEnded(kRow, 3, u"Variables");
    // The eight cells are columns 4 to 11, so the third and the sixth, columns 6 and 9, hold the
    // "0". All of them are plain cells marked modified.
    EXPECT_EQ(Cells(kRow, 4, 11),
              "7: [|80|BFDFFF|T] [|80|BFDFFF|T] [0|80|BFDFFF|T] [|80|BFDFFF|T] [|80|BFDFFF|T]"
              " [0|80|BFDFFF|T] [|80|BFDFFF|T] [|80|BFDFFF|T]\n");
}

TEST_F(RowRulesSheet, CategoryEditCommitsTheTextAndRedrawsTheRowAndTheHeadings) {
    // Gives column 6 a text to lose, so the drawing can be checked for the emptied cell and not
    // just for the colour.
    grid->SetItemText(kRow, 6, u"stale");
    // Empties the drawing log, leaving only what the edit itself draws. No paint is requested and
    // nothing posted is run before the log is read.
    GridWindow().ClearRecords();

    grid->OnCellEditEnded(kRow, 3, u"Math");

    EXPECT_EQ(grid->GetItemText(kRow, 3), u"Math");
    EXPECT_NE(grid->GetItemState(kRow, 3) & grid::StateModified, 0u);
    // The row is drawn at once in its new colour and with its cleared cells,
    // and the heading row is drawn too; nothing waits for a paint.
    const std::vector<fake::DrawOp>& log = GridWindow().Log();
    bool sawHeading = false;
    for (int32_t column = 1; column <= 12; ++column) {
        platform::Rect rect;
        // Columns outside the window are not drawn, so they cannot be expected in the log. If
        // column 6 were hidden, the check for its emptied text would be skipped too.
        if (!grid->IsCellShown(kRow, column) || !grid->GetCellRect(kRow, column, rect)) {
            continue;
        }
        bool filled = false;
        const fake::DrawOp* lastText = nullptr;
        for (const fake::DrawOp& op : log) {
            // A fill counts for this cell when it starts at the cell's top left corner in the new
            // colour; its size is not compared.
            if (op.kind == fake::DrawOp::Kind::Fill && op.colour == kMathColour &&
                op.rect.left == rect.left && op.rect.top == rect.top) {
                filled = true;
            }
            if (op.kind == fake::DrawOp::Kind::Text && op.rect.left >= rect.left &&
                op.rect.left <= rect.right && op.rect.top >= rect.top &&
                op.rect.top <= rect.bottom) {
                // Later drawing covers earlier drawing, so the last text inside the cell is the
                // one the user sees. An earlier "stale" would do no harm as long as an empty text
                // follows it.
                lastText = &op;
            }
        }
        EXPECT_TRUE(filled) << "column " << column << " not redrawn in the row colour";
        if (column == 6) {
            ASSERT_NE(lastText, nullptr);
            EXPECT_EQ(lastText->text, u"");
        }
    }
    for (const fake::DrawOp& op : log) {
        // "Category" is the heading of column 3, not a text that the edited row holds, so finding
        // it means that the heading row was drawn.
        sawHeading = sawHeading || (op.kind == fake::DrawOp::Kind::Text && op.text == u"Category");
    }
    EXPECT_TRUE(sawHeading);
}

TEST_F(RowRulesSheet, CommentSurvivesEveryCategoryAndTypeChangeAndTakesTheRowColour) {
    FillUserCells(kRow);
    // The steps run on one row without a reset, so each category starts from what the last one
    // left. "x", "y" and "z" stand in for a type where the category offers no type list.
    const std::pair<std::u16string, std::u16string> steps[] = {{u"Control", u"If"},
                                                               {u"Math", u"2 Var Math"},
                                                               {u"Objects", u"Serial"},
                                                               {u"Pin I/O", u"In to Var"},
                                                               {u"Variables", u"x"},
                                                               {u"Constants", u"y"},
                                                               {u"", u"z"}};
    for (const auto& [category, type] : steps) {
        grid->OnCellEditEnded(kRow, 3, category);
        grid->OnCellEditEnded(kRow, 4, type);
        ExpectUserCellsKept(kRow);
        // Comparing with column 3 of the same row covers the changing categories without naming a
        // colour for each; the category cases above check the colours themselves.
        EXPECT_EQ(grid->GetCell(kRow, 12)->GetBackColor(), grid->GetCell(kRow, 3)->GetBackColor());
    }
}

// --- type rules ---------------------------------------------------------------------

struct TypeCase {
    const char* name;
    std::u16string category;
    std::u16string type;
    // List: column 5 becomes a list of the variants. Plain: it becomes an empty plain cell. Both
    // also reset columns 6 to 11. Unchanged: columns 5 to 12 stay as they were, typed text
    // included.
    enum class Column5 { List, Plain, Unchanged } column5;
    Options variants;
};

std::ostream& operator<<(std::ostream& out, const TypeCase& c) {
    return out << c.name;
}

class RowRulesType : public RowRulesSheet, public ::testing::WithParamInterface<TypeCase> {};

// A type with a variant list, chosen before the type under test, per category.
std::u16string PreviousTypeFor(const std::u16string& category) {
    // Control, Math and Objects get a type here that fills column 5 with a list, so a Plain case
    // has a list to remove. The cases named "Again" test this same type, which makes their edit a
    // repeat of the current one.
    if (category == u"Control")
        return u"If";
    if (category == u"Math")
        return u"2 Var Math";
    if (category == u"Objects")
        return u"Serial";
    if (category == u"Pin I/O")
        return u"Drive by Var";
    return u"typed";
}

TEST_P(RowRulesType, LaysOutColumnFiveForTheType) {
    const TypeCase& c = GetParam();
    FillUserCells(kRow);
    // Category, type, variant, then parameters: in another order the rules would clear what had
    // just been typed in.
    grid->OnCellEditEnded(kRow, 3, c.category);
    grid->OnCellEditEnded(kRow, 4, PreviousTypeFor(c.category));
    // An edit of column 5 only commits its text, so the same text serves for each category,
    // whether or not its options include it.
    grid->OnCellEditEnded(kRow, 5, u"A<>B");
    for (int32_t column = 6; column <= 11; ++column) {
        grid->SetItemText(kRow, column, u"p" + platform::ToDecimal(column));
    }
    // Read after the category edit, so it is the colour that the replaced cells must take over.
    const platform::COLORREF rowColour = grid->GetCell(kRow, 3)->GetBackColor();
    const std::string firstColumns = Cells(kRow, 0, 3);
    const std::string parameters = Cells(kRow, 5, 12);
    // Class and options are read out now because the edit may replace cells; the checks below
    // fetch the cell again and do not use this pointer.
    const grid::CGridCellBase* typeBefore = grid->GetCell(kRow, 4);
    const platform::CRuntimeClass* typeClass = typeBefore->GetRuntimeClass();
    const Options typeOptions =
        typeClass == CGridCellCombo::RuntimeClass()
            ? static_cast<const CGridCellCombo*>(typeBefore)->GetChoiceList()
            : Options{};
    // Rows 0 to 6 and 8 to 89, which with row 7 makes up the whole sheet. The heading row is
    // included.
    const std::string otherRows =
        fake::DumpCells(*grid, 0, kRow - 1, 0, 12) + fake::DumpCells(*grid, kRow + 1, 89, 0, 12);

    grid->OnCellEditEnded(kRow, 4, c.type);
    SCOPED_TRACE("row after the edit:\n" + Row(kRow));

    // Column 4 holds the type, keeps its class, list and colour.
    EXPECT_EQ(grid->GetItemText(kRow, 4), c.type);
    const grid::CGridCellBase* type = grid->GetCell(kRow, 4);
    // A type edit must not change the kind of its own cell: a list stays a list with the same
    // options, and the plain type cell of a Constants row stays plain, whatever text is committed.
    ASSERT_TRUE(IsExactly(type, typeClass));
    if (typeClass == CGridCellCombo::RuntimeClass()) {
        EXPECT_EQ(static_cast<const CGridCellCombo*>(type)->GetChoiceList(), typeOptions);
    }
    EXPECT_EQ(type->GetBackColor(), rowColour);
    EXPECT_EQ(Cells(kRow, 0, 3), firstColumns);
    ExpectUserCellsKept(kRow);

    if (c.column5 == TypeCase::Column5::Unchanged) {
        EXPECT_EQ(Cells(kRow, 5, 12), parameters);
    } else {
        const grid::CGridCellBase* variant = grid->GetCell(kRow, 5);
        if (c.column5 == TypeCase::Column5::List) {
            ASSERT_TRUE(IsExactly(variant, CGridCellCombo::RuntimeClass()));
            EXPECT_EQ(static_cast<const CGridCellCombo*>(variant)->GetChoiceList(), c.variants);
            EXPECT_EQ(static_cast<const CGridCellCombo*>(variant)->GetListStyle(), 3u);
        } else {
            EXPECT_TRUE(IsExactly(variant, CGridCell::RuntimeClass()));
        }
        for (int32_t column = 5; column <= 11; ++column) {
            EXPECT_EQ(grid->GetItemText(kRow, column), u"") << "column " << column;
            // Column 5 had its class checked above, where it may be a list; the parameter columns
            // must be plain in both remaining outcomes.
            if (column > 5) {
                EXPECT_TRUE(IsExactly(grid->GetCell(kRow, column), CGridCell::RuntimeClass()))
                    << "column " << column;
            }
        }
        // The replaced cells keep the row colour the category gave them.
        for (int32_t column = 1; column <= 12; ++column) {
            EXPECT_EQ(grid->GetCell(kRow, column)->GetBackColor(), rowColour)
                << "column " << column;
        }
    }
    ExpectLineNumberCellUntouched(kRow);
    EXPECT_EQ(
        fake::DumpCells(*grid, 0, kRow - 1, 0, 12) + fake::DumpCells(*grid, kRow + 1, 89, 0, 12),
        otherRows);
}

using Column5 = TypeCase::Column5;

// The rules look at category and type together. "Wait" gives a list under Control but changes
// nothing under Constants, and neither does "Servo" under Variables or "Repeat" without a
// category. Case counts as well: "wait" under Control gives a plain cell.
INSTANTIATE_TEST_SUITE_P(
    RowRulesByType, RowRulesType,
    ::testing::Values(
        TypeCase{"ControlWait",
                 u"Control",
                 u"Wait",
                 Column5::List,
                 {u"N Clocks", u"N milliseconds", u"N microseconds"}},
        TypeCase{"ControlRepeat",
                 u"Control",
                 u"Repeat",
                 Column5::List,
                 {u"forever", u"#", u"Var from A to B"}},
        TypeCase{"ControlIfAgain",
                 u"Control",
                 u"If",
                 Column5::List,
                 {u"A=B", u"A>B", u"A<B", u"A<>B", u"Always", u"Never"}},
        TypeCase{"ControlCall", u"Control", u"Call", Column5::Plain, {}},
        TypeCase{"ControlEndIf", u"Control", u"End If", Column5::Plain, {}},
        TypeCase{"ControlEndRepeat", u"Control", u"End Repeat", Column5::Plain, {}},
        TypeCase{"ControlReturn", u"Control", u"Return", Column5::Plain, {}},
        TypeCase{"ControlWrongCase", u"Control", u"wait", Column5::Plain, {}},
        TypeCase{
            "Math1Var", u"Math", u"1 Var Math", Column5::List, {u"X=a+b", u"X=aX+b", u"X=aX/b"}},
        TypeCase{"Math2VarAgain",
                 u"Math",
                 u"2 Var Math",
                 Column5::List,
                 {u"X=aY+b", u"X=aY/b", u"X=aX+bY", u"X=aX/bY"}},
        TypeCase{"MathOther", u"Math", u"3 Var Math", Column5::Plain, {}},
        TypeCase{"MathEmpty", u"Math", u"", Column5::Plain, {}},
        TypeCase{"ObjectsServo", u"Objects", u"Servo", Column5::List, {u"Init", u"Set"}},
        TypeCase{"ObjectsSerialAgain",
                 u"Objects",
                 u"Serial",
                 Column5::List,
                 {u"Init", u"Send", u"Receive"}},
        TypeCase{"ObjectsOther", u"Objects", u"Motor", Column5::Plain, {}},
        // Categories without type rules: only column 4's text changes.
        TypeCase{"ConstantsUnchanged", u"Constants", u"Wait", Column5::Unchanged, {}},
        TypeCase{"VariablesUnchanged", u"Variables", u"Servo", Column5::Unchanged, {}},
        TypeCase{"PinIoUnchanged", u"Pin I/O", u"Drive High", Column5::Unchanged, {}},
        TypeCase{"NoCategoryUnchanged", u"", u"Repeat", Column5::Unchanged, {}}),
    [](const ::testing::TestParamInfo<TypeCase>& param) { return std::string(param.param.name); });

TEST_F(RowRulesSheet, ConstantsRowTypeEditChangesOnlyColumnFourText) {
    grid->OnCellEditEnded(kRow, 3, u"Constants");
    // Texts to the right of the type, which a Control or Math row would lose on a type edit.
    grid->SetItemText(kRow, 5, u"LIMIT");
    grid->SetItemText(kRow, 6, u"10");
    const std::string before = Row(kRow);

    grid->OnCellEditEnded(kRow, 4, u"Wait");

    std::string expected = before;
    const std::string emptyType = " [|80|C0F8FF|T]";
    // The search for the empty cell starts at the category, so the first match is column 4 and not
    // a cell further left. Only its text is exchanged; state, colour and kind must stay as dumped
    // before.
    const std::size_t at = expected.find(emptyType, expected.find("[Constants"));
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, emptyType.size(), " [Wait|80|C0F8FF|T]");
    EXPECT_EQ(Row(kRow), expected);
}

TEST_F(RowRulesSheet, ControlRepeatThenCallLeavesAnEmptyPlainCellInTheRowColour) {
    grid->OnCellEditEnded(kRow, 3, u"Control");
    grid->OnCellEditEnded(kRow, 4, u"Repeat");
    auto* variants = dynamic_cast<CGridCellCombo*>(grid->GetCell(kRow, 5));
    ASSERT_NE(variants, nullptr);
    EXPECT_EQ(variants->GetChoiceList(), (Options{u"forever", u"#", u"Var from A to B"}));
    // Leaves a chosen variant in the list, so the next type edit has both a text and a list to
    // remove.
    grid->OnCellEditEnded(kRow, 5, u"#");
    ASSERT_EQ(grid->GetItemText(kRow, 5), u"#");

    grid->OnCellEditEnded(kRow, 4, u"Call");

    // Column 4 remains a list (L) holding the new type, while column 5 has gone from a list to an
    // empty plain cell (T) in the Control colour.
    EXPECT_EQ(Cells(kRow, 4, 5), "7: [Call|80|FFF8BF|L] [|80|FFF8BF|T]\n");
}

TEST_F(RowRulesSheet, TypeEditRedrawsTheRowAtOnce) {
    grid->OnCellEditEnded(kRow, 3, u"Objects");
    // The category edit has already drawn the row in this colour, so its records must go or they
    // would be counted as the type edit's.
    GridWindow().ClearRecords();

    grid->OnCellEditEnded(kRow, 4, u"Servo");

    int rowFills = 0;
    platform::Rect variantRect;
    ASSERT_TRUE(grid->GetCellRect(kRow, 5, variantRect));
    for (const fake::DrawOp& op : GridWindow().Log()) {
        // Counts fills of the row by colour and top edge alone, whichever column they belong to.
        // Hence the comparison below is a total, not a check cell by cell.
        if (op.kind == fake::DrawOp::Kind::Fill && op.colour == kObjectsColour &&
            op.rect.top == variantRect.top) {
            ++rowFills;
        }
    }
    int shown = 0;
    for (int32_t column = 1; column <= 12; ++column) {
        shown += grid->IsCellShown(kRow, column) ? 1 : 0;
    }
    // Every shown cell of the row is drawn (column 4 once more for its commit).
    EXPECT_GE(rowFills, shown);
}

// --- what does not trigger the rules --------------------------------------------------

TEST_F(RowRulesSheet, PastedCategoryTextChangesNoColourAndNoClass) {
    const std::string before = Cells(kRow, 4, 12);
    // SetItemText stands for the paste: it writes the text without going through OnCellEditEnded,
    // where the rules are applied.
    grid->SetItemText(kRow, 3, u"Pin I/O");

    EXPECT_EQ(grid->GetItemText(kRow, 3), u"Pin I/O");
    EXPECT_EQ(grid->GetCell(kRow, 3)->GetBackColor(), platform::kDefaultColor);
    EXPECT_EQ(Cells(kRow, 4, 12), before);
}

TEST_F(RowRulesSheet, PastedTypeTextChangesNoColourAndNoClass) {
    // Makes the row a Control row first, so that "Repeat" would bring a variant list if it were
    // committed as an edit. Pasted, it must leave column 5 and everything after it alone.
    grid->OnCellEditEnded(kRow, 3, u"Control");
    const std::string before = Cells(kRow, 5, 12);
    grid->SetItemText(kRow, 4, u"Repeat");

    EXPECT_EQ(grid->GetItemText(kRow, 4), u"Repeat");
    EXPECT_TRUE(IsExactly(grid->GetCell(kRow, 4), CGridCellCombo::RuntimeClass()));
    EXPECT_EQ(Cells(kRow, 5, 12), before);
}

TEST_F(RowRulesSheet, EditsOfOtherColumnsOnlyCommitTheirText) {
    grid->OnCellEditEnded(kRow, 3, u"Control");
    grid->OnCellEditEnded(kRow, 4, u"If");
    const std::string before = Row(kRow);

    // Column 5 holds the variant list of "If"; committing one of its options must change the text
    // and keep the list. The other three are plain cells.
    grid->OnCellEditEnded(kRow, 5, u"A<>B");
    grid->OnCellEditEnded(kRow, 2, u"top");
    grid->OnCellEditEnded(kRow, 12, u"note");
    grid->OnCellEditEnded(kRow, 8, u"42");

    auto* variants = dynamic_cast<CGridCellCombo*>(grid->GetCell(kRow, 5));
    ASSERT_NE(variants, nullptr);
    // The six variants of "If", from "A=B" to "Never", are still there after the commit.
    EXPECT_EQ(variants->GetChoiceList().size(), 6u);
    std::string expected = before;
    // Exchanges the first place where the text occurs, so each pattern takes in enough of its
    // neighbours to match one place only. A pattern that is not found fails and leaves the
    // expected row as it was.
    auto put = [&expected](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    // Label (column 2) was empty and unmodified; it is coloured like the row.
    put(" [|0|FFF8BF|T] [Control", " [top|80|FFF8BF|T] [Control");
    // These are columns 4 to 8: the second cell receives the variant and the fifth, column 8, the
    // "42". Both were already marked modified, since the category and type rules had replaced
    // them.
    put("[If|80|FFF8BF|L] [|80|FFF8BF|L] [|80|FFF8BF|T] [|80|FFF8BF|T] [|80|FFF8BF|T]",
        "[If|80|FFF8BF|L] [A<>B|80|FFF8BF|L] [|80|FFF8BF|T] [|80|FFF8BF|T] [42|80|FFF8BF|T]");
    // The line break ties the pattern to the last cell of the row, column 12. The commit turns its
    // state from 0 to 80, as it does for the label.
    put(" [|0|FFF8BF|T]\n", " [note|80|FFF8BF|T]\n");
    EXPECT_EQ(Row(kRow), expected);
}

TEST_F(RowRulesSheet, RulesApplyToTheEditedRowOnly) {
    const std::string before = fake::DumpCells(*grid, 0, 89, 0, 12);
    // Rows 1 and 89 are the first and last statement rows, where a rule reaching one row too far
    // would touch the headings or leave the sheet.
    grid->OnCellEditEnded(1, 3, u"Variables");
    grid->OnCellEditEnded(89, 3, u"Control");
    grid->OnCellEditEnded(89, 4, u"Wait");

    // Rows 2 to 88 and the heading row are as the layout left them.
    const std::size_t from = before.find("\n2:") + 1;
    const std::size_t to = before.find("\n89:") + 1;
    EXPECT_EQ(fake::DumpCells(*grid, 2, 88, 0, 12), before.substr(from, to - from));
    EXPECT_EQ(fake::DumpCells(*grid, 0, 0, 0, 12), before.substr(0, before.find("\n1:") + 1));
    EXPECT_EQ(grid->GetCell(1, 5)->GetBackColor(), kVariablesColour);
    EXPECT_EQ(grid->GetItemText(1, 6), u"0");
    EXPECT_TRUE(IsExactly(grid->GetCell(89, 5), CGridCellCombo::RuntimeClass()));
}

TEST_F(RowRulesSheet, EndingAnEditWithTheSameTextStillAppliesTheRules) {
    grid->OnCellEditEnded(kRow, 3, u"Objects");
    grid->OnCellEditEnded(kRow, 4, u"Servo");
    grid->OnCellEditEnded(kRow, 5, u"Set");
    // The same type again: the chosen "Set" goes, but column 5 is a list once more, as "Servo"
    // asks for.
    grid->OnCellEditEnded(kRow, 4, u"Servo");
    EXPECT_EQ(grid->GetItemText(kRow, 5), u"");
    EXPECT_TRUE(IsExactly(grid->GetCell(kRow, 5), CGridCellCombo::RuntimeClass()));
    // The same category again goes further: the type is emptied too, and column 5 drops back to a
    // plain cell because no type is chosen.
    grid->OnCellEditEnded(kRow, 3, u"Objects");
    EXPECT_EQ(grid->GetItemText(kRow, 4), u"");
    EXPECT_TRUE(IsExactly(grid->GetCell(kRow, 5), CGridCell::RuntimeClass()));
}

// How the user leaves an open category or type list of a laid-out row: a
// cancelled edit, or one that loses the focus with nothing changed, must not
// reset the row; a confirmed choice lays it out again, even the same one.
TEST_F(RowRulesSheet, OnlyAConfirmedListEditLaysTheRowOutAgain) {
    struct Case {
        const char* name;
        int32_t column;
        std::function<void(fake::FakeComboControl&)> leave;
        bool laidOut;
    };
    // The grid's window takes the focus, which ends the open list without a key or a pick.
    const auto focusLoss = [this](fake::FakeComboControl&) { GridWindow().SetFocus(); };
    const Case cases[] = {
        {"Escape on the category", 3,
         [](fake::FakeComboControl& list) { list.ReleaseKey(platform::VK_ESCAPE); }, false},
        {"Escape on the type after moving", 4,
         [](fake::FakeComboControl& list) {
             // Moves the selection before Escape, so the case shows that a choice merely moved to
             // is dropped on cancelling.
             list.PressKey(platform::VK_DOWN);
             list.ReleaseKey(platform::VK_ESCAPE);
         },
         false},
        {"focus lost with the category unchanged", 3, focusLoss, false},
        {"Enter on the same category", 3,
         [](fake::FakeComboControl& list) { list.ReleaseKey(platform::VK_RETURN); }, true},
        {"the same type picked again", 4,
         [](fake::FakeComboControl& list) { list.Pick(list.GetCurSel()); }, true},
        {"focus lost after choosing another category", 3,
         [this](fake::FakeComboControl& list) {
             // Control is the last category in kCategories, so only a step up leads to a different
             // one.
             list.PressKey(platform::VK_UP);
             GridWindow().SetFocus();
         },
         true},
    };
    int32_t row = kRow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a row of its own, 8 to 13, so what one leaves behind cannot affect
        // the next.
        ++row;
        ConfigureAsControlRepeat(row);
        grid->SetFocusedCell(row, c.column);
        // Taken after the focus is set, because the dump holds the state bits: the focus mark must
        // be in both dumps for the cancelled cases to compare equal.
        const std::string before = Row(row);
        const std::string headings = Row(0);
        grid->BeginCellEdit(row, c.column, {-1, -1}, platform::VK_F2);
        ASSERT_FALSE(platform.Combos().empty());
        // The newest control is the list that BeginCellEdit has just opened on the cell.
        c.leave(*platform.Combos().back());
        // The list's window is deleted later, not within the call that ends it, so the platform
        // has no open list left only after the posted work has run.
        GridWindow().PumpPosted();
        EXPECT_TRUE(platform.Combos().empty());
        if (c.laidOut) {
            // Column 11 held "p11", and it is cleared by the category rules as well as the type
            // rules, so one check serves the cases on both columns.
            EXPECT_EQ(grid->GetItemText(row, 11), u"");
            EXPECT_NE(Row(row), before);
        } else {
            EXPECT_EQ(Row(row), before);
            EXPECT_EQ(Row(0), headings);
        }
    }
}

// Opening an editor ends the list still open beside it, whose row rules
// replace the very cell about to be edited: the editor must open on the cell
// that is there once the list has ended, never on the one it replaced.
TEST_F(RowRulesSheet, AnEditorOpenedBesideAnOpenListWorksOnTheCellThatIsThereThen) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"typing into the type cell",
         [this] {
             grid->BeginCellEdit(kRow, 4, {-1, -1}, u'a');
         }},
        {"the host opening the type cell's editor",
         [this] {
             grid->OpenCellEditor(kRow, 4, {-1, -1}, platform::VK_LBUTTON);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the row back to no category with a plain type cell. The first case leaves it as a
        // Math row, and the second must start from the same place.
        grid->OnCellEditEnded(kRow, 3, u"");
        grid->SetFocusedCell(kRow, 3);
        grid->BeginCellEdit(kRow, 3, {-1, -1}, platform::VK_F2);
        ASSERT_EQ(platform.Combos().size(), 1u);
        // Selects "Math" in the open list without confirming it. The commit happens only when the
        // list loses out to the next editor.
        platform.Combos().back()->SetCurSel(2);
        // The type cell is still plain here. Ending the list commits "Math", whose rules put a
        // list cell in its place while the editor is being opened.
        ASSERT_TRUE(IsExactly(grid->GetCell(kRow, 4), CGridCell::RuntimeClass()));

        c.open();
        EXPECT_EQ(grid->GetItemText(kRow, 3), u"Math");
        auto* type = dynamic_cast<CGridCellCombo*>(grid->GetCell(kRow, 4));
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->IsEditing());
        // A text editor here would mean that the plain cell from before had been opened, since a
        // list cell opens a combo control.
        EXPECT_TRUE(platform.Edits().empty());
        // The first list's window may still be waiting for deletion, so the controls are counted
        // only after this; the one left belongs to the type cell.
        GridWindow().PumpPosted();
        ASSERT_EQ(platform.Combos().size(), 1u);
        EXPECT_EQ(platform.focus, platform.Combos().back());
        // Closes the type list without a choice and runs the deferred deletion, so the next case
        // can again expect exactly one open list.
        platform.Combos().back()->ReleaseKey(platform::VK_ESCAPE);
        GridWindow().PumpPosted();
    }
}

TEST_F(RowRulesSheet, EditsOutsideTheSheetDoNothing) {
    const std::string before = fake::DumpCells(*grid, 0, 89, 0, 12);
    // Rows run from 0 to 89 and columns from 0 to 12, so 90, -1 and column 13 are the nearest
    // values outside. The calls must leave the sheet as it was, although the texts name a known
    // category and type.
    grid->OnCellEditEnded(90, 3, u"Control");
    grid->OnCellEditEnded(-1, 3, u"Control");
    grid->OnCellEditEnded(90, 4, u"Repeat");
    grid->OnCellEditEnded(kRow, 13, u"Control");
    EXPECT_EQ(fake::DumpCells(*grid, 0, 89, 0, 12), before);
}

}  // namespace
