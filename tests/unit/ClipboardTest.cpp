/*
 * Exercises copy, cut, delete, paste and drag handling of a grid on a fake platform whose
 * clipboard is an optional string. Copy tests fix the exact bytes written; paste tests feed text
 * through the grid and compare cell texts, selection, focus and the host's notifications. The host
 * sink and the grid subclass can veto single edits, which shows that a paste runs as a series of
 * cell edits. The last tests drive the text parser alone, first on decoded text, then on raw UTF-8
 * bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/exchange/ClipboardText.h"
#include "platform/TextConversion.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace {

using grid::CCellID;
using grid::CellRange;
using grid::CGridCtrl;
using namespace std::string_literals;

// With one heading row and column, the data cells are rows 1 to 7 and columns 1 to 5; expected
// cut-offs below are counted from these limits.
constexpr int32_t kRows = 8;
constexpr int32_t kColumns = 6;
constexpr platform::Rect kHostRect{0, 0, 800, 600};
constexpr platform::Rect kGridRect{0, 0, 600, 400};
constexpr uint32_t ID_EDIT_COPY = 57634;
constexpr uint32_t ID_EDIT_CUT = 57635;
constexpr uint32_t ID_EDIT_PASTE = 57637;
constexpr uint32_t ID_EDIT_SELECT_ALL = 57642;

// One notification the host received.
struct Notice {
    // The code is kept by name so that a failed comparison prints readable text.
    std::string code;
    int32_t row;
    int32_t column;
    friend bool operator==(const Notice&, const Notice&) = default;
    friend void PrintTo(const Notice& n, std::ostream* out) {
        *out << n.code << "(" << n.row << "," << n.column << ")";
    }
};

// Records the edit notifications and answers them as a test says.
class HostSink : public platform::WindowSink {
  public:
    // Records begin-edit and end-edit notices in the order sent, keeps cut-off reports whole, and
    // passes each code on to the test's reply. Without a reply it answers 0, which lets an edit go
    // on; the tests answer -1 to refuse it.
    intptr_t OnNotify(uint32_t /*id*/, const platform::NMHDR& header) override {
        const auto& n = reinterpret_cast<const platform::GridNotification&>(header);
        if (header.code == grid::NotifyBeginEdit || header.code == grid::NotifyEndEdit) {
            notices.push_back({fake::NotificationName(header.code), n.row, n.column});
        }
        if (header.code == grid::NotifyPasteCutOff) {
            // Stored by value, so the report can be read after the notification has returned.
            cutOffs.push_back(reinterpret_cast<const grid::PasteCutOff&>(header));
        }
        return reply ? reply(header.code, n.row, n.column) : 0;
    }
    std::vector<Notice> notices;
    std::vector<grid::PasteCutOff> cutOffs;
    std::function<intptr_t(int32_t code, int32_t row, int32_t column)> reply;
};

// A grid whose cells can refuse a text.
class CheckingGrid : public CGridCtrl {
  public:
    // Accepts any text until a test sets refuse, whose true result means the text is turned down.
    bool AcceptEditText(int32_t row, int32_t column, std::u16string_view text) override {
        return !refuse || !refuse(row, column, text);
    }
    std::function<bool(int32_t, int32_t, std::u16string_view)> refuse;
};

// A hosted 8 x 6 grid, one heading row and column, every data cell holding
// "r<row>c<column>", no modified marks, nothing selected, focus on (1, 1).
struct ClipGrid : fake::FakeGridHost<HostSink> {
    ClipGrid() {
        fake::LayOutGrid(grid, host.get(), kGridRect, {.rows = kRows, .columns = kColumns});
        for (int32_t r = 1; r < kRows; ++r) {
            for (int32_t c = 1; c < kColumns; ++c) {
                grid.SetItemText(r, c, Original(r, c));
                // Clearing the state after the text also wipes a modified mark that setting the
                // text may have left.
                grid.SetItemState(r, c, 0);
            }
        }
        grid.SetFocusedCell(1, 1);
    }
    static std::u16string Original(int32_t r, int32_t c) {
        return platform::FromUtf8("r" + std::to_string(r) + "c" + std::to_string(c));
    }
    void Select(const CellRange& range) { grid.SelectCellRange(range, false, true); }
    // Fills a block starting at the given cell and clears just the modified bit, so a selection or
    // read-only state set earlier survives, unlike in the constructor.
    void SetTexts(int32_t row, int32_t column,
                  const std::vector<std::vector<std::u16string>>& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const int32_t atRow = row + static_cast<int32_t>(r);
                const int32_t atColumn = column + static_cast<int32_t>(c);
                grid.SetItemText(atRow, atColumn, rows[r][c]);
                grid.SetItemState(atRow, atColumn,
                                  grid.GetItemState(atRow, atColumn) & ~grid::StateModified);
            }
        }
    }
    // The texts of a block, a line per row, cells parted by '|'.
    std::string Texts(const CellRange& block) const {
        // A row of two cells reads "r2c1|r2c2" plus a line feed; emptied cells show as nothing
        // between the bars.
        std::string out;
        for (int32_t r = block.minRow; r <= block.maxRow; ++r) {
            for (int32_t c = block.minCol; c <= block.maxCol; ++c) {
                out += fake::Utf8(grid.GetItemText(r, c)) + (c < block.maxCol ? "|" : "\n");
            }
        }
        return out;
    }
    // Hands the text to the grid directly, past the platform's clipboard and the choice of a
    // target. An empty optional stands for data without text, and false means the whole paste was
    // refused.
    bool Paste(int32_t row, int32_t column, std::optional<std::string> block) {
        return grid.ApplyClipboardText(row, column, platform::TextDataObject(std::move(block)));
    }
    bool Modified(int32_t r, int32_t c) const {
        return (grid.GetItemState(r, c) & grid::StateModified) != 0;
    }
    bool ReadOnly(int32_t r, int32_t c) {
        return grid.SetItemState(r, c, grid.GetItemState(r, c) | grid::StateReadOnly);
    }
    // Turns a cell into a check cell with the given mark and text.
    grid::CGridCellCheck& MakeCheck(int32_t r, int32_t c, bool checked,
                                    std::u16string_view text = {}) {
        // The type comes first, as mark and text belong to the new cell. The modified bit is
        // cleared last, so a test sees just the marks its own edits leave.
        EXPECT_TRUE(grid.SetCellType(r, c, grid::CGridCellCheck::RuntimeClass()));
        auto& check = dynamic_cast<grid::CGridCellCheck&>(*grid.GetCell(r, c));
        check.SetCheck(checked);
        grid.SetItemText(r, c, text);
        grid.SetItemState(r, c, grid.GetItemState(r, c) & ~grid::StateModified);
        return check;
    }
    bool Checked(int32_t r, int32_t c) const {
        return dynamic_cast<const grid::CGridCellCheck&>(*grid.GetCell(r, c)).GetCheck();
    }
    // Lists cells row by row over the whole grid, headings included. Block() uses the same order,
    // so the two vectors can be compared directly.
    std::vector<CCellID> Selected() const {
        std::vector<CCellID> cells;
        for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
            for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
                if (grid.IsCellSelected(r, c)) {
                    cells.emplace_back(r, c);
                }
            }
        }
        return cells;
    }
    static std::vector<CCellID> Block(const CellRange& range) {
        std::vector<CCellID> cells;
        for (int32_t r = range.minRow; r <= range.maxRow; ++r) {
            for (int32_t c = range.minCol; c <= range.maxCol; ++c) {
                cells.emplace_back(r, c);
            }
        }
        return cells;
    }

    CheckingGrid grid;
};

