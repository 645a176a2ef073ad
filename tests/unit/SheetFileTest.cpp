// The sheet saved after a document file's head: round trips through real
// files, and every way a block can be bad.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/TextConversion.h"
#include "platform/TextFormat.h"
#include "sheet/Crc32.h"
#include "sheet/DocumentFile.h"
#include "sheet/SheetFormat.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Everything the file keeps, one line per row, so a failed round trip reads as a diff.
std::string DumpSheet(const grid::CGridCtrl& grid) {
    // The first lines give counts and sizes; then each cell prints as kind, text, state, format,
    // text colour, back colour and font weight. The kind is T for plain, K+ or K- for a check, and
    // L with style and options for a list.
    std::string out = "counts " + std::to_string(grid.GetRowCount()) + "x" +
                      std::to_string(grid.GetColumnCount()) + " fixed " +
                      std::to_string(grid.GetFixedRowCount()) + "x" +
                      std::to_string(grid.GetFixedColumnCount()) + "\nwidths";
    for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
        out += " " + std::to_string(grid.GetColumnWidth(column));
    }
    out += "\nheights";
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        out += " " + std::to_string(grid.GetRowHeight(row));
    }
    out += "\n";
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        out += std::to_string(row) + ":";
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            const grid::CGridCellBase* cell = grid.GetCell(row, column);
            // Four bars with up to eight hex digits each take 36 characters and the weight at most
            // 13 more, so 96 bytes are enough.
            char attributes[96];
            std::snprintf(attributes, sizeof attributes, "|%X|%X|%X|%X|w%d",
                          grid.GetItemState(row, column), cell->GetFormat(), cell->GetTextColor(),
                          cell->GetBackColor(),
                          cell->UsesDefaultFont() ? -1 : cell->GetFont()->lfWeight);
            // A cell on the grid's default font still returns a font from GetFont, so it prints as
            // w-1. Otherwise it would look the same as a cell with its own font of equal weight.
            std::string kind = "T";
            if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
                kind = check->GetCheck() ? "K+" : "K-";
            } else if (const auto* list = dynamic_cast<const grid::CGridCellCombo*>(cell)) {
                kind = "L" + std::to_string(list->GetListStyle()) + "(";
                for (const std::u16string& option : list->GetChoiceList()) {
                    // The semicolon after each option makes an empty option visible and keeps {a,
                    // b} apart from {ab}.
                    kind += fake::Utf8(option) + ";";
                }
                kind += ")";
            }
            out += " [" + kind + "|" + fake::Utf8(cell->GetText()) + attributes + "]";
        }
        out += "\n";
    }
    return out;
}

// A document shown in a view, as the application holds it.
struct ShownDocument {
    // Declared before the view, so the view, which was built on this document, is destroyed first.
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;

    // OnInitialUpdate moves the sheet from the document into the view, so the returned grid lives
    // only as long as this view. The document must have been made new or opened before, or there
    // is no grid to return.
    sheet::CTabulaGrid& Show() {
        view = std::make_unique<sheet::CTabulaView>(document);
        view->Create(nullptr, {0, 0, 1000, 700}, 1);
        view->OnInitialUpdate();
        return *view->Grid();
    }
};

// Gives each test its own fake platform and temporary directory, so the fixed file names used
// below cannot clash between tests.
class SheetFile : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return directory.PathOf(name); }

    // Saves a laid-out sheet after `edit`, then reopens the file in a new
    // document and shows it.
    void RoundTrip(const std::function<void(sheet::CTabulaGrid&)>& edit, std::string& before,
                   std::string& after) {
        // A failed ASSERT leaves only this helper, not the calling test. The two strings then keep
        // what they held, and the caller's comparison still runs.
        ShownDocument original;
        ASSERT_TRUE(original.document.OnNewDocument());
        sheet::CTabulaGrid& grid = original.Show();
        edit(grid);
        // Taken before saving, so a save that altered the live sheet would show up as a
        // difference.
        before = DumpSheet(grid);
        const std::string path = PathOf("round-trip.Tabula");
        const sheet::FileResult saved = sheet::SaveDocumentFile(path, original.document);
        ASSERT_TRUE(saved.ok) << fake::Utf8(saved.error);

        // A second document and view, so nothing of the first sheet's memory can stand in for what
        // the file lacks.
        ShownDocument reopened;
        const sheet::FileResult opened = sheet::OpenDocumentFile(path, reopened.document);
        ASSERT_TRUE(opened.ok) << fake::Utf8(opened.error);
        after = DumpSheet(reopened.Show());

        // Saving the reopened sheet writes the very same bytes.
        const std::string again = PathOf("again.Tabula");
        ASSERT_TRUE(sheet::SaveDocumentFile(again, reopened.document).ok);
        // Comparing bytes does not depend on what DumpSheet prints, and it shows that reading and
        // writing settle at once instead of drifting with each save.
        EXPECT_EQ(fake::ReadFileBytes(again), fake::ReadFileBytes(path));
    }

    fake::FakePlatform platform;
    fake::TempDirectory directory{"tabula-sheet-file"};
};

