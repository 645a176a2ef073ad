/*
 * Draws single grid cells onto a recording surface and compares the recorded operations, in order,
 * with expected lines of text. The fixture's Draw empties the shared log, draws one cell and turns
 * the log into strings through Describe, while small builders such as Fill and Text write the
 * expected strings in the same wording. The last tests measure text and cells instead and compare
 * sizes. The expected pixels follow from the fake's metrics of 7 px per character and 15 px per
 * line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCell.h"
#include "platform/HeadlessPlatform.h"
#include "platform/TextFormat.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace platform {
// Lives in the namespace of Size so that GoogleTest finds it by argument-dependent lookup and
// prints a failed size as 35x29 rather than as bytes.
[[maybe_unused]] static void PrintTo(const Size& size, std::ostream* out) {
    *out << size.cx << "x" << size.cy;
}
}  // namespace platform

namespace {

using platform::COLORREF;
using platform::Rect;
using platform::Size;

std::string Box(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Pads to six digits, so black reads 000000. A larger value, such as a format flag set, takes up
// to eight digits and still fits the buffer.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", value);
    return text;
}

// One recorded operation as a line of text, so a failed comparison reads as a diff.
std::string Describe(const fake::DrawOp& op) {
    using Kind = fake::DrawOp::Kind;
    switch (op.kind) {
        case Kind::Fill:
            return "fill " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::Frame:
            return "frame " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::SunkenEdge:
            return "sunken " + Box(op.rect);
        case Kind::Line:
            return "line " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::Text:
            return "text '" + fake::Utf8(op.text) + "' " + Box(op.rect) + " " + Hex(op.colour) +
                   " fmt " + Hex(op.format);
        // A kind without a wording of its own still yields a line, so an unexpected operation
        // makes the comparison fail instead of going unnoticed.
        default:
            return "other " + Box(op.rect);
    }
}

// Keeps the order of the log, so comparing two lists also checks that a fill comes before the
// frame and the text drawn over it.
std::vector<std::string> Describe(const std::vector<fake::DrawOp>& log) {
    std::vector<std::string> lines;
    for (const fake::DrawOp& op : log) {
        lines.push_back(Describe(op));
    }
    return lines;
}

// This builder and the ones below must match the wording of Describe character for character,
// because expected and recorded operations are compared as strings.
std::string Fill(Rect r, COLORREF c) {
    return "fill " + Box(r) + " " + Hex(c);
}
std::string Frame(Rect r, COLORREF c) {
    return "frame " + Box(r) + " " + Hex(c);
}
std::string Sunken(Rect r) {
    return "sunken " + Box(r);
}
// A line from (x0, y0) to (x1, y1), the end point excluded.
std::string Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, COLORREF c) {
    // Box only prints the two end points here, so its edges need not be in order: the top line of
    // a raised heading runs from right to left and reads (139,50,100,50).
    return "line " + Box({x0, y0, x1, y1}) + " " + Hex(c);
}
std::string Text(const std::string& text, Rect r, COLORREF c, uint32_t format) {
    return "text '" + text + "' " + Box(r) + " " + Hex(c) + " fmt " + Hex(format);
}

constexpr COLORREF kWhite = platform::RGB(255, 255, 255);
constexpr COLORREF kBlack = platform::RGB(0, 0, 0);
const COLORREF kHighlight = platform::ClassicSysColor(platform::SystemColor::Highlight);
const COLORREF kHighlightText = platform::ClassicSysColor(platform::SystemColor::HighlightText);
const COLORREF kButtonHighlight = platform::ClassicSysColor(platform::SystemColor::ButtonHighlight);
const COLORREF kDarkShadow = platform::ClassicSysColor(platform::SystemColor::DarkShadow3D);
constexpr COLORREF kOwnBack = platform::RGB(0x99, 0x66, 0x33);
constexpr COLORREF kOwnText = platform::RGB(0x33, 0x22, 0x11);

// The default cells' format already holds DT_NOPREFIX.
constexpr uint32_t kFormat = grid::kDefaultCellFormat | platform::DT_NOPREFIX;
// The fake measures 7 px per character, so the default margin (one space) is 7.
constexpr int32_t kMargin = 7;
// Cell rectangles include their right and bottom pixels.
constexpr Rect kCell{100, 50, 139, 71};
// The cell shrunk by the margin, then grown by two at the right and bottom.
constexpr Rect kTextArea{kCell.left + kMargin, kCell.top + kMargin, kCell.right - kMargin + 2,
                         kCell.bottom - kMargin + 2};
// Fills and frames exclude right and bottom: this covers the whole cell.
constexpr Rect kWholeCell{kCell.left, kCell.top, kCell.right + 1, kCell.bottom + 1};

class CellDraw : public ::testing::Test {
  protected:
    // Row 3 and column 2 name a data cell, outside heading row 0 and heading column 0.
    static constexpr int32_t kRow = 3;
    static constexpr int32_t kColumn = 2;

    void SetUp() override {
        // The grid gets a real layout because a data cell and a heading draw differently, and the
        // tests need both.
        fake::LayOutGrid(grid, nullptr, {0, 0, 600, 300}, {.rows = 8, .columns = 6});
        for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
            for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
                grid.SetItemText(row, column, u"abc");
            }
        }
    }

    // Draws a cell into a fresh surface and returns what it drew.
    std::vector<std::string> Draw(int32_t row, int32_t column, Rect rect, bool erase,
                                  bool* drawn = nullptr) {
        // A new surface for each call, so no pen, font or colour selected by an earlier draw can
        // affect this one.
        fake::FakeSurface surface(log, platform.metrics, {0, 0, 600, 300});
        // The log is shared between calls and still holds the previous drawing; emptying it here
        // leaves only what the next line records.
        log->clear();
        // Asks the cell directly rather than painting the grid, so no neighbouring cell or grid
        // line gets into the log. The rectangle is the caller's and need not match the cell's
        // place in the layout.
        const bool result = grid.GetCell(row, column)->Draw(&surface, row, column, rect, erase);
        if (drawn != nullptr) {
            *drawn = result;
        }
        return Describe(*log);
    }

    // Declared before the grid, so it is built first and destroyed last: the grid's default cells
    // take their font and measurements from the platform.
    fake::FakePlatform platform;
    grid::CGridCtrl grid;
    std::shared_ptr<std::vector<fake::DrawOp>> log = std::make_shared<std::vector<fake::DrawOp>>();
};

// The order is fill, focus frame, text. Without erase the background is filled only for a cell
// that is selected or has its own back colour; with erase a plain cell is filled white. Selection
// overrides both of the cell's own colours. The focus frame takes the colour of the text: black by
// default, kOwnText with an own colour, kHighlightText when the cell is selected too.
TEST_F(CellDraw, ColoursFollowTheCellState) {
    struct Case {
        const char* name;
        uint32_t state;
        COLORREF back;
        COLORREF text;
        bool erase;
        std::vector<std::string> ops;
    };
    constexpr COLORREF kDefault = platform::kDefaultColor;
    // With kCell at (100,50,139,71) and a margin of 7, kTextArea is (107,57,134,66) and kWholeCell
    // is (100,50,140,72).
    const Case cases[] = {
        {.name = "plain",
         .state = 0,
         .back = kDefault,
         .text = kDefault,
         .erase = false,
         .ops = {Text("abc", kTextArea, kBlack, kFormat)}},
        {.name = "plain, erased",
         .state = 0,
         .back = kDefault,
         .text = kDefault,
         .erase = true,
         .ops = {Fill(kWholeCell, kWhite), Text("abc", kTextArea, kBlack, kFormat)}},
        {.name = "own back colour is filled without erase",
         .state = 0,
         .back = kOwnBack,
         .text = kDefault,
         .erase = false,
         .ops = {Fill(kWholeCell, kOwnBack), Text("abc", kTextArea, kBlack, kFormat)}},
        {.name = "own text colour",
         .state = 0,
         .back = kDefault,
         .text = kOwnText,
         .erase = false,
         .ops = {Text("abc", kTextArea, kOwnText, kFormat)}},
        {.name = "selected, whatever its own colours",
         .state = grid::StateSelected,
         .back = kOwnBack,
         .text = kOwnText,
         .erase = false,
         .ops = {Fill(kWholeCell, kHighlight), Text("abc", kTextArea, kHighlightText, kFormat)}},
        {.name = "focused: a frame inside the cell, no fill",
         .state = grid::StateFocused,
         .back = kDefault,
         .text = kDefault,
         .erase = false,
         .ops = {Frame(kCell, kBlack), Text("abc", kTextArea, kBlack, kFormat)}},
        {.name = "focused, erased",
         .state = grid::StateFocused,
         .back = kDefault,
         .text = kDefault,
         .erase = true,
         .ops = {Fill(kWholeCell, kWhite), Frame(kCell, kBlack),
                 Text("abc", kTextArea, kBlack, kFormat)}},
        {.name = "focused keeps its own colours",
         .state = grid::StateFocused,
         .back = kOwnBack,
         .text = kOwnText,
         .erase = false,
         .ops = {Fill(kWholeCell, kOwnBack), Frame(kCell, kOwnText),
                 Text("abc", kTextArea, kOwnText, kFormat)}},
        {.name = "focused and selected",
         .state = grid::StateFocused | grid::StateSelected,
         .back = kOwnBack,
         .text = kOwnText,
         .erase = false,
         .ops = {Fill(kWholeCell, kHighlight), Frame(kCell, kHighlightText),
                 Text("abc", kTextArea, kHighlightText, kFormat)}},
    };
    grid::CGridCellBase* cell = grid.GetCell(kRow, kColumn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State and both colours are set in each case, so nothing carries over from the case
        // before on this reused cell.
        cell->SetState(c.state);
        cell->SetBackColor(c.back);
        cell->SetTextColor(c.text);
        bool drawn = false;
        EXPECT_EQ(Draw(kRow, kColumn, kCell, c.erase, &drawn), c.ops);
        EXPECT_TRUE(drawn);
    }
}

// A look whose highlight is too light to stand out gives selected cells a
// frame; the focus frame then goes inside it.
TEST_F(CellDraw, ASelectionFrameLiesInsideSelectedCellsWithTheFocusFrameWithinIt) {
    constexpr COLORREF kSelectionFrame = platform::RGB(0x31, 0x6A, 0xC5);
    // SetUp has already laid the grid out, so the test passes only if this colour is looked up
    // after that.
    platform.colours[platform::SystemColor::HighlightFrame] = kSelectionFrame;
    // One pixel in from kCell on each side, (101,51,138,70), where the focus frame goes once the
    // selection frame has taken the outer pixels. A cell that is focused but not selected has no
    // selection frame, so its focus frame stays on kCell.
    constexpr Rect kInside{kCell.left + 1, kCell.top + 1, kCell.right - 1, kCell.bottom - 1};
    struct Case {
        const char* name;
        uint32_t state;
        std::vector<std::string> ops;
    };
    const Case cases[] = {
        {.name = "selected",
         .state = grid::StateSelected,
         .ops = {Fill(kWholeCell, kHighlight), Frame(kCell, kSelectionFrame),
                 Text("abc", kTextArea, kHighlightText, kFormat)}},
        {.name = "selected and focused",
         .state = grid::StateSelected | grid::StateFocused,
         .ops = {Fill(kWholeCell, kHighlight), Frame(kCell, kSelectionFrame),
                 Frame(kInside, kHighlightText), Text("abc", kTextArea, kHighlightText, kFormat)}},
        {.name = "focused only",
         .state = grid::StateFocused,
         .ops = {Frame(kCell, kBlack), Text("abc", kTextArea, kBlack, kFormat)}},
    };
    grid::CGridCellBase* cell = grid.GetCell(kRow, kColumn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->SetState(c.state);
        EXPECT_EQ(Draw(kRow, kColumn, kCell, false), c.ops);
    }
}

TEST_F(CellDraw, HeadingsOfTheFocusRowAndColumnLookPressed) {
    struct Case {
        const char* name;
        int32_t row;
        int32_t column;
        bool sunken;
    };
    const Case cases[] = {
        {.name = "heading of the focus row", .row = 5, .column = 0, .sunken = true},
        {.name = "heading of the focus column", .row = 0, .column = 3, .sunken = true},
        {.name = "heading of another row", .row = 4, .column = 0, .sunken = false},
        {.name = "heading of another column", .row = 0, .column = 2, .sunken = false},
        {.name = "corner", .row = 0, .column = 0, .sunken = false},
    };
    // Pressed: the edge covers the whole cell, the text sits one pixel further in.
    const std::vector<std::string> pressed = {
        Sunken(kWholeCell),
        Text("abc", {kTextArea.left + 1, kTextArea.top + 1, kTextArea.right, kTextArea.bottom},
             kBlack, kFormat)};
    // Raised: light top and left, dark right and bottom, on the cell's outer pixels.
    const std::vector<std::string> raised = {
        Line(kCell.right, kCell.top, kCell.left, kCell.top, kButtonHighlight),
        Line(kCell.left, kCell.top, kCell.left, kCell.bottom, kButtonHighlight),
        Line(kCell.right, kCell.top, kCell.right, kCell.bottom, kDarkShadow),
        Line(kCell.right, kCell.bottom, kCell.left, kCell.bottom, kDarkShadow),
        Text("abc",
             {kTextArea.left + 1, kTextArea.top + 1, kTextArea.right - 1, kTextArea.bottom - 1},
             kBlack, kFormat)};
    // Focus on row 5, column 3 presses the headings at (5,0) and (0,3). The corner belongs to row
    // 0 and column 0 and stays raised.
    grid.SetFocusedCell(5, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rectangle is used for each heading, so only row and column decide the look. The
        // text area is (108,58,134,66) when pressed and (108,58,133,65) when raised: a raised
        // heading also gives up a pixel at the right and bottom.
        EXPECT_EQ(Draw(c.row, c.column, kCell, false), c.sunken ? pressed : raised);
    }
}

TEST_F(CellDraw, TextAreaIsTheCellLessItsMarginGrownByTwo) {
    struct Case {
        uint32_t margin;
        uint32_t format;
        Rect textArea;
        uint32_t drawnFormat;
    };
    // For margin 0 the right edge is 139 - 0 + 2 = 141 and the bottom 71 + 2 = 73; for margin 3
    // they are 139 - 3 + 2 = 138 and 71 - 3 + 2 = 70. DT_NOPREFIX is added to the drawn format
    // although the cell's own format lacks it, so an ampersand is drawn as a character.
    const Case cases[] = {
        {.margin = 0,
         .format = platform::DT_SINGLELINE,
         .textArea = {100, 50, 141, 73},
         .drawnFormat = platform::DT_SINGLELINE | platform::DT_NOPREFIX},
        {.margin = 3,
         .format = platform::DT_CENTER | platform::DT_WORDBREAK,
         .textArea = {103, 53, 138, 70},
         .drawnFormat = platform::DT_CENTER | platform::DT_WORDBREAK | platform::DT_NOPREFIX},
    };
    grid::CGridCellBase* cell = grid.GetCell(kRow, kColumn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        cell->SetMargin(c.margin);
        cell->SetFormat(c.format);
        // A single text operation is expected: the cell has default colours, no state and no
        // erase, so nothing is filled or framed.
        EXPECT_EQ(Draw(kRow, kColumn, kCell, false),
                  std::vector{Text("abc", c.textArea, kBlack, c.drawnFormat)});
    }
}

TEST_F(CellDraw, CellsWithoutRoomAreNotDrawn) {
    struct Case {
        const char* name;
        Rect rect;
        bool drawn;
    };
    // Right and bottom are inclusive, so left 10 and right 10 still name one pixel column. A cell
    // is drawn only when right is greater than left and bottom greater than top.
    const Case cases[] = {
        {.name = "one pixel wide", .rect = {10, 10, 10, 31}, .drawn = false},
        {.name = "one pixel high", .rect = {10, 10, 40, 10}, .drawn = false},
        {.name = "inverted", .rect = {10, 10, 9, 31}, .drawn = false},
        {.name = "two pixels wide", .rect = {10, 10, 11, 31}, .drawn = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the opposite of the expected answer, so a result that was never written could
        // not pass.
        bool drawn = !c.drawn;
        // Erase is on, so a cell that is drawn leaves at least its fill in the log, however little
        // room there is for text.
        const std::vector<std::string> ops = Draw(kRow, kColumn, c.rect, true, &drawn);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(ops.empty(), !c.drawn);
    }
}

TEST_F(CellDraw, NeedsAGridAndASurface) {
    grid::CGridCell loose;
    loose.SetText(u"abc");
    fake::FakeSurface surface(log, platform.metrics, {0, 0, 600, 300});
    // A cell outside a grid has no default cell to take its format, margin and font from; it
    // reports false and records nothing.
    EXPECT_FALSE(loose.Draw(&surface, kRow, kColumn, kCell, true));
    EXPECT_FALSE(grid.GetCell(kRow, kColumn)->Draw(nullptr, kRow, kColumn, kCell, true));
    EXPECT_TRUE(log->empty());
}

TEST_F(CellDraw, DrawingLeavesTheSurfaceStateAsItFoundIt) {
    platform::LOGFONT bold = platform::ClassicMessageFont();
    bold.lfWeight = platform::FW_BOLD;
    // A bold font on a heading makes drawing select both a font other than the caller's and pens
    // for the raised edge, so there is something to put back.
    grid.SetItemFont(0, kColumn, &bold);
    const platform::Pen pen{false, kOwnBack};
    const platform::FontObject font(platform::ClassicMessageFont());

    fake::FakeSurface surface(log, platform.metrics, {0, 0, 600, 300});
    surface.SelectPen(pen);
    surface.SelectFont(&font);
    surface.SetTextColor(kOwnText);
    ASSERT_TRUE(grid.GetCell(0, kColumn)->Draw(&surface, 0, kColumn, kCell, true));

    // The heading's own font was used for its text, and nothing it chose stays selected.
    ASSERT_FALSE(log->empty());
    // The text is the last operation, after the edge lines, so the last entry shows which font was
    // in use for it.
    EXPECT_EQ(log->back().fontWeight, platform::FW_BOLD);
    // SelectPen and SetTextColor return the value they replace, which is how the state left behind
    // by Draw is read here.
    EXPECT_EQ(surface.SelectPen({}), pen);
    EXPECT_EQ(surface.SelectedFont(), &font);
    EXPECT_EQ(surface.SetTextColor(kBlack), kOwnText);
}

// Records the rectangle each measuring DrawText call starts from.
class MeasuringSurface : public fake::FakeSurface {
  public:
    using fake::FakeSurface::FakeSurface;
    int DrawText(std::u16string_view text, Rect& rect, uint32_t format) override {
        // The width must be taken before the base call, because DrawText with DT_CALCRECT writes
        // the measured size back into the rectangle.
        if ((format & platform::DT_CALCRECT) != 0) {
            wrapWidths.push_back(rect.Width());
        }
        return fake::FakeSurface::DrawText(text, rect, format);
    }
    std::vector<int32_t> wrapWidths;
};

// One line of "abc" gives 3 * 7 + 14 = 35 by 15 + 14 = 29. With word break, "abcde" is the widest
// line, giving 35 + 14 = 49 by 2 * 15 + 14 = 44. With DT_SINGLELINE added the line feed counts as
// a character: 8 * 7 + 14 = 70. After a quarter turn the line height gives the width, 15 + 14 =
// 29.
TEST_F(CellDraw, TextExtentAddsMarginsAndWrapsAtTheWidestLine) {
    // Escapement counts tenths of a degree, so 900 is 90 degrees and 450 is 45.
    constexpr int32_t kQuarterTurn = 900;
    constexpr int32_t kEighthTurn = 450;
    struct Case {
        const char* name;
        // No text and empty text differ: the first gives the default cell's size, 98 by 22, the
        // second one empty line with its margins, 14 by 29.
        std::optional<std::u16string> text;
        uint32_t format;
        int32_t escapement;
        Size size;
        // Widths handed to measuring DrawText calls. Only the word break case makes one, with 36:
        // the 35 px of the widest line plus one. An empty list means that DrawText was not used to
        // measure.
        std::vector<int32_t> wrapWidths;
    };
    // 7 px per character and 15 px per line, plus a 7 px margin on every side.
    const Case cases[] = {
        {.name = "no text: the default cell's size",
         .text = std::nullopt,
         .format = grid::kDefaultCellFormat,
         .escapement = 0,
         .size = {98, 22},
         .wrapWidths = {}},
        {.name = "empty text still measures",
         .text = u"",
         .format = grid::kDefaultCellFormat,
         .escapement = 0,
         .size = {14, 29},
         .wrapWidths = {}},
        {.name = "one line",
         .text = u"abc",
         .format = grid::kDefaultCellFormat,
         .escapement = 0,
         .size = {35, 29},
         .wrapWidths = {}},
        {.name = "word break: the longer second line sets the width",
         .text = u"ab\nabcde",
         .format = platform::DT_WORDBREAK,
         .escapement = 0,
         .size = {49, 44},
         .wrapWidths = {36}},
        {.name = "word break with single line measures one line",
         .text = u"ab\nabcde",
         .format = platform::DT_WORDBREAK | platform::DT_SINGLELINE,
         .escapement = 0,
         .size = {70, 29},
         .wrapWidths = {}},
        {.name = "turned a quarter",
         .text = u"abc",
         .format = grid::kDefaultCellFormat,
         .escapement = kQuarterTurn,
         .size = {29, 63},
         .wrapWidths = {}},
        {.name = "turned a quarter the other way",
         .text = u"abc",
         .format = grid::kDefaultCellFormat,
         .escapement = -kQuarterTurn,
         .size = {29, 63},
         .wrapWidths = {}},
        {.name = "turned an eighth is not swapped",
         .text = u"abc",
         .format = grid::kDefaultCellFormat,
         .escapement = kEighthTurn,
         .size = {35, 29},
         .wrapWidths = {}},
    };
    grid::CGridCellBase* cell = grid.GetCell(kRow, kColumn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LOGFONT font = platform::ClassicMessageFont();
        font.lfEscapement = c.escapement;
        cell->SetFont(&font);
        cell->SetFormat(c.format);
        // A new surface for each case, because wrapWidths only grows.
        MeasuringSurface surface(log, platform.metrics, {0, 0, 600, 300});
        const std::optional<std::u16string_view> text =
            c.text ? std::optional<std::u16string_view>(*c.text) : std::nullopt;

        EXPECT_EQ(cell->GetTextExtent(text, &surface), c.size);
        EXPECT_EQ(surface.wrapWidths, c.wrapWidths);
    }
}

TEST_F(CellDraw, TextExtentWithoutASurfaceMeasuresOnTheWindowOrFallsBack) {
    const grid::CGridCellBase* cell = grid.GetCell(kRow, kColumn);
    // The fixture's grid has a window to measure on, so the result equals that of an explicit
    // surface.
    EXPECT_EQ(cell->GetTextExtent(u"abc", nullptr), (Size{35, 29}));

    grid::CGridCtrl windowless;
    windowless.SetRowCount(1);
    windowless.SetColumnCount(1);
    // Without a window there is nothing to measure on, and the default cell's size is given: 14 *
    // 7 = 98 wide, 15 * 3 / 2 = 22 high.
    EXPECT_EQ(windowless.GetCell(0, 0)->GetTextExtent(u"abc", nullptr), (Size{98, 22}));
}

// A data cell adds one pixel each way for the grid line, 35 + 1 by 29 + 1. A heading adds one more
// each way for its border, 37 by 31, whether it is a heading by its row or by its column.
TEST_F(CellDraw, MeasureCellLeavesRoomForGridLineAndHeadingBorder) {
    struct Case {
        const char* name;
        int32_t row;
        int32_t column;
        Size size;
    };
    // "abc" measures 35 x 29 with its margins.
    const Case cases[] = {
        {.name = "data cell", .row = kRow, .column = kColumn, .size = {36, 30}},
        {.name = "heading row cell", .row = 0, .column = kColumn, .size = {37, 31}},
        {.name = "heading column cell", .row = kRow, .column = 0, .size = {37, 31}},
    };
    fake::FakeSurface surface(log, platform.metrics, {0, 0, 600, 300});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.GetCell(c.row, c.column)->MeasureCell(&surface), c.size);
    }
}

}  // namespace