// --- copy --------------------------------------------------------------------------

struct CopyCase {
    // The arrange step runs after the block has been filled and selected. The expected bytes are a
    // std::string because they end in a zero byte, which a plain C string comparison would lose.
    const char* name;
    std::function<void(ClipGrid&)> arrange;
    std::string bytes;
};

// A selected column that is hidden is skipped with its tab if another column follows, but a hidden
// last column still leaves the tab before it, and a hidden last row leaves the line end before it.
// An unselected cell keeps its place as an empty field, so the columns stay aligned.
TEST(Clipboard, CopyWritesTheSelectedBlockAsTabbedLines) {
    const CellRange block(2, 1, 3, 3);
    const CopyCase cases[] = {
        {"all selected", [](ClipGrid&) {}, "a\tb\tc\r\nd\te\tf\0"s},
        {"one cell not selected", [](ClipGrid& g) { g.grid.SetItemState(2, 2, 0); },
         "a\t\tc\r\nd\te\tf\0"s},
        {"middle column hidden", [](ClipGrid& g) { g.grid.SetColumnWidth(2, 0); },
         "a\tc\r\nd\tf\0"s},
        {"last column hidden", [](ClipGrid& g) { g.grid.SetColumnWidth(3, 0); },
         "a\tb\t\r\nd\te\t\0"s},
        {"last row hidden", [](ClipGrid& g) { g.grid.SetRowHeight(3, 0); }, "a\tb\tc\r\n\0"s},
        {"texts written verbatim, in UTF-8",
         [](ClipGrid& g) {
             // Quotes that neither lead the text nor come with a tab, comma or line break are
             // written as they are, without quoting the field.
             g.grid.SetItemText(2, 1, u"x y \"z\"");
             // Characters of two, three and four UTF-8 bytes; the last is a surrogate pair in the
             // cell's UTF-16 text.
             g.grid.SetItemText(3, 3, u"\u00e9\u20ac\U0001F600");
         },
         "x y \"z\"\tb\tc\r\nd\te\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0"s},
        // As spreadsheets write them, so that a paste gives them back whole.
        {"a tab, a comma, a line break or a leading quote is quoted, its quotes doubled",
         [](ClipGrid& g) {
             g.grid.SetItemText(2, 1, u"x y\tz");
             g.grid.SetItemText(2, 2, u"\"q\" r");
             // The comma forces the quoting here, and only then are the inner quotes doubled:
             // "loop" becomes ""loop"" inside the quoted field.
             g.grid.SetItemText(2, 3, u"wait, then \"loop\"");
             g.grid.SetItemText(3, 1, u"one\r\ntwo");
             // A carriage return alone counts as a line break too, so this text is quoted.
             g.grid.SetItemText(3, 3, u"a\rb \"c\"");
         },
         "\"x y\tz\"\t\"\"\"q\"\" r\"\t\"wait, then \"\"loop\"\"\"\r\n\"one\r\ntwo\"\te\t\"a\rb \"\"c\"\"\"\0"s},
        {"a check cell copies its mark as 1 or 0, not its text",
         [](ClipGrid& g) {
             g.MakeCheck(2, 1, true, u"a");
             g.MakeCheck(2, 2, false, u"hidden");
             g.MakeCheck(3, 2, false);
             // Unselected, this check cell gives an empty field instead of 0.
             g.grid.SetItemState(3, 2, 0);
         },
         "1\t0\tc\r\nd\t\tf\0"s},
        {"an unpaired surrogate becomes U+FFFD",
         [](ClipGrid& g) { g.grid.SetItemText(2, 1, std::u16string(1, char16_t{0xD800})); },
         "\xEF\xBF\xBD\tb\tc\r\nd\te\tf\0"s},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        g.SetTexts(2, 1, {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}});
        g.Select(block);
        c.arrange(g);
        g.grid.OnEditCopy();
        ASSERT_TRUE(g.platform.clipboard.has_value());
        EXPECT_EQ(*g.platform.clipboard, c.bytes);
        // Copying changes nothing in the grid.
        EXPECT_TRUE(g.sink.notices.empty());
    }
}

TEST(Clipboard, CopyAndCutWithNothingSelectedLeaveTheClipboardAlone) {
    ClipGrid g;
    g.platform.clipboard = "kept";
    g.grid.OnEditCopy();
    g.grid.OnEditCut();
    EXPECT_EQ(g.platform.clipboard, "kept");
    // The write count also rules out that the same text was written back.
    EXPECT_EQ(g.platform.clipboardWrites, 0);
    EXPECT_TRUE(g.sink.notices.empty());
    EXPECT_EQ(g.grid.GetItemText(1, 1), u"r1c1");
}