// --- save and reopen ------------------------------------------------------------

void SetCheck(sheet::CTabulaGrid& grid, int32_t row, bool checked) {
    // Column 1 holds the enable mark. A cell of another kind is left alone without a failure, so
    // callers must pass a statement row.
    if (auto* check = dynamic_cast<grid::CGridCellCheck*>(grid.GetCell(row, 1))) {
        check->SetCheck(checked);
    }
}

// One edit made to a new sheet before it is saved. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores and must be unique.
struct RoundTripCase {
    const char* name;
    std::function<void(sheet::CTabulaGrid&)> edit;
};

const RoundTripCase kRoundTrips[] = {
    {"NewSheet", [](sheet::CTabulaGrid&) {}},
    {"AfterRowRules",
     [](sheet::CTabulaGrid& grid) {
         // Category comes before type and type before parameters, because an edit can rebuild the
         // cells to its right; parameters entered first could be lost.
         grid.OnCellEditEnded(2, 3, u"Math");
         grid.OnCellEditEnded(2, 4, u"2 Var Math");
         grid.OnCellEditEnded(2, 5, u"X=aX/bY");
         grid.SetItemText(2, 6, u"count");
         grid.OnCellEditEnded(3, 3, u"Pin I/O");
         grid.OnCellEditEnded(4, 3, u"Control");
         grid.OnCellEditEnded(4, 4, u"Repeat");
         grid.OnCellEditEnded(5, 3, u"Variables");
         // Text that matches no category still has to come back as typed.
         grid.OnCellEditEnded(6, 3, u"no such category");
         grid.SetContextHeadings(2);
     }},
    {"AfterPastedBlockAndCheckToggles",
     [](sheet::CTabulaGrid& grid) {
         // What a paste leaves: texts in a block of cells, each marked modified.
         for (int32_t row = 10; row <= 12; ++row) {
             // The step of 5 picks columns 2, 7 and 12: the label, one parameter and the comment.
             for (int32_t column = 2; column <= 12; column += 5) {
                 grid.SetItemText(
                     row, column,
                     u"r" + platform::ToDecimal(row) + u"c" + platform::ToDecimal(column));
             }
         }
         SetCheck(grid, 1, false);
         SetCheck(grid, 89, false);
         if (auto* check = dynamic_cast<grid::CGridCellCheck*>(grid.GetCell(7, 1))) {
             check->OnClick({3, 3});  // a click on the box
         }
     }},
    {"AfterColumnAndRowResizing",
     [](sheet::CTabulaGrid& grid) {
         // A width or height of 0 is a real value and must not come back as the default size.
         grid.SetColumnWidth(2, 0);
         grid.SetColumnWidth(5, 321);
         grid.SetColumnWidth(12, 77);
         grid.SetRowHeight(0, 40);
         grid.SetRowHeight(7, 0);
         grid.SetRowHeight(89, 123);
     }},
    {"NonAsciiText",
     [](sheet::CTabulaGrid& grid) {
         grid.SetItemText(1, 2, u"Grüße");
         grid.SetItemText(1, 12, u"温度センサー 🌡 שלום");
         grid.SetItemText(0, 2, u"Étiquette");
         if (auto* list = dynamic_cast<grid::CGridCellCombo*>(grid.GetCell(3, 3))) {
             // The list gets an empty option and one beginning with a character outside the 16-bit
             // range, which takes a surrogate pair in memory and four bytes in UTF-8.
             list->SetChoiceList({u"Ä", u"", u"𝄞 clef"});
         }
     }},
    {"EmptyAndVeryLongTexts",
     [](sheet::CTabulaGrid& grid) {
         grid.SetItemText(1, 12, u"");  // empty, but marked modified
         // 100000 characters are more than a 16-bit length could count.
         grid.SetItemText(2, 12, std::u16string(100000, u'x'));
         // The corner normally reads Line#; opening the file must not write that back.
         grid.SetItemText(0, 0, u"");
     }},
    {"ColoursFormatsFontsAndReadOnly",
     [](sheet::CTabulaGrid& grid) {
         grid.SetItemFgColour(8, 2, 0x000000FF);
         grid.SetItemBkColour(8, 2, 0x00123456);
         grid.SetItemFormat(8, 12, platform::DT_CENTER | platform::DT_WORDBREAK);
         // Read-only is added to the bits the cell already has, so the other state is kept as
         // well.
         grid.SetItemState(8, 12, grid.GetItemState(8, 12) | grid::StateReadOnly);
         platform::LOGFONT light{};
         // A weight other than the 800 of the laid-out headings, so a font restored from the
         // layout could not pass for this one.
         light.lfWeight = 300;
         grid.SetItemFont(9, 2, &light);
         // Line number 3 was laid out with a bold font; what the null font leaves in the cell must
         // survive, not be laid out afresh.
         grid.SetItemFont(3, 0, nullptr);
     }},
};

