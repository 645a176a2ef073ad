/*
 * Checks what a cell stores itself and what it borrows. Format, margin and font may hold a
 * "default" marker; their getters then ask the grid for one of its four default cells, chosen by
 * the cell's heading bits, while the colour getters hand the marker out as it is. Later tests
 * cover CopyFrom, the measuring done by default cells, creation through class descriptors, and the
 * CellText beneath a cell's text. The cell tests create a FakePlatform before any grid or cell,
 * because fonts, metrics and system colours come from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/cells/CellText.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"
#include "tests/support/FakePlatform.h"

namespace {

using grid::CellText;
using grid::CGridCell;
using grid::CGridCellBase;
using grid::CGridCellCheck;
using grid::CGridCellCombo;
using grid::CGridCtrl;
using grid::CGridDefaultCell;
using platform::COLORREF;
using platform::kDefaultColor;
using platform::LOGFONT;
using platform::SystemColor;

// The default cell lookup goes by the row and column bits; StateFixed alone does not make a cell a
// row or column heading.
constexpr uint32_t kFixedRowBits = grid::StateFixed | grid::StateFixedRow;        // 0x30
constexpr uint32_t kFixedColumnBits = grid::StateFixed | grid::StateFixedColumn;  // 0x50
constexpr uint32_t kCornerBits = kFixedRowBits | kFixedColumnBits;                // 0x70

// The tests tell fonts apart mostly by weight and face. A negative lfHeight asks for a character
// height rather than a line height.
LOGFONT MakeFont(int32_t weight, const std::u16string& face, int32_t height = -13) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.SetFaceName(face);
    return font;
}

// A message font measuring " " as 3 px and the width sample as 97 by 15 px.
void UseExampleMetrics(fake::FakePlatform& platform) {
    // Entries in fixedExtents stand in for the per-character measure of exactly these strings.
    // They must be set before a default cell is created, since it measures while being
    // constructed.
    platform.metrics.fixedExtents[u" "] = {3, 15};
    platform.metrics.fixedExtents[u" XXXXXXXXXXXX "] = {97, 15};
}

// --- a new cell --------------------------------------------------------------

TEST(CellModel, NewCellHasInitialValues) {
    // Declared first so that it outlives the grid and the cells, which are destroyed in reverse
    // order.
    fake::FakePlatform platform;
    CGridCell cell;
    EXPECT_EQ(cell.GetText(), u"");
    EXPECT_EQ(cell.GetTipText(), u"");
    EXPECT_EQ(cell.GetImage(), -1);
    EXPECT_EQ(cell.GetData(), 0);
    EXPECT_EQ(cell.GetState(), 0u);
    // Unlike format and margin, a colour is returned as the marker itself; the getter does not
    // resolve it.
    EXPECT_EQ(cell.GetTextColor(), kDefaultColor);
    EXPECT_EQ(cell.GetBackColor(), kDefaultColor);
    EXPECT_EQ(cell.GetGrid(), nullptr);
    EXPECT_EQ(cell.GetEditorWindow(), nullptr);
    EXPECT_FALSE(cell.IsEditing());
    EXPECT_TRUE(cell.UsesDefaultFont());
    // Without a grid there is no default cell: the effective getters give 0 or none.
    EXPECT_EQ(cell.GetDefaultCell(), nullptr);
    EXPECT_EQ(cell.GetFormat(), 0u);
    EXPECT_EQ(cell.GetMargin(), 0u);
    EXPECT_EQ(cell.GetFont(), nullptr);
    EXPECT_EQ(cell.GetRealizedFont(), nullptr);

    // Format and margin hold the "default" marker: once the cell has a grid
    // they come from the ordinary default cell.
    CGridCtrl grid;
    // A margin of 5 is not what the fake would measure, 7, so reading 5 back shows that the value
    // came from this default cell.
    grid.GetDefaultCell(false, false)->SetMargin(5);
    // Attaching the grid stores nothing in format or margin; the getters find the default cell
    // from now on.
    cell.SetGrid(&grid);
    EXPECT_EQ(cell.GetDefaultCell(), grid.GetDefaultCell(false, false));
    EXPECT_EQ(cell.GetFormat(), grid::kDefaultCellFormat);
    EXPECT_EQ(cell.GetMargin(), 5u);
}

TEST(CellModel, StateQueriesReadTheStateBits) {
    fake::FakePlatform platform;
    CGridCell cell;
    // The single-bit rows show that no query answers for another's bit. 0x30 and 0x50 are the real
    // heading states: the fixed bit together with the row or column bit. 0xFB sets the seven bits
    // that have a query here and leaves 0x04 out.
    struct Case {
        uint32_t state;
        bool focused, selected, readOnly, fixed, fixedRow, fixedColumn, modified;
    };
    const Case cases[] = {
        {0x00, false, false, false, false, false, false, false},
        {0x01, true, false, false, false, false, false, false},
        {0x02, false, true, false, false, false, false, false},
        {0x08, false, false, true, false, false, false, false},
        {0x10, false, false, false, true, false, false, false},
        {0x30, false, false, false, true, true, false, false},
        {0x50, false, false, false, true, false, true, false},
        {0x80, false, false, false, false, false, false, true},
        {0xFB, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        cell.SetState(c.state);
        EXPECT_EQ(cell.GetState(), c.state);
        EXPECT_EQ(cell.IsFocused(), c.focused) << std::hex << c.state;
        EXPECT_EQ(cell.IsSelected(), c.selected) << std::hex << c.state;
        EXPECT_EQ(cell.IsReadOnly(), c.readOnly) << std::hex << c.state;
        EXPECT_EQ(cell.IsFixed(), c.fixed) << std::hex << c.state;
        EXPECT_EQ(cell.IsFixedRow(), c.fixedRow) << std::hex << c.state;
        EXPECT_EQ(cell.IsFixedColumn(), c.fixedColumn) << std::hex << c.state;
        EXPECT_EQ(cell.IsModified(), c.modified) << std::hex << c.state;
    }
}

TEST(CellModel, SettersStoreAndResetRestoresEveryInitialValue) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    CGridCell cell;
    const LOGFONT font = MakeFont(700, u"Own");
    cell.SetGrid(&grid);
    cell.SetText(u"hello");
    cell.SetImage(4);
    cell.SetData(1234);
    // 0x82 is modified plus selected. Neither is a heading bit, so the cell still resolves to the
    // ordinary default cell.
    cell.SetState(0x82);
    cell.SetFormat(platform::DT_RIGHT);
    cell.SetTextColor(0x0000FF);
    cell.SetBackColor(0x00FF00);
    cell.SetFont(&font);
    cell.SetMargin(9);

    EXPECT_EQ(cell.GetText(), u"hello");
    EXPECT_EQ(cell.GetImage(), 4);
    EXPECT_EQ(cell.GetData(), 1234);
    EXPECT_EQ(cell.GetState(), 0x82u);
    EXPECT_EQ(cell.GetFormat(), platform::DT_RIGHT);
    EXPECT_EQ(cell.GetTextColor(), 0x0000FFu);
    EXPECT_EQ(cell.GetBackColor(), 0x00FF00u);
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_EQ(*cell.GetFont(), font);
    EXPECT_FALSE(cell.UsesDefaultFont());
    EXPECT_EQ(cell.GetMargin(), 9u);

    // A null text stores the empty text; GetText never gives a null text.
    cell.SetText(std::u16string_view{});
    EXPECT_EQ(cell.GetText(), u"");
    // Puts a text back, since the line above emptied it and Reset would have nothing to clear.
    cell.SetText(u"again");

    cell.Reset();
    EXPECT_EQ(cell.GetText(), u"");
    EXPECT_EQ(cell.GetImage(), -1);
    EXPECT_EQ(cell.GetData(), 0);
    EXPECT_EQ(cell.GetState(), 0u);
    EXPECT_EQ(cell.GetTextColor(), kDefaultColor);
    EXPECT_EQ(cell.GetBackColor(), kDefaultColor);
    EXPECT_TRUE(cell.UsesDefaultFont());
    EXPECT_FALSE(cell.IsEditing());
    EXPECT_EQ(cell.GetEditorWindow(), nullptr);
    // The grid pointer is a field with initial value "none" like every other.
    EXPECT_EQ(cell.GetGrid(), nullptr);
    // The markers are back, but the grid is gone as well, so no default cell is left to answer and
    // the getters give 0 and none.
    EXPECT_EQ(cell.GetFormat(), 0u);
    EXPECT_EQ(cell.GetMargin(), 0u);
    EXPECT_EQ(cell.GetFont(), nullptr);
}

// --- effective attributes through the default cells --------------------------

// Gives each of the grid's default cells a format, margin and font of its own so
// that a lookup shows which one answered.
struct MarkedDefaults {
    // The work is all done here. The object keeps only a reference to the grid, and the marks stay
    // in the grid's default cells for as long as those exist.
    explicit MarkedDefaults(CGridCtrl& g) : grid(g) {
        struct Mark {
            bool fixedRow, fixedColumn;
            uint32_t format, margin;
            int32_t weight;
        };
        // Format, margin and weight differ from row to row, so a single value read through a cell
        // tells which default cell it came from.
        const Mark marks[] = {
            {false, false, 0x8824, 2, 100},
            {true, false, 0x0001, 4, 200},
            {false, true, 0x0002, 6, 300},
            {true, true, 0x0005, 8, 400},
        };
        for (const Mark& m : marks) {
            CGridDefaultCell* d = grid.GetDefaultCell(m.fixedRow, m.fixedColumn);
            // The font first: setting it measures the margin again.
            const LOGFONT font = MakeFont(m.weight, u"Default");
            d->SetFont(&font);
            d->SetFormat(m.format);
            d->SetMargin(m.margin);
        }
    }
    CGridCtrl& grid;
};

TEST(CellModel, DefaultCellIsChosenByTheCellsOwnStateBits) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    MarkedDefaults marked(grid);
    struct Case {
        // Only the row and column bits matter: 0x02, selected, finds the same default cell as
        // 0x00.
        uint32_t state;
        bool fixedRow, fixedColumn;  // the default cell expected
        uint32_t format, margin;
        int32_t weight;
    };
    const Case cases[] = {
        {0x00, false, false, 0x8824, 2, 100},
        {0x02, false, false, 0x8824, 2, 100},
        {kFixedRowBits, true, false, 0x0001, 4, 200},
        {kFixedColumnBits, false, true, 0x0002, 6, 300},
        {kCornerBits, true, true, 0x0005, 8, 400},
        // StateFixed alone names no heading kind: the ordinary default cell.
        {grid::StateFixed, false, false, 0x8824, 2, 100},
    };
    for (const Case& c : cases) {
        // A new cell for each case, so format, margin and font are sure to hold their markers.
        CGridCell cell;
        cell.SetGrid(&grid);
        cell.SetState(c.state);
        EXPECT_EQ(cell.GetDefaultCell(), grid.GetDefaultCell(c.fixedRow, c.fixedColumn))
            << std::hex << c.state;
        EXPECT_EQ(cell.GetFormat(), c.format) << std::hex << c.state;
        EXPECT_EQ(cell.GetMargin(), c.margin) << std::hex << c.state;
        ASSERT_NE(cell.GetFont(), nullptr);
        EXPECT_EQ(cell.GetFont()->lfWeight, c.weight) << std::hex << c.state;
        // The addresses are compared as well as the values: the description is the default cell's
        // own record, lent out and not copied. The same goes for the realised font.
        EXPECT_EQ(cell.GetFont(), grid.GetDefaultCell(c.fixedRow, c.fixedColumn)->GetFont());
        EXPECT_EQ(cell.GetRealizedFont(),
                  grid.GetDefaultCell(c.fixedRow, c.fixedColumn)->GetRealizedFont());
    }
}

TEST(CellModel, GridDefaultCellLookupCoversTheFourKinds) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    CGridDefaultCell* ordinary = grid.GetDefaultCell(false, false);
    CGridDefaultCell* fixedRow = grid.GetDefaultCell(true, false);
    CGridDefaultCell* fixedColumn = grid.GetDefaultCell(false, true);
    CGridDefaultCell* corner = grid.GetDefaultCell(true, true);
    // The order is ordinary, heading row, heading column, corner.
    const std::vector<CGridDefaultCell*> all = {ordinary, fixedRow, fixedColumn, corner};
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_NE(all[i], nullptr);
        EXPECT_EQ(all[i]->GetGrid(), &grid);
        // Compares each pair once, six pairs for four cells, so no two kinds can share one object.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_NE(all[i], all[j]);
        }
    }
    const COLORREF windowText = grid.GetSysColor(SystemColor::WindowText);
    EXPECT_EQ(ordinary->GetTextColor(), windowText);
    EXPECT_EQ(ordinary->GetBackColor(), grid.GetSysColor(SystemColor::Window));
    // The three heading kinds share the button face background; only the ordinary default cell has
    // the window background.
    for (CGridDefaultCell* heading : {fixedRow, fixedColumn, corner}) {
        EXPECT_EQ(heading->GetTextColor(), windowText);
        EXPECT_EQ(heading->GetBackColor(), grid.GetSysColor(SystemColor::ButtonFace));
    }
}

// InitDefaultCells sets the default cells up again as a whole: the link back
// to their grid as well as their colours.
TEST(CellModel, InitDefaultCellsPointsEachDefaultCellBackAtItsGrid) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    const std::vector<CGridDefaultCell*> all = {
        grid.GetDefaultCell(false, false), grid.GetDefaultCell(false, true),
        grid.GetDefaultCell(true, false), grid.GetDefaultCell(true, true)};
    for (CGridDefaultCell* cell : all) {
        // Link and colour are spoiled by hand, so the checks below can hold only if
        // InitDefaultCells writes both again.
        cell->SetGrid(nullptr);
        cell->SetBackColor(0x00123456);
    }
    grid.InitDefaultCells();
    for (CGridDefaultCell* cell : all) {
        EXPECT_EQ(cell->GetGrid(), &grid);
    }
    // Index 0 is the ordinary default cell and index 3 the corner, which take different system
    // colours.
    EXPECT_EQ(all[0]->GetBackColor(), grid.GetSysColor(SystemColor::Window));
    EXPECT_EQ(all[3]->GetBackColor(), grid.GetSysColor(SystemColor::ButtonFace));
}

TEST(CellModel, FixedRowCellFollowsItsDefaultFormatUntilItSetsItsOwn) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    // Set on the heading row's default cell only, so 0x0824 can reach the cell only through its
    // row bit.
    grid.GetDefaultCell(true, false)->SetFormat(0x0824);
    CGridCell cell;
    cell.SetGrid(&grid);
    cell.SetState(kFixedRowBits);
    EXPECT_EQ(cell.GetFormat(), 0x0824u);
    grid.GetDefaultCell(true, false)->SetFormat(0x0825);  // followed while unset
    EXPECT_EQ(cell.GetFormat(), 0x0825u);
    cell.SetFormat(platform::DT_CENTER);
    EXPECT_EQ(cell.GetFormat(), 0x0001u);
    cell.SetFormat(grid::kDefaultFormat);  // the marker hands the format back
    EXPECT_EQ(cell.GetFormat(), 0x0825u);

    cell.SetMargin(0);  // 0 is a margin of its own, not the marker
    EXPECT_EQ(cell.GetMargin(), 0u);
    cell.SetMargin(grid::kDefaultMargin);
    EXPECT_EQ(cell.GetMargin(), grid.GetDefaultCell(true, false)->GetMargin());
}

TEST(CellModel, CornerCellKeepsCornerDefaultsUntilItsBitsChange) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    // The marks are set on the default cells before the grid has any rows; cells created later see
    // them through the lookup.
    MarkedDefaults marked(grid);
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    // Fixing one row and one column gives cell (0,0) both heading bits, and with them the corner's
    // default cell.
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    CGridCellBase* cell = grid.GetCell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetDefaultCell(), grid.GetDefaultCell(true, true));
    // A data cell given the corner bits by hand answers with the corner's values,
    // whatever its position.
    CGridCellBase* data = grid.GetCell(2, 2);
    data->SetState(kCornerBits);
    // Makes sure the cell stores the marker and not a format of its own, so the 0x0005 read below
    // is the corner's.
    data->SetFormat(grid::kDefaultFormat);
    EXPECT_EQ(data->GetDefaultCell(), grid.GetDefaultCell(true, true));
    EXPECT_EQ(data->GetFormat(), 0x0005u);
    EXPECT_EQ(data->GetMargin(), 8u);
}

TEST(CellModel, OwnFontOverridesTheDefaultAndNullHandsItBack) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    CGridCell cell;
    cell.SetGrid(&grid);
    // Without a font of its own the cell hands out the default cell's record, and that one is
    // filled from the platform's message font.
    const LOGFONT* inherited = cell.GetFont();
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited, grid.GetDefaultCell(false, false)->GetFont());
    EXPECT_EQ(*inherited, platform.messageFont);

    LOGFONT own = MakeFont(800, u"A face name that is longer than thirty-one units");
    own.lfItalic = 1;
    own.lfEscapement = 900;
    cell.SetFont(&own);
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_NE(cell.GetFont(), &own);  // a copy, taken whole
    EXPECT_EQ(*cell.GetFont(), own);
    // A face name holds 32 units with its terminator, so 31 remain. The name was already cut in
    // own, which is why the whole records still compare equal.
    EXPECT_EQ(cell.GetFont()->FaceName().size(), 31u);
    own.lfWeight = 100;  // the caller's record is not shared
    EXPECT_EQ(cell.GetFont()->lfWeight, 800);

    const LOGFONT other = MakeFont(300, u"Other");
    const LOGFONT* before = cell.GetFont();
    cell.SetFont(&other);  // the existing copy is overwritten
    // The record stays at its address, so a pointer taken before a second SetFont reads the new
    // font afterwards.
    EXPECT_EQ(cell.GetFont(), before);
    EXPECT_EQ(*cell.GetFont(), other);

    // Null drops the cell's own font and goes back to the inherited one. A default cell has
    // nothing to go back to and ignores null instead.
    cell.SetFont(nullptr);
    EXPECT_TRUE(cell.UsesDefaultFont());
    EXPECT_EQ(cell.GetFont(), grid.GetDefaultCell(false, false)->GetFont());
    EXPECT_EQ(cell.GetRealizedFont(), grid.GetDefaultCell(false, false)->GetRealizedFont());
}

// Cells with a font of their own are served by one font object, rebuilt when the description asked
// for differs from the one it holds. A pointer from GetRealizedFont() therefore describes a cell's
// font only until another such cell asks; code that draws has to use it before that.
TEST(CellModel, CellsWithOwnFontsShareOneRealisedFont) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    CGridCell first;
    CGridCell second;
    CGridCell plain;
    first.SetGrid(&grid);
    second.SetGrid(&grid);
    plain.SetGrid(&grid);
    const LOGFONT firstFont = MakeFont(700, u"First");
    const LOGFONT secondFont = MakeFont(300, u"Second");
    first.SetFont(&firstFont);
    second.SetFont(&secondFont);

    const platform::FontObject* a = first.GetRealizedFont();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->IsValid());
    EXPECT_EQ(a->Description(), firstFont);
    // Kept by value, because the object behind the pointer is about to change. A new serial is the
    // sign that the font was built again.
    const uint64_t serialOfFirst = a->Serial();

    // Asking the second cell rebuilds the same object from its description.
    const platform::FontObject* b = second.GetRealizedFont();
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->IsValid());
    // The pointer obtained from the first cell now describes the second cell's font.
    EXPECT_EQ(a->Description(), secondFont);
    EXPECT_NE(a->Serial(), serialOfFirst);

    // Asking again for the same description keeps the font as it is, so the
    // toolkit's own font for it stays valid.
    const uint64_t serialOfSecond = b->Serial();
    EXPECT_EQ(second.GetRealizedFont(), a);
    EXPECT_EQ(a->Serial(), serialOfSecond);

    // A cell without its own font gets its default cell's object instead.
    EXPECT_EQ(plain.GetRealizedFont(), grid.GetDefaultCell(false, false)->GetRealizedFont());
    // Plain cells use the default cell's separate object, so realising an own font does not
    // disturb them.
    EXPECT_NE(plain.GetRealizedFont(), a);
    // Without a grid, a cell with its own font still realises it.
    CGridCell loose;
    loose.SetFont(&firstFont);
    ASSERT_NE(loose.GetRealizedFont(), nullptr);
    EXPECT_EQ(loose.GetRealizedFont()->Description(), firstFont);
}

// --- CopyFrom ------------------------------------------------------------------

TEST(CellModel, CopyFromTakesEffectiveValuesAndKeepsColourMarkers) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    // Margin 6 differs from the measured one, so it can be followed into the copy.
    grid.GetDefaultCell(false, false)->SetMargin(6);
    CGridCell source;
    source.SetGrid(&grid);
    source.SetText(u"a text longer than ten");
    source.SetImage(3);
    source.SetData(77);
    source.SetState(grid::StateSelected | grid::StateModified);

    CGridCell target;
    const LOGFONT stale = MakeFont(900, u"Stale");
    target.SetFont(&stale);  // dropped: the source uses the default font
    target.SetTextColor(0x123456);
    target.CopyFrom(source);

    // The grid pointer is copied too. This is why the target can answer for a font although
    // SetGrid was never called on it.
    EXPECT_EQ(target.GetGrid(), &grid);
    EXPECT_EQ(target.GetText(), u"a text longer than ten");
    EXPECT_EQ(target.GetImage(), 3);
    EXPECT_EQ(target.GetData(), 77);
    EXPECT_EQ(target.GetState(), grid::StateSelected | grid::StateModified);
    EXPECT_EQ(target.GetTextColor(), kDefaultColor);
    EXPECT_EQ(target.GetBackColor(), kDefaultColor);
    EXPECT_TRUE(target.UsesDefaultFont());
    EXPECT_EQ(target.GetFormat(), grid::kDefaultCellFormat);
    EXPECT_EQ(target.GetMargin(), 6u);

    // The copy holds the default's values as its own: a later change of the
    // default cell reaches the source but not the copy.
    grid.GetDefaultCell(false, false)->SetFormat(platform::DT_RIGHT);
    grid.GetDefaultCell(false, false)->SetMargin(1);
    EXPECT_EQ(source.GetFormat(), platform::DT_RIGHT);
    EXPECT_EQ(source.GetMargin(), 1u);
    EXPECT_EQ(target.GetFormat(), grid::kDefaultCellFormat);
    EXPECT_EQ(target.GetMargin(), 6u);

    // The source is unchanged.
    EXPECT_EQ(source.GetText(), u"a text longer than ten");
    EXPECT_TRUE(source.UsesDefaultFont());
}

TEST(CellModel, CopyFromCopiesAnOwnFontAndExplicitColours) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    CGridCell source;
    source.SetGrid(&grid);
    const LOGFONT font = MakeFont(700, u"Bold");
    source.SetFont(&font);
    source.SetTextColor(0x0000FF);
    source.SetBackColor(0xFFFF00);
    source.SetFormat(platform::DT_CENTER);
    // Zero is an explicit margin. A copy that took it for "not set" would pick up the default
    // cell's margin instead.
    source.SetMargin(0);

    CGridCell target;
    target.CopyFrom(source);
    ASSERT_FALSE(target.UsesDefaultFont());
    // Equal contents at different addresses: the target made a record of its own.
    EXPECT_NE(target.GetFont(), source.GetFont());
    EXPECT_EQ(*target.GetFont(), font);
    EXPECT_EQ(target.GetTextColor(), 0x0000FFu);
    EXPECT_EQ(target.GetBackColor(), 0xFFFF00u);
    EXPECT_EQ(target.GetFormat(), platform::DT_CENTER);
    EXPECT_EQ(target.GetMargin(), 0u);

    // The copy owns its description: freeing the source's leaves it.
    source.SetFont(nullptr);
    ASSERT_NE(target.GetFont(), nullptr);
    EXPECT_EQ(*target.GetFont(), font);
}

// An ordinary copy would replace the format marker by the current effective value, so copying a
// cell onto itself must leave the fields alone. The long text and the own font cover storage that
// would otherwise be overwritten while it is being read.
TEST(CellModel, CopyFromItselfChangesNothing) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    CGridCell cell;
    cell.SetGrid(&grid);
    cell.SetText(u"a long text that lives on the heap");
    cell.SetState(grid::StateModified);
    const LOGFONT font = MakeFont(700, u"Mine");
    cell.SetFont(&font);
    cell.CopyFrom(cell);
    EXPECT_EQ(cell.GetText(), u"a long text that lives on the heap");
    EXPECT_EQ(cell.GetState(), grid::StateModified);
    ASSERT_FALSE(cell.UsesDefaultFont());
    EXPECT_EQ(*cell.GetFont(), font);
    // Still the marker: a self-copy does not freeze the defaults.
    grid.GetDefaultCell(false, false)->SetFormat(platform::DT_RIGHT);
    // The cell follows the change made to the default just above, which a stored format would not
    // do.
    EXPECT_EQ(cell.GetFormat(), platform::DT_RIGHT);
}

// CopyFrom carries the common cell attributes, such as the text, but neither the check mark nor
// the choice list and its style. Clone copies those as well, so the two are not interchangeable.
TEST(CellModel, CopyFromLeavesCheckAndListDataAtTheirInitialValues) {
    fake::FakePlatform platform;
    CGridCellCheck checked;
    checked.SetCheck(true);
    checked.SetText(u"box");
    CGridCellCheck check;
    check.CopyFrom(checked);
    EXPECT_EQ(check.GetText(), u"box");
    EXPECT_FALSE(check.GetCheck());

    CGridCellCombo listed;
    listed.SetChoiceList({u"one", u"two"});
    // A style other than the initial 3, so the 3 read from the target below shows that the style
    // was not copied.
    listed.SetListStyle(0);
    listed.SetText(u"two");
    CGridCellCombo list;
    list.CopyFrom(listed);
    EXPECT_EQ(list.GetText(), u"two");
    EXPECT_TRUE(list.GetChoiceList().empty());
    EXPECT_EQ(list.GetListStyle(), 3u);
}

// --- default cells ---------------------------------------------------------------

TEST(CellModel, DefaultCellRefusesStateAndData) {
    fake::FakePlatform platform;
    CGridDefaultCell cell;
    EXPECT_EQ(cell.GetState(), grid::StateReadOnly);
    EXPECT_TRUE(cell.IsReadOnly());
    cell.SetState(grid::StateSelected | grid::StateFixed);
    EXPECT_EQ(cell.GetState(), grid::StateReadOnly);
    EXPECT_FALSE(cell.IsSelected());
    cell.SetState(0);
    EXPECT_EQ(cell.GetState(), grid::StateReadOnly);
    cell.SetData(42);
    EXPECT_EQ(cell.GetData(), 0);

    // The grid's default cells behave the same.
    CGridCtrl grid;
    // Covers the four combinations of heading row and heading column, which are the four default
    // cells a grid owns.
    for (bool fixedRow : {false, true}) {
        for (bool fixedColumn : {false, true}) {
            CGridDefaultCell* d = grid.GetDefaultCell(fixedRow, fixedColumn);
            EXPECT_EQ(d->GetState(), grid::StateReadOnly);
            d->SetState(grid::StateModified);
            d->SetData(5);
            EXPECT_EQ(d->GetState(), grid::StateReadOnly);
            EXPECT_EQ(d->GetData(), 0);
        }
    }
}

TEST(CellModel, DefaultCellStartsWithDefaultFormatColoursAndMessageFont) {
    fake::FakePlatform platform;
    // Has to be set before the cell is created, because the constructor takes the message font.
    platform.messageFont = MakeFont(400, u"Message Face", -11);
    CGridDefaultCell cell;
    EXPECT_EQ(cell.GetFormat(), 0x8824u);
    // A default cell that stands alone keeps the colour markers; the system colours come in when a
    // grid sets its default cells up.
    EXPECT_EQ(cell.GetTextColor(), kDefaultColor);
    EXPECT_EQ(cell.GetBackColor(), kDefaultColor);
    EXPECT_EQ(cell.GetStyle(), 0u);
    EXPECT_EQ(cell.GetGrid(), nullptr);
    // It holds a font of its own from the start, being the end of the lookup other cells rely on.
    EXPECT_FALSE(cell.UsesDefaultFont());
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_EQ(*cell.GetFont(), platform.messageFont);
    ASSERT_NE(cell.GetRealizedFont(), nullptr);
    EXPECT_TRUE(cell.GetRealizedFont()->IsValid());
    EXPECT_EQ(cell.GetRealizedFont()->Description(), platform.messageFont);

    cell.SetStyle(0x1234);
    // Width and height can be set directly and are then kept as given, until a new font is
    // measured.
    cell.SetWidth(11);
    cell.SetHeight(12);
    EXPECT_EQ(cell.GetStyle(), 0x1234u);
    EXPECT_EQ(cell.GetWidth(), 11);
    EXPECT_EQ(cell.GetHeight(), 12);
}

TEST(CellModel, DefaultCellMeasuresTheSpecExample) {
    fake::FakePlatform platform;
    UseExampleMetrics(platform);
    CGridDefaultCell cell;
    // The margin is the width of one space, 3, and the width that of the sample string, 97. The
    // height is one and a half times the sample's height in whole numbers: 15 * 3 = 45, and 45 / 2
    // = 22.
    EXPECT_EQ(cell.GetMargin(), 3u);
    EXPECT_EQ(cell.GetWidth(), 97);
    EXPECT_EQ(cell.GetHeight(), 22);  // 15 * 3 / 2, truncated

    // A grid's four default cells measure the same way.
    CGridCtrl grid;
    for (bool fixedRow : {false, true}) {
        for (bool fixedColumn : {false, true}) {
            const CGridDefaultCell* d = grid.GetDefaultCell(fixedRow, fixedColumn);
            EXPECT_EQ(d->GetMargin(), 3u);
            EXPECT_EQ(d->GetWidth(), 97);
            EXPECT_EQ(d->GetHeight(), 22);
        }
    }
}

TEST(CellModel, DefaultCellMeasuresWithOrdinaryFakeMetrics) {
    fake::FakePlatform platform;
    // Nothing is fixed for particular strings here, so the sizes come from the character count:
    // one space gives 5, the 14 units of the sample give 14 * 5 = 70.
    platform.metrics.charWidth = 5;
    platform.metrics.lineHeight = 13;
    CGridDefaultCell cell;
    EXPECT_EQ(cell.GetMargin(), 5u);  // " " is one character
    EXPECT_EQ(cell.GetWidth(), 70);   // 14 characters
    EXPECT_EQ(cell.GetHeight(), 19);  // 13 * 3 / 2 = 19.5, truncated
}

TEST(CellModel, DefaultCellFallsBackWithoutAScreen) {
    fake::FakePlatform platform;
    UseExampleMetrics(platform);
    // Set before the cell is created, since measuring happens in the constructor.
    platform.hasScreen = false;
    CGridDefaultCell cell;
    EXPECT_EQ(cell.GetMargin(), 3u);
    // Width and height show the fallback, as the example metrics would give 97 and 22. The
    // fallback margin of 3 happens to equal the measured one.
    EXPECT_EQ(cell.GetWidth(), 40);
    EXPECT_EQ(cell.GetHeight(), 16);
    // The font is still taken and realised.
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_EQ(*cell.GetFont(), platform.messageFont);
    ASSERT_NE(cell.GetRealizedFont(), nullptr);
    EXPECT_TRUE(cell.GetRealizedFont()->IsValid());
}

TEST(CellModel, DefaultCellSetFontMeasuresAgainAndNullDoesNothing) {
    fake::FakePlatform platform;
    UseExampleMetrics(platform);
    CGridDefaultCell cell;
    ASSERT_EQ(cell.GetWidth(), 97);
    // Pointer and serial are both kept, to tell a font rebuilt inside the same object from a new
    // object.
    const platform::FontObject* realised = cell.GetRealizedFont();
    const uint64_t serial = realised->Serial();

    // Changing the metrics does not alter the cell's sizes; they are measured again when SetFont
    // runs below.
    platform.metrics.fixedExtents[u" "] = {4, 20};
    platform.metrics.fixedExtents[u" XXXXXXXXXXXX "] = {120, 21};
    const LOGFONT bigger = MakeFont(700, u"Bigger", -16);
    cell.SetFont(&bigger);
    EXPECT_EQ(cell.GetMargin(), 4u);
    EXPECT_EQ(cell.GetWidth(), 120);
    EXPECT_EQ(cell.GetHeight(), 31);  // 21 * 3 / 2
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_EQ(*cell.GetFont(), bigger);
    EXPECT_EQ(cell.GetRealizedFont(), realised);  // the cell's own object, re-created
    EXPECT_NE(realised->Serial(), serial);
    EXPECT_EQ(realised->Description(), bigger);

    // Null leaves font and sizes as they are: a default cell must have a font, since other cells
    // borrow it.
    cell.SetFont(nullptr);
    EXPECT_EQ(*cell.GetFont(), bigger);
    EXPECT_EQ(cell.GetMargin(), 4u);
    EXPECT_EQ(cell.GetWidth(), 120);
    EXPECT_EQ(cell.GetHeight(), 31);
    EXPECT_TRUE(cell.GetRealizedFont()->IsValid());

    platform.hasScreen = false;
    // The font is the one already set, yet the cell measures again. With no screen it takes the
    // fallback sizes in place of 4, 120 and 31.
    cell.SetFont(&bigger);
    EXPECT_EQ(cell.GetMargin(), 3u);
    EXPECT_EQ(cell.GetWidth(), 40);
    EXPECT_EQ(cell.GetHeight(), 16);
}

// --- creation by class ---------------------------------------------------------

// A class outside the cell family, with a factory.
class NotACell : public platform::CObject {
  public:
    static const platform::CRuntimeClass* RuntimeClass() {
        // A function-local static gives the class one descriptor at one address. That matters
        // because descriptors are compared by pointer, as in the baseClass checks below.
        static const platform::CRuntimeClass descriptor{
            "NotACell", sizeof(NotACell), [] { return std::unique_ptr<CObject>(new NotACell); },
            platform::CObject::RuntimeClass()};
        return &descriptor;
    }
};

// A descriptor that claims to be a cell class but makes something else.
const platform::CRuntimeClass* LyingDescriptor() {
    // The base named here is CGridCell, so IsDerivedFrom accepts this descriptor. Only a look at
    // the object its factory makes can show that it is not a cell.
    static const platform::CRuntimeClass descriptor{
        "Lying", sizeof(NotACell), [] { return std::unique_ptr<platform::CObject>(new NotACell); },
        CGridCell::RuntimeClass()};
    return &descriptor;
}

TEST(CellModel, DescriptorsNameTheClassesAndMakeThem) {
    fake::FakePlatform platform;
    struct Case {
        const platform::CRuntimeClass* descriptor;
        const char* name;
        const platform::CRuntimeClass* base;
        std::size_t size;
    };
    const Case cases[] = {
        {CGridCell::RuntimeClass(), "CGridCell", CGridCellBase::RuntimeClass(), sizeof(CGridCell)},
        {CGridDefaultCell::RuntimeClass(), "CGridDefaultCell", CGridCell::RuntimeClass(),
         sizeof(CGridDefaultCell)},
        {CGridCellCheck::RuntimeClass(), "CGridCellCheck", CGridCell::RuntimeClass(),
         sizeof(CGridCellCheck)},
        {CGridCellCombo::RuntimeClass(), "CGridCellCombo", CGridCell::RuntimeClass(),
         sizeof(CGridCellCombo)},
    };
    // Follows each descriptor from its name, base and size to an object made by its factory, and
    // back from that object to the same descriptor.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.descriptor->className, c.name);
        EXPECT_EQ(c.descriptor->baseClass, c.base);
        EXPECT_EQ(c.descriptor->objectSize, c.size);
        // The chain is followed through several bases: CGridCellCheck reaches CGridCellBase by way
        // of CGridCell.
        EXPECT_TRUE(c.descriptor->IsDerivedFrom(CGridCellBase::RuntimeClass()));
        EXPECT_TRUE(c.descriptor->IsDerivedFrom(platform::CObject::RuntimeClass()));
        std::unique_ptr<platform::CObject> object = c.descriptor->CreateObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), c.descriptor);
        EXPECT_TRUE(object->IsKindOf(CGridCellBase::RuntimeClass()));
        // The language's own type check, independent of what the descriptors claim.
        auto* cell = dynamic_cast<CGridCellBase*>(object.get());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetGrid(), nullptr);
    }
    // The abstract base has no factory and derives from the root only.
    EXPECT_STREQ(CGridCellBase::RuntimeClass()->className, "CGridCellBase");
    // An abstract class has nothing to make, so CreateObject gives null rather than failing.
    EXPECT_TRUE(CGridCellBase::RuntimeClass()->CreateObject() == nullptr);
    EXPECT_EQ(CGridCellBase::RuntimeClass()->baseClass, platform::CObject::RuntimeClass());
    // Derivation runs one way only: a plain cell is not a check cell, and the check and list
    // cells, both derived from CGridCell, are not derived from each other.
    EXPECT_FALSE(CGridCell::RuntimeClass()->IsDerivedFrom(CGridCellCheck::RuntimeClass()));
    EXPECT_FALSE(CGridCellCheck::RuntimeClass()->IsDerivedFrom(CGridCellCombo::RuntimeClass()));
    EXPECT_FALSE(NotACell::RuntimeClass()->IsDerivedFrom(CGridCellBase::RuntimeClass()));
}

TEST(CellModel, GridMakesNewCellsOfItsCellClass) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(1));
    EXPECT_EQ(grid.GetCell(1, 0)->GetRuntimeClass(), CGridCell::RuntimeClass());

    // The class applies to cells created from now on; existing ones are not converted.
    ASSERT_TRUE(grid.SetDefaultCellType(CGridCellCheck::RuntimeClass()));
    // The new column adds (0,1) and (1,1), and the new row then adds (2,0) and (2,1). Cells (0,0)
    // and (1,0) are older than the change of class.
    ASSERT_TRUE(grid.SetColumnCount(2));
    ASSERT_TRUE(grid.SetRowCount(3));
    EXPECT_EQ(grid.GetCell(0, 0)->GetRuntimeClass(), CGridCell::RuntimeClass());  // kept
    EXPECT_NE(dynamic_cast<CGridCellCheck*>(grid.GetCell(0, 1)), nullptr);
    EXPECT_NE(dynamic_cast<CGridCellCheck*>(grid.GetCell(2, 0)), nullptr);
    EXPECT_NE(dynamic_cast<CGridCellCheck*>(grid.GetCell(2, 1)), nullptr);
    // A cell made through a descriptor starts without a grid, so the grid has to attach itself
    // before the cell can resolve its default format.
    EXPECT_EQ(grid.GetCell(2, 1)->GetGrid(), &grid);
    EXPECT_EQ(grid.GetCell(2, 1)->GetFormat(), grid::kDefaultCellFormat);
}

TEST(CellModel, GridRefusesClassesThatAreNotCells) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    grid.SetItemText(1, 1, u"kept");
    // The address is kept because a refused change must leave the very same cell in place, not an
    // equal one.
    CGridCellBase* before = grid.GetCell(1, 1);

    struct Case {
        const char* name;
        const platform::CRuntimeClass* descriptor;
    };
    const Case cases[] = {
        {"none", nullptr},
        {"CObject", platform::CObject::RuntimeClass()},
        {"NotACell", NotACell::RuntimeClass()},
        {"CGridCellBase (no factory)", CGridCellBase::RuntimeClass()},
        {"lying descriptor", LyingDescriptor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetCellType has to make the new cell at once, so it can refuse the lying descriptor as
        // well, and it must do so before the old cell is given up.
        EXPECT_FALSE(grid.SetCellType(1, 1, c.descriptor));
        EXPECT_EQ(grid.GetCell(1, 1), before);
        EXPECT_EQ(grid.GetItemText(1, 1), u"kept");
    }
    // The null pointer needs its cast so that the elements of the braced list have one type.
    for (const platform::CRuntimeClass* descriptor :
         {static_cast<const platform::CRuntimeClass*>(nullptr), platform::CObject::RuntimeClass(),
          NotACell::RuntimeClass()}) {
        EXPECT_FALSE(grid.SetDefaultCellType(descriptor));
        // After a refusal the grid goes on with the class it had, here the initial CGridCell.
        EXPECT_EQ(grid.CreateCell(0, 0)->GetRuntimeClass(), CGridCell::RuntimeClass());
    }
    // A lying descriptor as the grid's class yields no cell rather than a wrong one.
    ASSERT_TRUE(grid.SetDefaultCellType(LyingDescriptor()));
    EXPECT_TRUE(grid.CreateCell(0, 0) == nullptr);
}

// --- CellText ----------------------------------------------------------------------

std::u16string Letters(std::size_t length, char16_t first = u'a') {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) {
        // The letters repeat after 26 units, so neighbouring units differ and a text copied from
        // the wrong offset shows up, except when it is off by a multiple of 26.
        text.push_back(static_cast<char16_t>(first + i % 26));
    }
    return text;
}

TEST(CellText, KeepsTextsOfEveryLengthInTwentyFourBytes) {
    static_assert(sizeof(CellText) == 24);
    // Ten units is the most that fits inline, so 9, 10, 11 and 12 lie on both sides of the change
    // to the heap.
    const std::size_t lengths[] = {0, 1, 2, 9, 10, 11, 12, 31, 100, 5000};
    for (std::size_t length : lengths) {
        const std::u16string text = Letters(length);
        CellText cell(text);
        EXPECT_EQ(cell.View(), text) << "length " << length;
        EXPECT_EQ(cell.Size(), length);
        EXPECT_EQ(cell.Empty(), length == 0);
    }
    CellText empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.View(), u"");
}

TEST(CellText, KeepsNulsAndSurrogatePairs) {
    // The explicit count of 5 is needed: built from the bare literal, the string would end at the
    // first NUL.
    const std::u16string withNul(u"a\0b\0c", 5);
    CellText inlineText(withNul);
    EXPECT_EQ(inlineText.Size(), 5u);
    EXPECT_EQ(inlineText.View(), withNul);
    // 5 + 20 + 5 = 30 units, which puts NULs into a heap text too.
    const std::u16string longWithNul = withNul + Letters(20) + withNul;
    CellText heapText(longWithNul);
    EXPECT_EQ(heapText.View(), longWithNul);
    // Each emoji takes two UTF-16 units, so the text has 2 + 7 + 2 = 11 units and is just too long
    // for inline storage.
    const std::u16string emoji = u"\U0001F600 smile \U0001F600";
    CellText surrogates(emoji);
    EXPECT_EQ(surrogates.View(), emoji);
}

TEST(CellText, ReassigningMovesBetweenInlineAndHeap) {
    CellText text;
    // The lengths switch between inline and heap in both directions, 3 to 40 and 40 to 10, and go
    // from one heap block to a larger one, 11 to 25.
    const std::u16string sequence[] = {Letters(3),  Letters(40), Letters(10), Letters(11),
                                       Letters(25), Letters(0),  Letters(70), Letters(1)};
    for (const std::u16string& value : sequence) {
        text.Assign(value);
        EXPECT_EQ(text.View(), value) << "length " << value.size();
        EXPECT_EQ(text.Size(), value.size());
    }
    text.Clear();
    EXPECT_TRUE(text.Empty());
    EXPECT_EQ(text.View(), u"");
}

TEST(CellText, CopiesAreIndependent) {
    // Two lengths are kept inline, 4 and 10, and two on the heap, 11 and 60, because copying works
    // differently for each.
    for (std::size_t length : {std::size_t{4}, std::size_t{10}, std::size_t{11}, std::size_t{60}}) {
        const std::u16string original = Letters(length);
        CellText a(original);
        CellText b(a);
        EXPECT_EQ(b.View(), original);
        // This text of 31 units needs the heap, so a copy that shared the storage of a long
        // original would show here as a change in a.
        b.Assign(u"changed to something quite long");
        EXPECT_EQ(a.View(), original);
        CellText c;
        c = a;
        EXPECT_EQ(c.View(), original);
        // Shrinks a to inline storage, which gives up any heap block it had; c must not have been
        // reading from that block.
        a.Assign(u"x");
        EXPECT_EQ(c.View(), original);
        if (length > 10) {
            EXPECT_NE(c.View().data(), CellText(original).View().data());
        }
    }
}

TEST(CellText, SelfAssignmentKeepsTheText) {
    for (std::size_t length :
         {std::size_t{0}, std::size_t{7}, std::size_t{10}, std::size_t{11}, std::size_t{45}}) {
        const std::u16string value = Letters(length);
        CellText text(value);
        CellText& alias = text;
        // Going through a reference keeps compilers from warning about a plain self-assignment.
        text = alias;
        EXPECT_EQ(text.View(), value) << "operator= length " << length;
        // The view points into the storage that Assign is about to replace, so the units have to
        // be copied out before the old block is released.
        text.Assign(text.View());  // the source lives inside the object itself
        EXPECT_EQ(text.View(), value) << "Assign(View()) length " << length;
    }
}

TEST(CellText, AssigningPartOfItsOwnTextWorks) {
    struct Case {
        // The text starts with length units; count units beginning at offset are then assigned
        // back to it.
        std::size_t length, offset, count;
    };
    const Case cases[] = {
        {45, 0, 5},    // heap to inline, from the start of its own block
        {45, 30, 10},  // heap to inline, the largest inline size
        {45, 3, 11},   // heap to a smaller heap block
        {45, 0, 45},   // the whole block onto itself
        {45, 10, 35},  // a tail of its own block
        {9, 2, 6},     // inline from inline
        {10, 0, 10},   // all of its inline units
    };
    for (const Case& c : cases) {
        const std::u16string value = Letters(c.length);
        CellText text(value);
        // Source and target overlap, and an inline result is written into the object while its
        // units may still sit in the old heap block. For {45, 30, 10} units 30 to 39 must be saved
        // before that block goes.
        text.Assign(text.View().substr(c.offset, c.count));
        // Compared with the separate string value, since the view that was assigned from may no
        // longer be valid.
        EXPECT_EQ(text.View(), value.substr(c.offset, c.count))
            << c.length << " " << c.offset << " " << c.count;
    }
}

TEST(CellText, CellsKeepTheirTextThroughTheCellText) {
    fake::FakePlatform platform;
    CGridCell cell;
    // Lengths 0, 5, 10, 11 and 300, so the setter is tried on both kinds of storage.
    const std::u16string texts[] = {u"", u"short", Letters(10), Letters(11), Letters(300)};
    for (const std::u16string& text : texts) {
        cell.SetText(text);
        EXPECT_EQ(cell.GetText(), text);
        EXPECT_EQ(cell.TextView(), text);
    }
    cell.SetText(Letters(40));
    // The argument borrows from the cell's own heap text of 40 units, so SetText has to be as
    // careful with overlap as CellText::Assign. The result is units 5 to 24.
    cell.SetText(cell.TextView().substr(5, 20));  // from its own text
    EXPECT_EQ(cell.GetText(), Letters(40).substr(5, 20));
}

}  // namespace