// A read-only cell takes part in the copy but keeps its text: "b" appears both in the clipboard
// and in the grid, and its cell gets no modified mark.
TEST(Clipboard, CutCopiesEveryTextAndEmptiesAllButReadOnlyCells) {
    ClipGrid g;
    g.SetTexts(2, 1, {{u"a", u"b"}, {u"c", u"d"}});
    g.Select({2, 1, 3, 2});
    g.ReadOnly(2, 2);
    g.grid.OnEditCut();
    EXPECT_EQ(g.platform.clipboard, "a\tb\r\nc\td\0"s);
    EXPECT_EQ(g.Texts({2, 1, 3, 2}), "|b\n|\n");
    EXPECT_FALSE(g.Modified(2, 2));
    EXPECT_TRUE(g.Modified(3, 1));
    // The selection stays.
    EXPECT_EQ(g.grid.CountSelectedCells(), 4);
}

// With the whole grid locked, cut does not even copy, in contrast to a single read-only cell
// inside the selection.
TEST(Clipboard, CutOnAReadOnlyGridDoesNothing) {
    ClipGrid g;
    g.Select({2, 1, 2, 2});
    g.grid.SetEditable(false);
    g.grid.OnEditCut();
    EXPECT_FALSE(g.platform.clipboard.has_value());
    EXPECT_EQ(g.grid.GetItemText(2, 1), u"r2c1");
}

TEST(Clipboard, DeleteEmptiesTheSelectionAndLeavesTheClipboardAlone) {
    ClipGrid g;
    g.platform.clipboard = "kept";
    g.Select({2, 1, 3, 2});
    g.grid.SetFocusedCell(2, 1);
    g.grid.OnKeyDown(platform::VK_DELETE, 0, 0);
    // The block is read one column wider than the selection, to show that the neighbours keep
    // their texts.
    EXPECT_EQ(g.Texts({2, 1, 3, 3}), "||r2c3\n||r3c3\n");
    EXPECT_EQ(g.platform.clipboard, "kept");
    EXPECT_EQ(g.grid.CountSelectedCells(), 4);
}

// --- paste -------------------------------------------------------------------------

struct PasteCase {
    const char* name;
    CCellID at;
    std::string text;
    CellRange shown;     // the block whose texts are compared
    std::string texts;   // its texts after the paste
    CellRange selected;  // the selection after the paste
    std::function<void(ClipGrid&)> arrange = {};
};

// Tabs and commas part fields, a line feed ends a line, and plain fields are trimmed. In "a,,b,"
// the two commas enclose an empty cell while the last one opens none. A line holding just a
// carriage return is one field that trims to nothing and empties its cell; a line with no
// characters has no field and leaves its row alone.
TEST(Clipboard, PasteSplitsTrimsAndPlacesTheText) {
    // The selection afterwards is the rectangle around what the text covered, not just the cells
    // written. For "a,,b," over ",c" the widest line has three fields, so (3,3) is selected
    // although it keeps its text; read-only cells are covered in the same way.
    const PasteCase cases[] = {
        {"comma parts cells", {2, 2}, "x,y", {2, 1, 2, 4}, "r2c1|x|y|r2c4\n", {2, 2, 2, 3}},
        {"tabs and commas both part cells",
         {2, 1},
         "a\tb,c",
         {2, 1, 2, 4},
         "a|b|c|r2c4\n",
         {2, 1, 2, 3}},
        {"trimmed, and the final line end takes no cell",
         {5, 2},
         "  a  \r\n",
         {5, 2, 6, 2},
         "a\nr6c2\n",
         {5, 2, 5, 2}},
        {"a line with a lone CR empties its cell",
         {2, 1},
         "a\r\n\r\nb",
         {2, 1, 5, 1},
         "a\n\nb\nr5c1\n",
         {2, 1, 4, 1}},
        {"an empty line leaves its row alone",
         {2, 1},
         "a\n\nb",
         {2, 1, 4, 1},
         "a\nr3c1\nb\n",
         {2, 1, 4, 1}},
        {"a CR without LF stays inside the cell",
         {2, 1},
         "a\rb",
         {2, 1, 3, 1},
         "a\rb\nr3c1\n",
         {2, 1, 2, 1}},
        {"two separators give an empty cell; one at the end gives none",
         {2, 1},
         "a,,b,\n,c",
         {2, 1, 3, 5},
         "a||b|r2c4|r2c5\n|c|r3c3|r3c4|r3c5\n",
         {2, 1, 3, 3}},
        {"text past the last column is dropped",
         {2, 4},
         "a\tb\tc\nd\te\tf",
         {2, 3, 3, 5},
         "r2c3|a|b\nr3c3|d|e\n",
         {2, 4, 3, 5}},
        {"lines past the last row are dropped",
         {6, 1},
         "a\nb\nc\nd",
         {5, 1, 7, 1},
         "r5c1\na\nb\n",
         {6, 1, 7, 1}},
        {"hidden rows and columns are stepped over",
         {2, 1},
         "a\tb\nc\td",
         {2, 1, 4, 3},
         "a|r2c2|b\nr3c1|r3c2|r3c3\nc|r4c2|d\n",
         {2, 1, 4, 3},
         [](ClipGrid& g) {
             // With row 3 and column 2 hidden, "b" lands in column 3 and the second line in row 4.
             // The selection still spans the hidden row and column.
             g.grid.SetRowHeight(3, 0);
             g.grid.SetColumnWidth(2, 0);
         }},
        {"a read-only cell keeps its text but is covered",
         {2, 1},
         "a\tb\tc",
         {2, 1, 2, 3},
         "a|r2c2|c\n",
         {2, 1, 2, 3},
         [](ClipGrid& g) { g.ReadOnly(2, 2); }},
        {"bytes after a zero are not read",
         {2, 1},
         "a\0b\tc"s,
         {2, 1, 2, 2},
         "a|r2c2\n",
         {2, 1, 2, 1}},
        {"invalid UTF-8 becomes U+FFFD",
         {2, 1},
         "\xFF"
         "a\xC3",
         {2, 1, 2, 1},
         "\xEF\xBF\xBD"
         "a\xEF\xBF\xBD\n",
         {2, 1, 2, 1}},
        {"non-ASCII text and Unicode spaces",
         {2, 1},
         "\xE3\x80\x80\xC3\xA9t\xC3\xA9\xC2\xA0",
         {2, 1, 2, 1},
         "\xC3\xA9t\xC3\xA9\n",
         {2, 1, 2, 1}},
        {"quoted fields keep their line breaks, tabs and doubled quotes",
         {2, 1},
         "\"multi\nline\"\t\"with \"\"quotes\"\"\"\r\n\"a\tb,\r\n\"  \t\"\"\t\" x \"",
         {2, 1, 4, 4},
         "multi\nline|with \"quotes\"|r2c3|r2c4\na\tb,\r\n|| x |r3c4\nr4c1|r4c2|r4c3|r4c4\n",
         {2, 1, 3, 3}},
        {"a quote inside a field, or one that does not close the field, stays literal",
         {2, 1},
         "say \"hi\"\t \"a\"\t\"open\n\"x\"y\t\"z\"\"",
         {2, 1, 3, 3},
         "say \"hi\"|\"a\"|\"open\n\"x\"y|\"z\"\"|r3c3\n",
         {2, 1, 3, 3}},
        {"a spreadsheet block: TSV with LF line ends and a final line end",
         {3, 2},
         "1\t2\t3\n4\t5\t6\n",
         {3, 2, 5, 4},
         "1|2|3\n4|5|6\nr5c2|r5c3|r5c4\n",
         {3, 2, 4, 4}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        // Cases without an arrange step hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (c.arrange) {
            c.arrange(g);
        }
        // A selection away from the target shows that the paste replaces it instead of adding to
        // it.
        g.Select({1, 1, 1, 1});
        ASSERT_TRUE(g.Paste(c.at.row, c.at.col, c.text));
        EXPECT_EQ(g.Texts(c.shown), c.texts);
        EXPECT_EQ(g.Selected(), ClipGrid::Block(c.selected));
        // The grid never grows, and the focus stays.
        EXPECT_EQ(g.grid.GetRowCount(), kRows);
        EXPECT_EQ(g.grid.GetColumnCount(), kColumns);
        EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(1, 1));
    }
}