class SheetFileRoundTrip : public SheetFile, public ::testing::WithParamInterface<RoundTripCase> {};

// If RoundTrip stops early, both strings may still be empty and equal, but its own failed
// assertion has already failed the test.
TEST_P(SheetFileRoundTrip, ReopenedSheetIsTheSavedOne) {
    std::string before;
    std::string after;
    RoundTrip(GetParam().edit, before, after);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetFileRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& param) {
                             return std::string(param.param.name);
                         });

// RoundTrip also compares the bytes of the first save with those of a second one made without
// focus or selection. As they match, the two states are dropped when saving and not merely when
// reading.
TEST_F(SheetFile, FocusAndSelectionAreNotKept) {
    std::string before;
    std::string after;
    RoundTrip(
        [](sheet::CTabulaGrid& grid) {
            grid.SetFocusedCell(4, 2);
            grid.SelectCellRange({3, 2, 5, 4});
            // Shows that the selection took hold; without it the test could pass with nothing
            // selected. The ASSERT returns only from this lambda.
            ASSERT_NE(grid.GetItemState(4, 2) & grid::StateSelected, 0u);
        },
        before, after);
    EXPECT_NE(after, before);
    // Apart from focus and selection, the same sheet.
    ShownDocument plain;
    ASSERT_TRUE(plain.document.OnNewDocument());
    EXPECT_EQ(after, DumpSheet(plain.Show()));
}

TEST_F(SheetFile, TheFileIsTheHeadThenTheMarkedBlock) {
    ShownDocument shown;
    const std::string path = PathOf("doc.Tabula");
    // Four bytes alone are a valid file: just the head, the number 42 with its low byte first, and
    // no sheet block. Such a document still shows a newly laid-out sheet, which the save then
    // adds.
    fake::WriteFileBytes(path, {0x2A, 0x00, 0x00, 0x00});
    ASSERT_TRUE(sheet::OpenDocumentFile(path, shown.document).ok);
    shown.Show();
    ASSERT_TRUE(sheet::SaveDocumentFile(path, shown.document).ok);

    const Bytes bytes = fake::ReadFileBytes(path);
    // Guards the fixed offsets below: 4 bytes of head, 8 of marker, then version, payload length
    // and checksum at 12, 16 and 20, with the payload from 24 on.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x2A, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12),
              Bytes(sheet::kSheetMarker.begin(), sheet::kSheetMarker.end()));
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 16), (Bytes{1, 0, 0, 0}));
    const uint32_t length =
        bytes[16] | (bytes[17] << 8) | (bytes[18] << 16) | (static_cast<uint32_t>(bytes[19]) << 24);
    EXPECT_EQ(bytes.size(), 24u + length);
    // The payload starts with the counts: 90 rows, 13 columns, 1 and 1 fixed.
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 40),
              (Bytes{90, 0, 0, 0, 13, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(shown.document.FileValue(), 42);
}

TEST_F(SheetFile, ADocumentReadButNotShownWritesItsSheetBackUnchanged) {
    std::string ignored;
    // Only the file is wanted here, so one string takes both dumps.
    RoundTrip([](sheet::CTabulaGrid& grid) { grid.SetItemText(5, 2, u"kept"); }, ignored, ignored);
    const std::string path = PathOf("round-trip.Tabula");
    const Bytes original = fake::ReadFileBytes(path);
    sheet::CTabulaDoc document;
    ASSERT_TRUE(sheet::OpenDocumentFile(path, document).ok);
    // Without a view the decoded sheet stays in the document, and the save has to take it from
    // there rather than from a grid.
    ASSERT_NE(document.SavedSheet(), nullptr);

    const std::string copy = PathOf("copy.Tabula");
    ASSERT_TRUE(sheet::SaveDocumentFile(copy, document).ok);
    EXPECT_EQ(fake::ReadFileBytes(copy), original);
}

TEST_F(SheetFile, BytesAfterTheBlockAreIgnored) {
    std::string before;
    std::string ignored;
    RoundTrip([](sheet::CTabulaGrid& grid) { grid.SetItemText(5, 2, u"kept"); }, before, ignored);
    const std::string path = PathOf("round-trip.Tabula");
    Bytes bytes = fake::ReadFileBytes(path);
    // The block's stored length tells where it ends, so these four bytes lie outside both payload
    // and checksum. Extra bytes inside the payload are refused instead; see BytesLeftOver.
    bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
    fake::WriteFileBytes(path, bytes);

    ShownDocument reopened;
    const sheet::FileResult opened = sheet::OpenDocumentFile(path, reopened.document);
    ASSERT_TRUE(opened.ok) << fake::Utf8(opened.error);
    EXPECT_EQ(DumpSheet(reopened.Show()), before);
}

TEST_F(SheetFile, SavingKeepsTheFilesPermissions) {
    const std::string path = PathOf("private.Tabula");
    fake::WriteFileBytes(path, {1, 0, 0, 0});
    // Owner-only access is narrower than what a new file usually gets, so a save that put a new
    // file in place without copying the mode would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ShownDocument shown;
    ASSERT_TRUE(sheet::OpenDocumentFile(path, shown.document).ok);
    shown.Show();
    ASSERT_TRUE(sheet::SaveDocumentFile(path, shown.document).ok);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// The sheet is checked before the target is touched. A refused save must leave the old bytes, the
// modified flag and the directory as they were, and must name the cell at fault.
TEST_F(SheetFile, ASheetNoReaderWouldAcceptIsNotSaved) {
    const std::string path = PathOf("kept.Tabula");
    fake::WriteFileBytes(path, {7, 0, 0, 0});
    ShownDocument shown;
    ASSERT_TRUE(sheet::OpenDocumentFile(path, shown.document).ok);
    shown.Show().SetItemBkColour(4, 2, 0x12000000);  // no colour has a high byte
    shown.document.SetModifiedFlag(true);

    const sheet::FileResult saved = sheet::SaveDocumentFile(path, shown.document);

    EXPECT_FALSE(saved.ok);
    const std::string message = fake::Utf8(saved.error);
    EXPECT_NE(message.find("Cannot save \"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("row 4, column 2"), std::string::npos) << message;
    EXPECT_EQ(fake::ReadFileBytes(path), (Bytes{7, 0, 0, 0}));
    // The flag stays set, so the document still counts as having unsaved changes.
    EXPECT_TRUE(shown.document.IsModified());
    // One entry means that no temporary file was left beside the document.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.Path()), fs::directory_iterator()), 1);
}

// --- bad blocks -------------------------------------------------------------------

void PutU32(Bytes& bytes, std::size_t offset, uint32_t value) {
    // Low byte first: 0x10000 is stored as 00 00 01 00. It overwrites four bytes that must already
    // be there and never grows the vector.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// A small sheet: 2 rows by 3 columns, one of each heading, a check and a list cell.
sheet::SheetContent SmallSheet() {
    // Cells run row by row, so cell (row, column) has index row * 3 + column: index 4 is the check
    // at (1, 1) and 5 the list at (1, 2).
    sheet::SheetContent sheet;
    sheet.rowCount = 2;
    sheet.columnCount = 3;
    sheet.fixedRowCount = 1;
    sheet.fixedColumnCount = 1;
    sheet.columnWidths = {40, 23, 90};
    sheet.rowHeights = {20, 20};
    sheet.cells.resize(6);
    // The fixed bits have to agree with the one heading row and one heading column, as a block
    // where they do not is refused.
    sheet.cells[0].state = grid::StateFixed | grid::StateFixedRow | grid::StateFixedColumn;
    sheet.cells[1].state = grid::StateFixed | grid::StateFixedRow;
    sheet.cells[2].state = grid::StateFixed | grid::StateFixedRow;
    sheet.cells[3].state = grid::StateFixed | grid::StateFixedColumn;
    sheet.cells[3].text = u"1";
    sheet.cells[4].kind = sheet::CellKind::Check;
    sheet.cells[4].checked = true;
    sheet.cells[5].kind = sheet::CellKind::List;
    sheet.cells[5].listStyle = 3;
    sheet.cells[5].options = {u"a", u"b"};
    return sheet;
}

// Offsets into SmallSheet's payload.
constexpr std::size_t kFirstCell = 16 + 4 * (3 + 2);
// A cell starts with a kind byte, 16 bytes of attributes and a font flag, so the first cell's text
// length stands at 36 + 18 = 54.
constexpr std::size_t kFirstCellText = kFirstCell + 1 + 16 + 1;

// Head, marker, header and payload; the checksum fits the payload unless given.
Bytes FileOf(const Bytes& payload, uint32_t version = sheet::kSheetFormatVersion,
             std::optional<uint32_t> checksum = std::nullopt) {
    Bytes bytes = {1, 0, 0, 0};
    bytes.insert(bytes.end(), sheet::kSheetMarker.begin(), sheet::kSheetMarker.end());
    // Adds the header as zeros first, because PutU32 can only fill bytes that exist.
    bytes.resize(bytes.size() + sheet::kSheetBlockHeaderSize);
    PutU32(bytes, 12, version);
    PutU32(bytes, 16, static_cast<uint32_t>(payload.size()));
    // By default the checksum is computed over the payload as given, patches included, so a
    // patched block gets past the checksum and fails on the patched value itself.
    PutU32(bytes, 20, checksum.value_or(sheet::Crc32(payload)));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

Bytes SmallPayload(const std::function<void(Bytes&)>& patch = {}) {
    // The patch works on the encoded bytes, so it can store values that the encoder might not
    // write.
    Bytes payload = sheet::EncodeSheetPayload(SmallSheet());
    if (patch) {
        patch(payload);
    }
    return payload;
}

// A whole file that must be refused. The bytes are built in advance, and the phrase is matched
// only as part of the message.
struct BadFileCase {
    const char* name;
    Bytes bytes;
    const char* problem;  // a phrase the message must hold
};

std::vector<BadFileCase> BadFiles() {
    // Starting point for the cases that damage a finished file; these leave the stored checksum as
    // it was. The others patch the payload before FileOf sums it up.
    const Bytes good = FileOf(SmallPayload());
    return {
        {"CutInTheHeader", Bytes(good.begin(), good.begin() + 17), "cut short"},
        {"CutInThePayload", Bytes(good.begin(), good.end() - 5), "cut short"},
        {"PayloadLengthFarPastTheEnd",
         [&] {
             Bytes bytes = good;
             // Added to the 24 bytes before the payload in 32 bits, this length would wrap around
             // to 8 and seem to fit; it must still count as cut short.
             PutU32(bytes, 16, 0xFFFFFFF0u);
             return bytes;
         }(),
         "cut short"},
        {"ChecksumMismatch", FileOf(SmallPayload(), 1, 0x12345678), "checksum"},
        {"FlippedPayloadByte",
         [&] {
             Bytes bytes = good;
             // Turns the first cell's text length from 0 into 1. The message must speak of the
             // checksum, so that is tested before the cells are decoded.
             bytes[24 + kFirstCellText] ^= 0x01;
             return bytes;
         }(),
         "checksum"},
        {"NewerVersion", FileOf(SmallPayload(), 2), "newer version of Tabula"},
        {"VersionZero", FileOf(SmallPayload(), 0), "version is 0"},
        {"CountsTheFileCannotHold", FileOf(SmallPayload([](Bytes& p) {
             // Each count alone is within the limit of 65535, but together they claim 3.6 billion
             // cells. The reader has to weigh that against the payload's size.
             PutU32(p, 0, 60000);
             PutU32(p, 4, 60000);
         })),
         "more than its"},
        {"TooManyRows", FileOf(SmallPayload([](Bytes& p) { PutU32(p, 0, 0x10000); })),
         "at most 65535"},
        {"NegativeCount", FileOf(SmallPayload([](Bytes& p) { PutU32(p, 4, 0xFFFFFFFFu); })),
         "at most 65535"},
        {"MoreHeadingRowsThanRows", FileOf(SmallPayload([](Bytes& p) { PutU32(p, 8, 3); })),
         "heading rows"},
        {"NegativeWidth", FileOf(SmallPayload([](Bytes& p) { PutU32(p, 20, 0x80000000u); })),
         "column 1 has an impossible size"},
        {"UnknownCellKind", FileOf(SmallPayload([](Bytes& p) { p[kFirstCell] = 7; })),
         "row 0, column 0 is of an unknown kind (7)"},
        {"TextPastTheEnd",
         FileOf(SmallPayload([](Bytes& p) { PutU32(p, kFirstCellText, 0x7FFFFFF0u); })),
         "ends in the middle"},
        {"InvalidUtf8", FileOf(SmallPayload([](Bytes& p) {
             // The "1" of cell (1, 0) becomes a lone continuation byte.
             const std::size_t cell = kFirstCell + 3 * 22;
             p[cell + 22] = 0x80;
         })),
         "not valid UTF-8"},
        {"SelectionStored", FileOf(SmallPayload([](Bytes& p) { PutU32(p, kFirstCell + 1, 0x72); })),
         "impossible state 0x00000072"},
        {"FixedBitsAtTheWrongPlace",
         FileOf(SmallPayload([](Bytes& p) { PutU32(p, kFirstCell + 1, 0); })), "impossible state"},
        {"ImpossibleColour",
         FileOf(SmallPayload([](Bytes& p) { PutU32(p, kFirstCell + 9, 0x01000000); })),
         "impossible colour"},
        {"UnknownFontFlag", FileOf(SmallPayload([](Bytes& p) { p[kFirstCell + 17] = 2; })),
         "unknown kind of font"},
        {"BytesLeftOver", FileOf(SmallPayload([](Bytes& p) {
             // These bytes are added before length and checksum are worked out, so both are right
             // and only the decoder can find that something remains.
             p.insert(p.end(), {0, 0, 0});
         })),
         "3 bytes more"},
    };
}

class SheetFileBad : public SheetFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SheetFileBad, IsRefusedNamingTheFileAndTheProblemAndLeftAlone) {
    const std::string path = PathOf("bad.Tabula");
    ASSERT_TRUE(fake::WriteFileBytes(path, GetParam().bytes));
    // Compared again at the end, so even rewriting the file with the same bytes would fail.
    const auto written = fs::last_write_time(path);
    sheet::CTabulaDoc document;

    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);

    EXPECT_FALSE(opened.ok);
    const std::string message = fake::Utf8(opened.error);
    EXPECT_NE(message.find("Cannot open \"" + path + "\": "), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    // No document opened, and the file is as it was.
    EXPECT_EQ(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.SavedSheet(), nullptr);
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_EQ(fake::ReadFileBytes(path), GetParam().bytes);
    EXPECT_EQ(fs::last_write_time(path), written);
}

// BadFiles runs while the tests are being registered, before any fixture exists, so it must not
// need the fake platform or the temporary directory.
INSTANTIATE_TEST_SUITE_P(Cases, SheetFileBad, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFileCase>& param) {
                             return std::string(param.param.name);
                         });

// The counterpart to the bad files: the unpatched block opens, so each refusal above comes from
// its own damage and not from the small sheet.
TEST_F(SheetFile, TheSmallSheetItselfIsGoodAndShowsAsSaved) {
    const std::string path = PathOf("small.Tabula");
    fake::WriteFileBytes(path, FileOf(SmallPayload()));
    ShownDocument shown;
    const sheet::FileResult opened = sheet::OpenDocumentFile(path, shown.document);
    ASSERT_TRUE(opened.ok) << fake::Utf8(opened.error);
    sheet::CTabulaGrid& grid = shown.Show();
    // Also shows that a stored sheet keeps its own 2 by 3 size and is not laid out anew as 90 by
    // 13.
    EXPECT_EQ(sheet::CaptureSheet(grid), SmallSheet());
    EXPECT_EQ(grid.GetItemText(1, 0), u"1");
}

TEST_F(SheetFile, MessageOfANewerFileSaysWhatToDo) {
    const std::string path = PathOf("newer.Tabula");
    fake::WriteFileBytes(path, FileOf(SmallPayload(), 7));
    sheet::CTabulaDoc document;
    // The message gives the format found, 7, and the highest one readable, 1, and is compared
    // whole because the user acts on its wording.
    EXPECT_EQ(fake::Utf8(sheet::OpenDocumentFile(path, document).error),
              "Cannot open \"" + path +
                  "\": it was saved by a newer version of Tabula (sheet format 7; this version "
                  "reads formats up to 1); open it with the newer version.");
}

}  // namespace