// These conditions reject the paste as a whole and keep the selection. A read-only cell does so
// just as the target; one further along is merely stepped over, as the table above shows.
TEST(Clipboard, RefusedPastesChangeNothing) {
    struct Refusal {
        const char* name;
        CCellID at;
        std::optional<std::string> offered;
        std::function<void(ClipGrid&)> arrange;
    };
    const Refusal cases[] = {
        {"outside the grid", {kRows, 1}, "a", [](ClipGrid&) {}},
        {"grid not editable", {2, 1}, "a", [](ClipGrid& g) { g.grid.SetEditable(false); }},
        {"read-only target", {2, 1}, "a", [](ClipGrid& g) { g.ReadOnly(2, 1); }},
        {"no text offered (an image, say)", {2, 1}, std::nullopt, [](ClipGrid&) {}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        c.arrange(g);
        g.Select({3, 3, 3, 4});
        EXPECT_FALSE(g.Paste(c.at.row, c.at.col, c.offered));
        EXPECT_EQ(g.grid.GetItemText(2, 1), u"r2c1");
        EXPECT_EQ(g.Selected(), ClipGrid::Block({3, 3, 3, 4}));
        EXPECT_TRUE(g.sink.notices.empty());
    }
}

// Pastes far more fields and lines than the grid can hold; no time is measured, so a parser that
// rescans its input would show up as a very slow run. The row past the fifth field is dropped, "w"
// goes to rows 2 to 7 and the remaining lines fall off.
TEST(Clipboard, ALongLineAndALargeTextPasteInTimeLinearInTheirSize) {
    ClipGrid g;
    // Thousands of columns on one line, then many lines past the last row.
    std::string text;
    for (int i = 0; i < 200'000; ++i) {
        text += "v,";
    }
    for (int i = 0; i < 200'000; ++i) {
        text += "\nw";
    }
    ASSERT_TRUE(g.Paste(1, 1, text));
    EXPECT_EQ(g.Texts({1, 1, 2, 5}), "v|v|v|v|v\nw|r2c2|r2c3|r2c4|r2c5\n");

    // Quotes that open fields but close none where a field may end, and a
    // quoted field that never closes.
    std::string quotes;
    // The first quote finds no closing quote followed by a separator or line end, so the field is
    // read literally up to the comma, giving "a with its leading quote. The next field is a quoted
    // empty one. The third opens with a quote, meets no valid end either and stays literal up to
    // the line feed.
    for (int i = 0; i < 100'000; ++i) {
        quotes += "\"a,\"\",\"\"\"x\n";
    }
    quotes += "\"";
    // After the opening quote, each pair reads as a doubled quote inside the field, so the search
    // for a closing quote runs to the end of the text. Repeating that search for later fields
    // would cost quadratic time.
    for (int i = 0; i < 200'000; ++i) {
        quotes += "\"\",";
    }
    ASSERT_TRUE(g.Paste(1, 1, quotes));
    EXPECT_EQ(g.Texts({1, 1, 1, 3}), "\"a||\"\"\"x\n");
}

// Left-out rows and columns are counted over the whole text. From (6,4) there is room for two rows
// and two columns; three lines, the widest with four fields, leave out 1 row and 2 columns,
// although the widest line is itself left out. Empty lines after the last text do not count, but
// one between two lines of text does.
TEST(Clipboard, APasteThatDoesNotFitTellsTheHostHowMuchWasLeftOut) {
    struct CutOffCase {
        const char* name;
        CCellID at;
        std::string text;
        int32_t rows;  // left out; no notification when both are 0
        int32_t columns;
        std::function<void(ClipGrid&)> arrange = {};
    };
    const CutOffCase cases[] = {
        {"a block that fits", {2, 1}, "a\tb\nc\td\n", 0, 0},
        {"a block that fills the last row and column", {6, 4}, "a\tb\r\nc\td\r\n", 0, 0},
        {"three lines below the last row", {6, 1}, "a\nb\nc\nd\ne", 3, 0},
        {"empty lines after the last text are no rows", {7, 1}, "a\nb\n\n\n", 1, 0},
        {"an empty line between left-out lines is one", {7, 1}, "a\n\nb\n", 2, 0},
        {"the widest line counts, left-out lines too", {6, 4}, "a\tb\tc\nd\ne\tf\tg\th", 1, 2},
        {"a separator at a line's end is no column", {2, 4}, "a\tb\t\n", 0, 0},
        {"hidden columns take no field",
         {2, 3},
         "a\tb\tc",
         0,
         1,
         [](ClipGrid& g) { g.grid.SetColumnWidth(4, 0); }},
        {"a hidden last row takes no line",
         {6, 1},
         "a\nb",
         1,
         0,
         [](ClipGrid& g) { g.grid.SetRowHeight(7, 0); }},
        {"a quoted line break or tab is inside its field", {7, 5}, "\"a\nb\tc\"\n", 0, 0},
        {"read-only cells still count as room",
         {7, 4},
         "a\tb",
         0,
         0,
         [](ClipGrid& g) { g.ReadOnly(7, 5); }},
    };
    for (const CutOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        if (c.arrange) {
            c.arrange(g);
        }
        ASSERT_TRUE(g.Paste(c.at.row, c.at.col, c.text));
        // A paste that fits sends nothing at all, not a report of zeros.
        if (c.rows == 0 && c.columns == 0) {
            EXPECT_TRUE(g.sink.cutOffs.empty());
            continue;
        }
        // Must stop on failure, as front() needs an element; one paste sends a single report,
        // however many cells were dropped.
        ASSERT_EQ(g.sink.cutOffs.size(), 1u);
        const grid::PasteCutOff& told = g.sink.cutOffs.front();
        EXPECT_EQ(told.hdr.hwndFrom, g.grid.GetGridWindow());
        // The report names the cell where the paste began, not the first cell left out.
        EXPECT_EQ(CCellID(told.row, told.column), c.at);
        EXPECT_EQ(told.rowsLeftOut, c.rows);
        EXPECT_EQ(told.columnsLeftOut, c.columns);
    }
}

// A check cell's value is its mark: a paste sets or clears it and stores no text.
TEST(Clipboard, APastedMarkSetsOrClearsACheckCellAndOtherTextChangesNothing) {
    struct MarkCase {
        const char* name;
        std::string text;
        bool before;
        bool after;
        std::function<void(ClipGrid&)> arrange = {};
    };
    // Builds an arrange step that makes the host refuse one notification code. The code is
    // captured by value at both levels, because the reply runs long after this call has returned.
    const auto refuse = [](int32_t code) {
        return [code](ClipGrid& g) {
            g.sink.reply = [code](int32_t sent, int32_t, int32_t) { return sent == code ? -1 : 0; };
        };
    };
    // A mark is 1, 0, true or false in any letter case, quoted or not; other text leaves the cell
    // as it was. The empty field is written as a tab because the pasted text is then "x" and two
    // tabs: the second closes an empty field, whereas a single tab at the line's end would open
    // none.
    const MarkCase cases[] = {
        {"1 checks", "1", false, true},
        {"0 clears", "0\r\n", true, false},
        {"true in any case, white space around", " True \n", false, true},
        {"FALSE clears", "FALSE", true, false},
        {"a quoted mark", "\"0\"", true, false},
        {"the mark it has", "1", true, true},
        {"other text", "yes", true, true},
        {"a number that is no mark", "10", false, false},
        {"an empty field", "\t", true, true},
        {"a read-only cell", "0", true, true, [](ClipGrid& g) { g.ReadOnly(2, 2); }},
        {"the host refuses the edit", "0", true, true, refuse(grid::NotifyBeginEdit)},
        {"the host takes the edit back", "0", true, true, refuse(grid::NotifyEndEdit)},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        g.MakeCheck(2, 2, c.before);
        if (c.arrange) {
            c.arrange(g);
        }
        // Gives (2,1) the text that the paste will bring, so that cell is no change and the change
        // counter depends on the check cell alone.
        g.SetTexts(2, 1, {{u"x"}});
        const uint64_t changes = g.grid.GetContentChanges();
        // From the cell before, so that a read-only check cell is no refused target.
        ASSERT_TRUE(g.Paste(2, 1, "x\t" + c.text));
        EXPECT_EQ(g.Checked(2, 2), c.after);
        EXPECT_EQ(g.grid.GetItemText(2, 2), u"");
        // Pasting the mark a cell already has, or a mark that is refused or taken back, must not
        // count as a change of content.
        EXPECT_EQ(g.grid.GetContentChanges() > changes, c.after != c.before);
        // The check cell counts as covered even if its mark was refused or not understood.
        EXPECT_EQ(g.Selected(), ClipGrid::Block({2, 1, 2, 2}));
    }
}

// Pastes marks and texts in one block, then copies the marks and pastes them elsewhere. The text
// comparison shows nothing between the bars for the check cells, since the marks "0" and "true"
// are not stored as text.
TEST(Clipboard, MarksPasteAlongsideTextsAndComeBackFromACopy) {
    ClipGrid g;
    g.MakeCheck(2, 2, true);
    g.MakeCheck(3, 2, false);
    ASSERT_TRUE(g.Paste(2, 1, "a\t0\tb\nc\ttrue\td"));
    EXPECT_EQ(g.Texts({2, 1, 3, 3}), "a||b\nc||d\n");
    EXPECT_FALSE(g.Checked(2, 2));
    EXPECT_TRUE(g.Checked(3, 2));

    // These two start with the opposite of the marks about to be pasted, so both must change for
    // the test to pass.
    g.MakeCheck(5, 3, true);
    g.MakeCheck(6, 3, false);
    g.Select({2, 2, 3, 2});
    g.grid.OnEditCopy();
    EXPECT_EQ(g.platform.clipboard, "0\r\n1\0"s);
    g.Select({5, 3, 5, 3});
    g.grid.OnEditPaste();
    EXPECT_FALSE(g.Checked(5, 3));
    EXPECT_TRUE(g.Checked(6, 3));
}

// --- one cell's change as an edit ---------------------------------------------------

struct ReplaceCase {
    // The last three fields are what is expected after the call: the cell's text, its modified
    // mark, and the notices in the order sent.
    const char* name;
    std::u16string text;
    std::function<void(ClipGrid&)> arrange;
    std::u16string after;
    bool modified;
    std::vector<Notice> notices;
};

// The edit asks the host first, then compares the texts, and just a differing text goes on to the
// cell's own check and the end-edit notice. From that point the modified mark stays set, even if
// the cell or the host then turns the text down and the old one remains. Read-only cells and
// locked grids stop before any notice.
TEST(Clipboard, ReplaceCellTextRunsAsAnEdit) {
    const Notice begin{"BeginEdit", 2, 1};
    const Notice end{"EndEdit", 2, 1};
    const auto refuse = [](int32_t code) {
        return [code](ClipGrid& g) {
            g.sink.reply = [code](int32_t sent, int32_t, int32_t) { return sent == code ? -1 : 0; };
        };
    };
    const ReplaceCase cases[] = {
        {"accepted", u"new", [](ClipGrid&) {}, u"new", true, {begin, end}},
        {"same text: no end-edit, no mark", u"r2c1", [](ClipGrid&) {}, u"r2c1", false, {begin}},
        {"begin-edit vetoed", u"new", refuse(grid::NotifyBeginEdit), u"r2c1", false, {begin}},
        {"end-edit vetoed: old text, the mark stays",
         u"new",
         refuse(grid::NotifyEndEdit),
         u"r2c1",
         true,
         {begin, end}},
        {"the cell refuses the text",
         u"new",
         [](ClipGrid& g) {
             // Refuses at the cell's own check, so the host hears of the beginning but gets no
             // end-edit.
             g.grid.refuse = [](int32_t, int32_t, std::u16string_view) { return true; };
         },
         u"r2c1",
         true,
         {begin}},
        {"read-only cell", u"new", [](ClipGrid& g) { g.ReadOnly(2, 1); }, u"r2c1", false, {}},
        {"grid not editable",
         u"new",
         [](ClipGrid& g) { g.grid.SetEditable(false); },
         u"r2c1",
         false,
         {}},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        c.arrange(g);
        g.grid.ReplaceCellText(2, 1, c.text);
        EXPECT_EQ(g.grid.GetItemText(2, 1), c.after);
        EXPECT_EQ(g.Modified(2, 1), c.modified);
        EXPECT_EQ(g.sink.notices, c.notices);
    }
}

// Vetoes the end of one edit in the middle of a line. That cell gets its old text back, the fields
// after it still go to their own columns, and the paste as a whole counts as done.
TEST(Clipboard, APasteRefusedForOneCellGoesOnWithTheOthers) {
    ClipGrid g;
    g.sink.reply = [](int32_t code, int32_t row, int32_t column) -> intptr_t {
        return code == grid::NotifyEndEdit && row == 2 && column == 2 ? -1 : 0;
    };
    ASSERT_TRUE(g.Paste(2, 1, "a\tb\tc"));
    EXPECT_EQ(g.Texts({2, 1, 2, 3}), "a|r2c2|c\n");
}

// --- the commands ------------------------------------------------------------------

TEST(Clipboard, PasteCommandTargetsTheSelectionThenTheFocusThenTheTopLeftCell) {
    struct Target {
        const char* name;
        std::function<void(ClipGrid&)> arrange;
        CCellID expected;
    };
    // The three cases are in order of precedence. In the first, the focus is at (4,4) inside the
    // selection, yet the paste goes to (3,2); in the last, (-1,-1) takes the focus away.
    const Target cases[] = {
        {"top-left of the selection",
         [](ClipGrid& g) {
             g.Select({3, 2, 4, 4});
             g.grid.SetFocusedCell(4, 4);
         },
         {3, 2}},
        {"the focus cell without a selection",
         [](ClipGrid& g) { g.grid.SetFocusedCell(5, 3); },
         {5, 3}},
        {"the top-left data cell without either",
         [](ClipGrid& g) { g.grid.SetFocusedCell(-1, -1); },
         {1, 1}},
    };
    for (const Target& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        c.arrange(g);
        // Ends in a zero byte as the grid's own copies do; reading stops there, so the cell gets
        // just "P".
        g.platform.clipboard = "P\0"s;
        g.grid.OnEditPaste();
        EXPECT_EQ(g.grid.GetItemText(c.expected.row, c.expected.col), u"P");
        EXPECT_EQ(g.Selected(), ClipGrid::Block({c.expected.row, c.expected.col, c.expected.row,
                                                 c.expected.col}));
    }
}

// Covers what the copy has to quote: a comma, a tab, a line break, a leading quote and doubled
// quotes, next to an empty and a non-ASCII text. The second selection only sets the target; its
// columns 3 to 5 just hold the three copied ones, so nothing is cut off.
TEST(Clipboard, CopiedCellsPasteBackTheSameBlock) {
    ClipGrid g;
    g.SetTexts(2, 1,
               {{u"\u00e9", u"wait, then loop", u"a\tb"},
                {u"", u"\U0001F600", u"\"q\" and\r\nmore \"\""}});
    g.Select({2, 1, 3, 3});
    g.grid.OnEditCopy();
    g.Select({5, 3, 5, 3});
    g.grid.OnEditPaste();
    EXPECT_EQ(g.Texts({5, 3, 6, 5}), g.Texts({2, 1, 3, 3}));
    EXPECT_EQ(g.Selected(), ClipGrid::Block({5, 3, 6, 5}));
}

TEST(Clipboard, PasteGoesIntoAnOpenTextEditorButNotIntoAnOpenList) {
    {
        ClipGrid g;
        g.platform.clipboard = "typed\0"s;
        g.grid.SetFocusedCell(2, 1);
        g.grid.BeginCellEdit(2, 1, {-1, -1}, platform::VK_LBUTTON);
        fake::FakeEditControl* edit = g.platform.LastEdit();
        ASSERT_NE(edit, nullptr);
        g.grid.OnEditPaste();
        // The text goes in after the editor's existing text. The cell itself keeps its old text,
        // as the edit is still open.
        EXPECT_EQ(edit->GetText(), u"r2c1typed");
        EXPECT_EQ(g.grid.GetItemText(2, 1), u"r2c1");
    }
    {
        ClipGrid g;
        ASSERT_TRUE(g.grid.SetCellType(2, 1, grid::CGridCellCombo::RuntimeClass()));
        auto* list = static_cast<grid::CGridCellCombo*>(g.grid.GetCell(2, 1));
        list->SetChoiceList({u"one", u"two"});
        g.grid.SetItemText(2, 1, u"one");
        g.grid.SetFocusedCell(2, 1);
        g.grid.BeginCellEdit(2, 1, {-1, -1}, platform::VK_LBUTTON);
        ASSERT_NE(g.platform.LastCombo(), nullptr);
        // Without an open list the check below would prove nothing, as a paste into an idle cell
        // stores the text anyway.
        ASSERT_TRUE(g.grid.GetCell(2, 1)->IsEditing());
        g.platform.clipboard = "pasted"s;
        g.grid.OnEditPaste();
        // The cell takes the text although it is not among the list's choices.
        EXPECT_EQ(g.grid.GetItemText(2, 1), u"pasted");
    }
}

struct EnableCase {
    // The four numbers are the expected answers per command: 1 for enabled, 0 for disabled.
    const char* name;
    std::function<void(ClipGrid&)> arrange;
    int copy;
    int cut;
    int paste;
    int selectAll;
};

// Copy needs a selection, and cut an editable grid as well. Paste needs text on the clipboard, an
// editable grid and a target that is not read-only, the target being the selection's first cell or
// else the focus cell. With neither, the command is disabled, though a direct OnEditPaste() call
// then uses the top-left data cell. Select all is enabled in all these cases.
TEST(Clipboard, CommandsAreEnabledByTheSelectionTheFocusAndTheClipboard) {
    const auto select = [](ClipGrid& g) { g.Select({2, 2, 3, 3}); };
    const EnableCase cases[] = {
        {"nothing selected, text offered", [](ClipGrid&) {}, 0, 0, 1, 1},
        {"a selection", select, 1, 1, 1, 1},
        {"a selection, grid not editable",
         [&](ClipGrid& g) {
             select(g);
             g.grid.SetEditable(false);
         },
         1, 0, 0, 1},
        {"read-only focus cell", [](ClipGrid& g) { g.ReadOnly(1, 1); }, 0, 0, 0, 1},
        {"no focus cell", [](ClipGrid& g) { g.grid.SetFocusedCell(-1, -1); }, 0, 0, 0, 1},
        // A row picked by its heading: the paste goes to the selection's first cell.
        {"a selection, no focus cell",
         [&](ClipGrid& g) {
             select(g);
             g.grid.SetFocusedCell(-1, -1);
         },
         1, 1, 1, 1},
        {"a selection starting on a read-only cell",
         [&](ClipGrid& g) {
             select(g);
             g.ReadOnly(2, 2);
         },
         1, 1, 0, 1},
        {"no text offered", [](ClipGrid& g) { g.platform.clipboard.reset(); }, 0, 0, 0, 1},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipGrid g;
        // Set before the arrange step, so that the last case can take the text away again.
        g.platform.clipboard = "x"s;
        c.arrange(g);
        EXPECT_EQ(g.grid.OnQueryCommandEnabled(ID_EDIT_COPY), c.copy);
        EXPECT_EQ(g.grid.OnQueryCommandEnabled(ID_EDIT_CUT), c.cut);
        EXPECT_EQ(g.grid.OnQueryCommandEnabled(ID_EDIT_PASTE), c.paste);
        EXPECT_EQ(g.grid.OnQueryCommandEnabled(ID_EDIT_SELECT_ALL), c.selectAll);
    }
}

// Runs the commands by id in one chain. The paste selects the cells it filled, so the copy after
// it needs no new selection and writes the same bytes as the cut did.
TEST(Clipboard, TheCommandsRunThroughTheCommandTable) {
    ClipGrid g;
    g.Select({2, 1, 2, 2});
    EXPECT_TRUE(g.grid.OnCommand(ID_EDIT_CUT, 0, nullptr));
    EXPECT_EQ(g.platform.clipboard, "r2c1\tr2c2\0"s);
    EXPECT_EQ(g.Texts({2, 1, 2, 2}), "|\n");
    g.Select({4, 4, 4, 4});
    EXPECT_TRUE(g.grid.OnCommand(ID_EDIT_PASTE, 0, nullptr));
    EXPECT_EQ(g.Texts({4, 4, 4, 5}), "r2c1|r2c2\n");
    EXPECT_TRUE(g.grid.OnCommand(ID_EDIT_COPY, 0, nullptr));
    EXPECT_EQ(g.platform.clipboard, "r2c1\tr2c2\0"s);
    // An id the grid does not handle returns false, and the query answers -1, which is distinct
    // from 0 for a known but disabled command.
    EXPECT_FALSE(g.grid.OnCommand(57600, 0, nullptr));
    EXPECT_EQ(g.grid.OnQueryCommandEnabled(57600), -1);
}

// --- drops ------------------------------------------------------------------------

TEST(Clipboard, TheGridIsADropTargetThatAcceptsNothing) {
    // Built by hand instead of with ClipGrid, because registration has to be refused before the
    // grid's window is created.
    fake::FakePlatform platform;
    HostSink sink;
    std::unique_ptr<platform::Window> host =
        platform.CreateChildWindow(sink, nullptr, kHostRect, 0, 1);
    platform.canRegisterDropTargets = false;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, host.get()));
    grid.SetRowCount(4);
    grid.SetColumnCount(4);
    // A refused registration is tried again at the next size notification.
    EXPECT_EQ(platform.dropTargets.count(grid.GetGridWindow()), 0u);
    // Remembers the count so far instead of expecting a fixed one, since creating and sizing the
    // grid may try more than once.
    const int tries = platform.dropTargetRegistrations;
    EXPECT_GT(tries, 0);
    platform.canRegisterDropTargets = true;
    grid.GetGridWindow()->MoveWindow({0, 0, 500, 300}, true);
    EXPECT_EQ(platform.dropTargets.count(grid.GetGridWindow()), 1u);
    grid.GetGridWindow()->MoveWindow({0, 0, 510, 300}, true);
    EXPECT_EQ(platform.dropTargetRegistrations, tries + 1);  // once registered, it stays

    platform::Window* window = grid.GetGridWindow();
    // Checked before the lookup below, as operator[] on a map would add an empty entry for a
    // missing window and the dereference would fail.
    ASSERT_EQ(platform.dropTargets.count(window), 1u);
    platform::DropTargetSink& target = *platform.dropTargets[window];
    const platform::TextDataObject text(std::string("dropped"));
    // Goes through a drag's calls in their usual order. The grid offers no drop effect and refuses
    // the drop even though text is offered and a copy effect is passed in.
    EXPECT_EQ(target.OnDragEnter(*window, text, 0, {50, 30}), platform::DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragOver(*window, text, platform::MK_CONTROL, {50, 30}),
              platform::DROPEFFECT_NONE);
    EXPECT_FALSE(target.OnDrop(*window, text, platform::DROPEFFECT_COPY, {50, 30}));
    target.OnDragLeave(*window);
    // Copy with Ctrl, else move, never the scroll bit; other windows get nothing.
    EXPECT_EQ(target.OnDragScroll(*window, platform::MK_CONTROL, {5, 5}),
              platform::DROPEFFECT_COPY);
    EXPECT_EQ(target.OnDragScroll(*window, 0, {5, 5}), platform::DROPEFFECT_MOVE);
    EXPECT_EQ(target.OnDragScroll(*host, 0, {5, 5}), platform::DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragEnter(*host, text, 0, {5, 5}), platform::DROPEFFECT_NONE);
    EXPECT_EQ(grid.CountSelectedCells(), 0);
    EXPECT_EQ(grid.GetItemText(1, 1), u"");
    EXPECT_TRUE(sink.notices.empty());
}

// The fixture puts the focus on (1,1), where a press and release in place would open the editor.
// Moving with the button down cancels that, and after the release the pointer mode must be idle
// again.
TEST(Clipboard, PressingAndMovingInsideTheGridStartsNoDrag) {
    ClipGrid g;
    platform::Rect cell;
    ASSERT_TRUE(g.grid.GetCellRect(1, 1, cell));
    // A press on the focus cell's text, then a move: the pending edit ends, nothing is dragged.
    g.grid.OnLButtonDown(0, {cell.left + 3, cell.top + 3});
    g.grid.OnMouseMove(platform::MK_LBUTTON, {cell.left + 30, cell.top + 30});
    g.grid.OnLButtonUp(0, {cell.left + 30, cell.top + 30});
    EXPECT_EQ(g.grid.GetItemText(1, 1), u"r1c1");
    EXPECT_EQ(g.platform.LastEdit(), nullptr);
    EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
}

// --- the parser on its own -------------------------------------------------------------

// Cells as a paste takes them: plain ones trimmed, quoted ones as they are
// (marked with a leading '=' here, to tell them apart).
struct Walked {
    // BeginLine() must come before the first cell of a line, because both cell methods append to
    // the last line. Trimming is done here, not by the walker, which hands over plain fields with
    // their white space.
    std::vector<std::vector<std::u16string>> lines;
    void BeginLine() { lines.emplace_back(); }
    void Cell(std::u16string_view text) { lines.back().emplace_back(grid::TrimPasted(text)); }
    void QuotedCell(std::u16string_view text) {
        lines.back().push_back(u"=" + std::u16string(text));
    }
};

TEST(Clipboard, TheWalkOfPastedTextFollowsTheSeparatorRules) {
    struct WalkCase {
        std::u16string text;
        std::vector<std::vector<std::u16string>> lines;
    };
    // Empty text is one line without cells, and a final line feed opens another such line. A
    // separator closes a cell but opens none at the line's end, so "," is one empty cell and ",,"
    // two. The carriage return of a line end belongs to the last field and is trimmed away; alone
    // it still makes a cell, which is why such a line empties a cell in a paste.
    const WalkCase cases[] = {
        {u"", {{}}},
        {u"\n", {{}, {}}},
        {u"a", {{u"a"}}},
        {u"a,", {{u"a"}}},
        {u",", {{u""}}},
        {u",,", {{u"", u""}}},
        {u"\t a \t,b\r\n", {{u"", u"a", u"", u"b"}, {}}},
        {u"\r", {{u""}}},
        {u"\u2003x\u3000\u00a0", {{u"x"}}},
        // Quoted fields, as spreadsheets write cells with line breaks, tabs or quotes.
        {u"\"a\nb\"\t\"c\td\",\"e,\"\"f\"\"\"\r\ng", {{u"=a\nb", u"=c\td", u"=e,\"f\""}, {u"g"}}},
        {u"\"\"\t\"\"\"\"\n\" x \"  \r", {{u"=", u"=\""}, {u"= x "}}},
        {u"\"a\r\n\"\n", {{u"=a\r\n"}, {}}},
        // Read as they stand: a quote later in the field, text after the
        // closing quote, no closing quote.
        {u"a\"b\"\t \"c\"", {{u"a\"b\"", u"\"c\""}}},
        {u"\"a\"b\t\"c\nd\"e", {{u"\"a\"b", u"\"c"}, {u"d\"e"}}},
        {u"\"a\"\"\nb", {{u"\"a\"\""}, {u"b"}}},
        {u"\"", {{u"\""}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(fake::Utf8(c.text));
        Walked walked;
        grid::WalkPastedText(c.text, walked);
        EXPECT_EQ(walked.lines, c.lines);
    }
}

// A paste walks the clipboard's UTF-8 and decodes cell by cell: it must find
// the cells the whole decoded text has, malformed sequences cut by a
// separator, a line end or the end of the text included.
TEST(Clipboard, WalkingTheBytesFindsTheCellsOfTheDecodedText) {
    // The byte overloads decode one field and pass it to the inherited UTF-16 versions. The using
    // declarations are needed because a method declared here would otherwise hide the base's
    // methods of the same name.
    struct Decoded : Walked {
        using Walked::Cell;
        using Walked::QuotedCell;
        void Cell(std::string_view bytes) { Cell(platform::FromUtf8(bytes)); }
        void QuotedCell(std::string_view bytes) { QuotedCell(platform::FromUtf8(bytes)); }
    };
    // Separators, line ends and quotes are ASCII, and such bytes never occur inside a multi-byte
    // UTF-8 sequence, so splitting before decoding cuts at the same places. Truncated sequences
    // must also decode alike on their own and inside the whole text.
    const std::string cases[] = {
        "a\tb,c\r\nd",
        "\xc3\t\xe2\x82,\xe2\n\xf0\x9f\x98",
        "\xf0\x9f\x98\x80\t\x80\x80,\xc0\xaf\n\xed\xa0\x80\xef\xbf\xbd",
        "\xe2\x80\x83x\xe3\x80\x80\t,\n\n",
        "\"\xc3\t\xe2\"\"\n\"\t\"\xf0\x9f\"\xa4\"",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Decoded bytes;
        grid::WalkPastedText(std::string_view(text), bytes);
        Walked whole;
        // The decoded temporary lives until the end of this statement, and the receiver stores
        // copies, so no view outlives its text.
        grid::WalkPastedText(std::u16string_view(platform::FromUtf8(text)), whole);
        EXPECT_EQ(bytes.lines, whole.lines);
    }
}

}  // namespace
