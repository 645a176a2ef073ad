// The document and its four-byte ".Tabula" file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "sheet/DocumentFile.h"
#include "sheet/DocumentKind.h"
#include "sheet/SheetFormat.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh directory under the system's temporary directory, removed at the end.
class DocumentFile : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so a body can rely on the
    // directory being there. TearDown still runs.
    void SetUp() override {
        // The name combines a clock reading with a random number, so test processes running side
        // by side do not end up in one directory and see each other's files.
        std::random_device random;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        directory = fs::temp_directory_path() / ("tabula-document-file-" + std::to_string(stamp) +
                                                 "-" + std::to_string(random()));
        // create_directory gives false for a directory that already exists. Requiring true
        // therefore also rejects a leftover of the same name, whose files would upset the tests
        // that compare Listing().
        ASSERT_TRUE(fs::create_directory(directory));
    }
    void TearDown() override {
        // Passing an error code selects the overload of remove_all that reports through it instead
        // of throwing, so a failed cleanup does not turn a finished test into a failure.
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }

    // Joins the name to the test's directory and touches nothing on disk, which is why it also
    // serves for files that are meant to be missing.
    std::string PathOf(const std::string& name) const { return (directory / name).string(); }

    // Puts exactly these bytes in the file, replacing what it held but keeping the file itself,
    // unlike a save. The ASSERT leaves just this helper when it fails; the calling test goes on.
    static void Write(const std::string& path, const Bytes& bytes) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good());
    }
    // Reads the raw bytes to the end. A file that cannot be opened gives an empty vector, the same
    // as an empty file, so a test that must tell the two apart also looks at the listing or at
    // fs::exists.
    static Bytes Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        // The stream buffer iterators skip nothing, so bytes that happen to be whitespace, such as
        // 0x0A or 0x20, are kept.
        return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // The names in the directory, so a test sees any file left behind.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order. Sorting lets tests compare against a fixed list,
        // which they have to write in alphabetical order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The whole sheet a view lays out for the document.
    static std::string LaidOutSheet(sheet::CTabulaDoc& document) {
        sheet::CTabulaView view(document);
        // Failures come back as text, since ASSERT macros cannot be used in a function that
        // returns a value. The text then shows up in the caller's comparison.
        if (!view.Create(nullptr, {0, 0, 800, 600}, 1)) {
            return "no view window";
        }
        // This step lays out the sheet; until then the document's grid has neither rows nor
        // columns.
        view.OnInitialUpdate();
        if (view.Grid() == nullptr) {
            return "no sheet";
        }
        // The bounds are first and last indexes, hence the minus one: a sheet of 90 rows is dumped
        // from row 0 to row 89.
        return fake::DumpCells(*view.Grid(), 0, view.Grid()->GetRowCount() - 1, 0,
                               view.Grid()->GetColumnCount() - 1);
    }
    // The reference that opened documents are compared with. It is laid out anew at each call
    // rather than kept as a stored dump, so a change to the default layout needs no change here.
    static std::string NewDocumentSheet() {
        sheet::CTabulaDoc fresh;
        if (!fresh.OnNewDocument()) {
            return "new document failed";
        }
        return LaidOutSheet(fresh);
    }

    // Belongs to the fixture, so it is there before the test body starts and outlives the
    // documents and views, which are locals of the bodies.
    fake::FakePlatform platform;
    // Empty until SetUp has run; PathOf, Listing and TearDown all depend on it.
    fs::path directory;
};

// Error texts are UTF-16. Tests need them as UTF-8 to search them with std::string and to stream
// them into failure messages.
std::string Utf8(const std::u16string& text) {
    return fake::Utf8(text);
}

TEST_F(DocumentFile, NewDocumentIsThirteenByNinetyWithValueOne) {
    sheet::CTabulaDoc document;
    // The size is known from construction on, while the grid does not exist until OnNewDocument
    // has made it.
    EXPECT_EQ(document.SheetColumnCount(), 13);
    EXPECT_EQ(document.SheetRowCount(), 90);
    EXPECT_EQ(document.SheetGrid(), nullptr);
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.FileValue(), 1);
    ASSERT_NE(document.SheetGrid(), nullptr);
    // The 13 by 90 are the document's own numbers. Its new grid is still empty and has no window,
    // because filling it in is the work of a view.
    EXPECT_EQ(document.SheetGrid()->GetRowCount(), 0);
    EXPECT_EQ(document.SheetGrid()->GetColumnCount(), 0);
    EXPECT_EQ(document.SheetGrid()->GetGridWindow(), nullptr);
}

TEST_F(DocumentFile, NewDocumentSavedAtOnceGivesOneZeroZeroZero) {
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    const std::string path = PathOf("new.Tabula");

    const sheet::FileResult result = sheet::SaveDocumentFile(path, document);

    // Streaming the error makes a failed save say why, which the bare flag would not.
    ASSERT_TRUE(result.ok) << Utf8(result.error);
    EXPECT_TRUE(result.error.empty());
    // The value 1 as four bytes, lowest first. No view has laid out the sheet and nothing was
    // entered, so no sheet block follows.
    EXPECT_EQ(Read(path), (Bytes{0x01, 0x00, 0x00, 0x00}));
    // Nothing but the document is left behind.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"new.Tabula"}));
    // A successful save makes the path the document's own and clears its modified flag.
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentFile, MinusOneOpensAndSavesBackFFFFFFFF) {
    const std::string path = PathOf("minus-one.Tabula");
    // All 32 bits set is -1 as a signed number. It is an ordinary value here and must not be taken
    // for an error or an end of file.
    Write(path, {0xFF, 0xFF, 0xFF, 0xFF});
    sheet::CTabulaDoc document;

    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);

    ASSERT_TRUE(opened.ok) << Utf8(opened.error);
    EXPECT_EQ(document.FileValue(), -1);
    ASSERT_NE(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_FALSE(document.IsModified());

    // The value that was read is written back, not the 1 that a new document starts with.
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document).ok);
    EXPECT_EQ(Read(path), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(document.FileValue(), -1);
}

TEST_F(DocumentFile, OpenedFileShowsTheSameLayoutAsANewDocument) {
    const std::string path = PathOf("minus-one.Tabula");
    Write(path, {0xFF, 0xFF, 0xFF, 0xFF});
    sheet::CTabulaDoc document;
    ASSERT_TRUE(sheet::OpenDocumentFile(path, document).ok);

    // The file's value is -1 and the new document's is 1, so equal dumps show that the value has
    // no influence on the layout.
    EXPECT_EQ(LaidOutSheet(document), NewDocumentSheet());
}

TEST_F(DocumentFile, ValueIsLittleEndian) {
    const std::string path = PathOf("value.Tabula");
    // Four different bytes, so that any mix-up of their order changes the number: 0x78 + (0x56 <<
    // 8) + (0x34 << 16) + (0x12 << 24) is 0x12345678.
    Write(path, {0x78, 0x56, 0x34, 0x12});
    sheet::CTabulaDoc document;
    ASSERT_TRUE(sheet::OpenDocumentFile(path, document).ok);
    EXPECT_EQ(document.FileValue(), 0x12345678);

    const std::string copy = PathOf("copy.Tabula");
    ASSERT_TRUE(sheet::SaveDocumentFile(copy, document).ok);
    EXPECT_EQ(Read(copy), (Bytes{0x78, 0x56, 0x34, 0x12}));
    // Saving under another name moves the document to that name. WriteDocumentCopy is the call
    // that leaves the path alone.
    EXPECT_EQ(document.GetPathName(), copy);
}

TEST_F(DocumentFile, SixBytesOpenOnlyWhenAcceptedAndSaveBackFour) {
    const std::string path = PathOf("six.Tabula");
    // The first four bytes are a complete head with the top bit set. The last two cannot be a
    // whole marker, which is what makes the file foreign.
    const Bytes six = {0x02, 0x00, 0x00, 0x80, 0xAA, 0xBB};
    Write(path, six);
    sheet::CTabulaDoc document;

    // Bytes after the head that are not our sheet: most likely not ours.
    const sheet::FileResult refused = sheet::OpenDocumentFile(path, document);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.foreign);
    EXPECT_EQ(Utf8(refused.error), "\"" + path + "\" does not look like a Tabula document.");
    // A refused open leaves the document as it was constructed, so the same object can be used for
    // the second attempt below.
    EXPECT_EQ(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.GetPathName(), "");

    // Accepted, the rest is ignored as it always was.
    const sheet::FileResult opened =
        sheet::OpenDocumentFile(path, document, sheet::ForeignFile::Accept);
    ASSERT_TRUE(opened.ok) << Utf8(opened.error);
    // The flag describes a refusal, not the file: the bytes are as foreign as before, but once
    // they are accepted it stays false.
    EXPECT_FALSE(opened.foreign);
    // 0x80000002 does not fit a positive int32_t; read as signed it is -2147483646.
    EXPECT_EQ(document.FileValue(), static_cast<int32_t>(0x80000002u));
    EXPECT_EQ(LaidOutSheet(document), NewDocumentSheet());

    // Saving over it asks as well, and leaves it whole until accepted.
    const sheet::FileResult kept = sheet::SaveDocumentFile(path, document);
    // The document came from this very path, yet the acceptance given on opening is not carried
    // over. Each call looks at what is on disk and needs its own.
    EXPECT_FALSE(kept.ok);
    EXPECT_TRUE(kept.foreign);
    EXPECT_NE(Utf8(kept.error).find("does not look like a Tabula document"), std::string::npos);
    EXPECT_EQ(Read(path), six);
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document, sheet::ForeignFile::Accept).ok);
    // The two bytes after the head are gone, so what is on disk now is a head alone.
    EXPECT_EQ(Read(path), (Bytes{0x02, 0x00, 0x00, 0x80}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"six.Tabula"}));
    // Now it is a Tabula document: the next save needs nobody's word.
    EXPECT_TRUE(sheet::SaveDocumentFile(path, document).ok);
}

// One row of the table: the label shown on failure, the complete contents of the file and the kind
// both classifiers must give.
struct KindCase {
    const char* name;
    Bytes start;
    sheet::DocumentKind kind;
};

TEST_F(DocumentFile, FirstBytesTellATabulaDocumentFromAnotherFile) {
    using sheet::DocumentKind;
    // A complete head. The longer samples are built on top of it, so that each differs from a
    // valid file in a single respect.
    const Bytes head = {0x01, 0x00, 0x00, 0x00};
    Bytes withMarker = head;
    // The marker has to start right after the four-byte head; there is no gap between the two.
    withMarker.insert(withMarker.end(), sheet::kSheetMarker.begin(), sheet::kSheetMarker.end());
    Bytes withBlock = withMarker;
    // These six bytes are just the beginning of a block. The file still counts as Tabula, because
    // the kind is decided by head and marker and not by what follows them.
    withBlock.insert(withBlock.end(), {0x01, 0x00, 0x00, 0x00, 0x09, 0x00});
    Bytes cutMarker(withMarker.begin(), withMarker.end() - 1);
    Bytes wrongMarker = withMarker;
    // Flipping all bits gives a different byte whatever the marker ends with, so the case does not
    // depend on the marker's value.
    wrongMarker.back() ^= 0xFF;
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D};
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
    // The expected kinds follow from the length first. One to three bytes cannot hold a head and
    // are Cut, exactly four are Tabula, and anything longer must go on with the whole marker or it
    // is Foreign.
    const KindCase cases[] = {
        {"empty", {}, DocumentKind::Empty},
        {"one byte", {0x01}, DocumentKind::Cut},
        {"three bytes", {0x01, 0x00, 0x00}, DocumentKind::Cut},
        {"head alone", head, DocumentKind::Tabula},
        {"head and marker", withMarker, DocumentKind::Tabula},
        {"head and block", withBlock, DocumentKind::Tabula},
        {"head and one byte", {0x01, 0x00, 0x00, 0x00, 0x00}, DocumentKind::Foreign},
        {"marker cut short", cutMarker, DocumentKind::Foreign},
        {"marker's last byte wrong", wrongMarker, DocumentKind::Foreign},
        {"picture", png, DocumentKind::Foreign},
        {"text", text, DocumentKind::Foreign},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheet::ClassifyDocumentStart(c.start), c.kind);
        // The file says the same, and opening refuses exactly the foreign ones.
        const std::string path = PathOf("kind.Tabula");
        // Each round reuses the same file name; Write truncates, so nothing of a longer earlier
        // case remains.
        Write(path, c.start);
        EXPECT_EQ(sheet::ClassifyDocumentFile(path), c.kind);
        // A new document for each case, so that one opened in an earlier round cannot influence
        // the result.
        sheet::CTabulaDoc document;
        // The foreign flag is compared and not the success, because a Cut file fails to open as
        // well, but for another reason and with the flag false.
        EXPECT_EQ(sheet::OpenDocumentFile(path, document).foreign, c.kind == DocumentKind::Foreign);
    }
    // Nothing to tell about what is not a readable file.
    EXPECT_EQ(sheet::ClassifyDocumentFile(PathOf("missing.Tabula")), std::nullopt);
    // A directory does exist, but it has no first bytes to judge, so it gives no kind, just as a
    // missing file does.
    EXPECT_EQ(sheet::ClassifyDocumentFile(directory.string()), std::nullopt);
}

TEST_F(DocumentFile, SavingOverAnotherProgramsFileKeepsItUntilAccepted) {
    // A picture renamed to look like ours, and a sheet with work in it.
    const std::string path = PathOf("picture.Tabula");
    Bytes picture = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Pads the signature to 56320 bytes in all. A file this long shows that a refused save neither
    // shortens it nor writes over its start.
    picture.resize(55 * 1024, 0x5A);
    Write(path, picture);
    // Kept to notice a save that writes the same bytes again, which comparing the contents alone
    // would miss.
    const auto written = fs::last_write_time(path);
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView view(document);
    view.OnInitialUpdate();
    view.Grid()->SetItemText(2, 2, u"work");
    // Set by hand, so that the check after the refusal can show that a save which did not happen
    // does not clear it.
    document.SetModifiedFlag(true);

    const sheet::FileResult refused = sheet::SaveDocumentFile(path, document);

    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.foreign);
    EXPECT_EQ(Read(path), picture);
    EXPECT_EQ(fs::last_write_time(path), written);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"picture.Tabula"}));
    // The document is not saved anywhere.
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_TRUE(document.IsModified());

    ASSERT_TRUE(sheet::SaveDocumentFile(path, document, sheet::ForeignFile::Accept).ok);
    // Asks for the kind instead of comparing bytes, since the sheet now holds text and the file
    // may be more than a head.
    EXPECT_EQ(sheet::ClassifyDocumentFile(path), sheet::DocumentKind::Tabula);
    EXPECT_EQ(document.GetPathName(), path);
}

// Adds a file size as parameter to the fixture, so each size runs as a test of its own with its
// own directory.
class DocumentFileTruncated : public DocumentFile,
                              public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DocumentFileTruncated, OneToThreeBytesFailNamingTheFileAndLeaveItAlone) {
    const std::size_t size = GetParam();
    const Bytes all = {0x01, 0x02, 0x03};
    // Takes the first `size` bytes, so size 2 gives 01 02. The cast matches the signed type that
    // iterator arithmetic uses.
    const Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
    const std::string path = PathOf("short.Tabula");
    Write(path, bytes);
    const auto written = fs::last_write_time(path);
    sheet::CTabulaDoc document;

    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);

    EXPECT_FALSE(opened.ok);
    const std::string message = Utf8(opened.error);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("not a complete Tabula document"), std::string::npos) << message;
    // Nothing was written: the file is as it was and nothing else appeared.
    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(fs::last_write_time(path), written);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"short.Tabula"}));
    // No document was opened: no sheet, no path, no value read.
    EXPECT_EQ(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.GetPathName(), "");
    // The value from construction. Had the bytes been taken as a short number, sizes 2 and 3 would
    // give 0x0201 = 513 and 0x030201 = 197121 instead.
    EXPECT_EQ(document.FileValue(), 1);
}

INSTANTIATE_TEST_SUITE_P(DocumentFileShort, DocumentFileTruncated, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             // Turns size 1 into the name "1Bytes". GoogleTest accepts just
                             // letters, digits and underscores in these names, and they must
                             // differ from each other.
                             return std::to_string(param.param) + "Bytes";
                         });

TEST_F(DocumentFile, ShortFileMessageCountsTheBytes) {
    const std::string one = PathOf("one.Tabula");
    const std::string three = PathOf("three.Tabula");
    Write(one, {0x01});
    Write(three, {0x01, 0x02, 0x03});
    // One document serves both attempts, because a failed open leaves it unopened.
    sheet::CTabulaDoc document;
    // The comma is part of the search, so that "1 bytes" would not pass for the singular.
    EXPECT_NE(Utf8(sheet::OpenDocumentFile(one, document).error).find("1 byte,"),
              std::string::npos);
    EXPECT_NE(Utf8(sheet::OpenDocumentFile(three, document).error).find("3 bytes"),
              std::string::npos);
}

TEST_F(DocumentFile, EmptyFileOpensAsANewSheet) {
    const std::string path = PathOf("empty.Tabula");
    // No bytes at all is a case of its own: one to three bytes are refused, but an empty file
    // stands for a new sheet.
    Write(path, {});
    sheet::CTabulaDoc document;

    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);

    ASSERT_TRUE(opened.ok) << Utf8(opened.error);
    EXPECT_EQ(document.FileValue(), 1);
    ASSERT_NE(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.GetPathName(), path);
    // Opening must not write the default head into the file; the four bytes appear with the save
    // below.
    EXPECT_EQ(Read(path), Bytes{});
    EXPECT_EQ(LaidOutSheet(document), NewDocumentSheet());

    // No acceptance is needed here, since an empty file does not count as foreign.
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document).ok);
    EXPECT_EQ(Read(path), (Bytes{0x01, 0x00, 0x00, 0x00}));
}

TEST_F(DocumentFile, MissingFileFailsNamingIt) {
    const std::string path = PathOf("missing.Tabula");
    sheet::CTabulaDoc document;

    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);

    EXPECT_FALSE(opened.ok);
    const std::string message = Utf8(opened.error);
    EXPECT_NE(message.find("Cannot open"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    // This is the system's own text for the error, passed on so that the user learns the reason as
    // well as the name.
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    // Guards against an open mode that creates the file it was asked to read.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.GetPathName(), "");
}

TEST_F(DocumentFile, DirectoryFailsToOpenNamingIt) {
    const std::string path = PathOf("folder.Tabula");
    // The directory carries the document extension, so the name alone gives no reason to refuse
    // it.
    ASSERT_TRUE(fs::create_directory(path));
    sheet::CTabulaDoc document;

    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);

    EXPECT_FALSE(opened.ok);
    const std::string message = Utf8(opened.error);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("folder"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(document.SheetGrid(), nullptr);
    EXPECT_EQ(document.GetPathName(), "");
}

TEST_F(DocumentFile, SaveIntoAMissingDirectoryFailsAndReports) {
    // The parent directory is what is missing, so the save has no place to put even a temporary
    // file. It must report this and not create the directory.
    const std::string path = (directory / "no-such-folder" / "doc.Tabula").string();
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    // Unsaved work to lose: a failed save has to leave both this flag and the empty path as they
    // are.
    document.SetModifiedFlag(true);

    const sheet::FileResult saved = sheet::SaveDocumentFile(path, document);

    EXPECT_FALSE(saved.ok);
    const std::string message = Utf8(saved.error);
    EXPECT_NE(message.find("Cannot save"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(directory / "no-such-folder"));
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(DocumentFile, SaveOntoADirectoryFailsAndLeavesNothingBehind) {
    const std::string path = PathOf("folder.Tabula");
    // A file cannot be renamed over a directory, so this save has to fail at the latest when the
    // new file is moved into place.
    ASSERT_TRUE(fs::create_directory(path));
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());

    const sheet::FileResult saved = sheet::SaveDocumentFile(path, document);

    EXPECT_FALSE(saved.ok);
    const std::string message = Utf8(saved.error);
    EXPECT_NE(message.find("Cannot save"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(path));
    // The temporary file is gone again.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.Tabula"}));
}

TEST_F(DocumentFile, SaveReplacesTheFileByRenameNotByRewritingIt) {
    const std::string path = PathOf("doc.Tabula");
    const std::string otherName = PathOf("hard-link.Tabula");
    // Five bytes, so that the old contents can be told from the four that a save writes.
    Write(path, {0x07, 0x00, 0x00, 0x00, 0x09});
    // A second name for the old file's contents: a rename onto `path` leaves it
    // alone, writing into the old file in place would change it.
    fs::create_hard_link(path, otherName);
    sheet::CTabulaDoc document;
    // The byte after the head makes it foreign: accepted, to see how it is replaced.
    ASSERT_TRUE(sheet::OpenDocumentFile(path, document, sheet::ForeignFile::Accept).ok);

    // Accepted a second time, because the file on disk still has its fifth byte when the save
    // looks at it.
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document, sheet::ForeignFile::Accept).ok);

    EXPECT_EQ(Read(path), (Bytes{0x07, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Read(otherName), (Bytes{0x07, 0x00, 0x00, 0x00, 0x09}));
    // After the rename `path` names a new file with a single name, and the old one lives on under
    // the other. Writing in place would leave the count at 2.
    EXPECT_EQ(fs::hard_link_count(path), 1u);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"doc.Tabula", "hard-link.Tabula"}));
}

TEST_F(DocumentFile, SavingAgainOverwritesTheEarlierFile) {
    const std::string path = PathOf("again.Tabula");
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document).ok);
    // The second save finds the first one's file, a head alone, and so needs no acceptance to
    // replace it.
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document).ok);
    EXPECT_EQ(Read(path), (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"again.Tabula"}));
}

TEST_F(DocumentFile, ACopyLeavesTheDocumentItsPathAndItsUnsavedWork) {
    const std::string own = PathOf("own.Tabula");
    const std::string copy = PathOf("copy.Tabula");
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView view(document);
    view.OnInitialUpdate();
    // Gives the document a path of its own, which the copy must not change later.
    ASSERT_TRUE(sheet::SaveDocumentFile(own, document).ok);
    // The bytes before the edit. Finding them unchanged at the end shows that writing the copy did
    // not save to the document's own file too.
    const Bytes saved = Read(own);
    view.Grid()->SetItemText(3, 2, u"copied");
    view.Grid()->NoteContentChanged();
    // Without unsaved work at this point, the same check after the copy would prove nothing.
    ASSERT_TRUE(document.HasUnsavedChanges());

    ASSERT_TRUE(sheet::WriteDocumentCopy(copy, document).ok);

    EXPECT_EQ(document.GetPathName(), own);
    EXPECT_TRUE(document.HasUnsavedChanges());
    EXPECT_EQ(Read(own), saved);
    // A second document reads the copy back. SavedSheet is what the file itself carried, so the
    // text found there must have gone through the disk.
    sheet::CTabulaDoc reopened;
    ASSERT_TRUE(sheet::OpenDocumentFile(copy, reopened).ok);
    ASSERT_NE(reopened.SavedSheet(), nullptr);
    EXPECT_EQ(Utf8(reopened.SavedSheet()->Cell(3, 2).text), "copied");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"copy.Tabula", "own.Tabula"}));
}

TEST_F(DocumentFile, SavingThroughALinkWritesTheFileItPointsToAndKeepsTheLink) {
    const std::string target = PathOf("real.Tabula");
    const std::string link = PathOf("link.Tabula");
    // The value 7 differs from the new document's 1, so the target shows whether the save reached
    // it.
    Write(target, Bytes{0x07, 0x00, 0x00, 0x00});
    fs::create_symlink(target, link);
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    ASSERT_TRUE(sheet::SaveDocumentFile(link, document).ok);
    // is_symlink looks at the link itself and does not follow it. A plain rename onto this name
    // would have put a regular file in the link's place and left the target at 7.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"link.Tabula", "real.Tabula"}));
}

// --- files that never end ---------------------------------------------------------

// Runs `check` in a child process and gives its exit code, or -1 when it did
// not finish within the watchdog's time: a reader that hangs fails the test
// instead of hanging it.
int RunBounded(const std::function<int()>& check) {
    // Far longer than a refusal takes, so that a slow machine does not fail the test; the short
    // poll keeps the usual case quick.
    constexpr auto kWatchdog = std::chrono::seconds(60);
    constexpr auto kPoll = std::chrono::milliseconds(5);
    // The child works on a copy of the process. Its exit code is all that comes back, so a failed
    // EXPECT inside `check` would go unnoticed and the checks return a number instead.
    const pid_t child = ::fork();
    // The child has to end here. If it returned into the test, its copy of the fixture would
    // delete the directory the parent is still using.
    if (child == 0) {
        ::_exit(check());
    }
    // Negative results are failures of the run itself. Exit codes lie between 0 and 255, so they
    // cannot be mistaken for one.
    if (child < 0) {
        return -2;
    }
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    int status = 0;
    // With WNOHANG a result of 0 means that the child is still running.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        // A hanging child is killed and then waited for, so that no zombie process is left behind.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    // The -3 stands for a child ended by a signal, for instance by a crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// In the child: 0 when the open was refused with a message naming the file
// and holding `phrase`.
int RefusedWith(const std::string& path, const std::string& phrase) {
    sheet::CTabulaDoc document;
    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);
    const std::string message = Utf8(opened.error);
    if (opened.ok || message.find(path) == std::string::npos ||
        message.find(phrase) == std::string::npos || document.SheetGrid() != nullptr) {
        // Written to stderr because assertions made in the child do not reach the parent. It is
        // unbuffered, so the line survives the _exit that follows.
        std::fprintf(stderr, "opened: %d, message: %s\n", opened.ok, message.c_str());
        return 1;
    }
    return 0;
}

TEST_F(DocumentFile, DevZeroIsRefusedAtOnce) {
    // Reading this device never reaches an end, so a reader that first collects the whole file
    // would run into the watchdog.
    EXPECT_EQ(RunBounded([] { return RefusedWith("/dev/zero", "it is a device, not a file"); }), 0);
}

TEST_F(DocumentFile, PipeWhoseWriterNeverClosesIsRefusedAtOnce) {
    const std::string path = PathOf("pipe.Tabula");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A writer that has sent a head and never closes; read-write so that
    // opening it does not wait for a reader.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const uint8_t head[] = {1, 0, 0, 0};
    // The pipe now holds four bytes that would make a valid document. A reader that went by
    // content would take them and then wait for more.
    ASSERT_EQ(::write(writer, head, sizeof head), 4);

    // The child inherits the writing end as well, so even there the pipe never comes to an end.
    EXPECT_EQ(RunBounded([&] { return RefusedWith(path, "it is a pipe, not a file"); }), 0);
    ::close(writer);
}

TEST_F(DocumentFile, PipeWithoutAWriterIsRefusedAtOnce) {
    const std::string path = PathOf("silent.Tabula");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until somebody writes to it. The refusal therefore
    // has to come without such a waiting open.
    EXPECT_EQ(RunBounded([&] { return RefusedWith(path, "pipe"); }), 0);
}

TEST_F(DocumentFile, HugeFileIsReadOnlyAsFarAsItsSheetReaches) {
    // 64 GiB of which only the head is written: reading it whole would run
    // out of memory or time long before the watchdog.
    constexpr off_t kHuge = off_t{64} << 30;
    const std::string plain = PathOf("huge.Tabula");
    // The fifth byte cannot begin a sheet block that is followed by zeros, so the file is foreign
    // and the open below has to accept it.
    Write(plain, {0x05, 0x00, 0x00, 0x00, 'x'});
    // Extending a file with truncate adds zeros that take up no disk space where the file system
    // supports holes.
    ASSERT_EQ(::truncate(plain.c_str(), kHuge), 0);

    // The same with a sheet block: after it, the rest is never read.
    const std::string withSheet = PathOf("huge-sheet.Tabula");
    {
        sheet::CTabulaDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        sheet::CTabulaView view(document);
        view.OnInitialUpdate();
        view.Grid()->SetItemText(3, 2, u"far away");
        ASSERT_TRUE(sheet::SaveDocumentFile(withSheet, document).ok);
    }
    ASSERT_EQ(::truncate(withSheet.c_str(), kHuge), 0);

    // The value 5 shows that the head was read, and the missing sheet that the zeros after it were
    // not taken for one.
    EXPECT_EQ(
        RunBounded([&] {
            sheet::CTabulaDoc document;
            const bool opened =
                sheet::OpenDocumentFile(plain, document, sheet::ForeignFile::Accept).ok;
            return opened && document.FileValue() == 5 && document.SavedSheet() == nullptr ? 0 : 1;
        }),
        0);
    // No acceptance here: head and marker make it a Tabula document, however much follows the
    // block.
    EXPECT_EQ(RunBounded([&] {
                  sheet::CTabulaDoc document;
                  const bool opened = sheet::OpenDocumentFile(withSheet, document).ok;
                  return opened && document.SavedSheet() != nullptr &&
                                 document.SavedSheet()->Cell(3, 2).text == u"far away"
                             ? 0
                             : 1;
              }),
              0);
}

// The label of every row says which save wrote it.
void Label(sheet::CTabulaGrid& grid, const std::u16string& version) {
    // Starts at 1 to leave the heading row alone.
    for (int32_t row = 1; row < grid.GetRowCount(); ++row) {
        grid.SetItemText(row, 2, version);
    }
}

TEST_F(DocumentFile, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    // Enough rows to make a save last a while, so that kills can land in the middle of one.
    constexpr int32_t kRows = 5000;
    constexpr int kKills = 12;
    const std::string path = PathOf("large.Tabula");
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView view(document);
    view.OnInitialUpdate();
    sheet::CTabulaGrid& grid = *view.Grid();
    grid.SetRowCount(kRows);
    Label(grid, u"old");
    // How long a save takes here, to spread the kills over about two of them.
    const auto start = std::chrono::steady_clock::now();
    // This save does two jobs: it puts the complete old file in place and gives the time that the
    // delays below are based on.
    ASSERT_TRUE(sheet::SaveDocumentFile(path, document).ok);
    const auto saveTime = std::chrono::steady_clock::now() - start;

    for (int kill = 0; kill < kKills; ++kill) {
        // Lets the child say when it is ready. Each round has its own pipe and its own child.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Changes the child's copy of the grid alone. The parent's stays "old", and every
            // round forks from that same state.
            Label(grid, u"new");
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) {
                ::_exit(2);
            }
            // Saves without pause until it is killed, so whatever the delay, the signal meets a
            // save under way or the gap between two.
            for (;;) {
                sheet::SaveDocumentFile(path, document);
            }
        }
        ASSERT_GT(child, 0);
        char go = 0;
        // Waits for the child's byte. Without it a short delay could run out while the child is
        // still labelling, and no save would be hit.
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        // Round 0 kills at once, round 6 after one save time and round 11 after 11/6 of it.
        std::this_thread::sleep_for(saveTime * 2 * kill / kKills);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        sheet::CTabulaDoc reopened;
        const sheet::FileResult opened = sheet::OpenDocumentFile(path, reopened);
        ASSERT_TRUE(opened.ok) << Utf8(opened.error);
        const sheet::SheetContent* sheet = reopened.SavedSheet();
        ASSERT_NE(sheet, nullptr);
        // The full row count rules out a file cut off in the middle.
        ASSERT_EQ(sheet->rowCount, kRows);
        const std::u16string version = sheet->Cell(1, 2).text;
        EXPECT_TRUE(version == u"old" || version == u"new") << Utf8(version);
        // The first and last labelled rows must agree, since a file put together from two saves
        // could begin with one version and end with the other.
        EXPECT_EQ(sheet->Cell(kRows - 1, 2).text, version);
    }
}

TEST_F(DocumentFile, SavingOverAPipeIsRefusedAndLeavesItAPipe) {
    const std::string path = PathOf("pipe.Tabula");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());

    // Moving a new file onto the name would succeed and silently replace the pipe, so its kind has
    // to be checked beforehand.
    const sheet::FileResult saved = sheet::SaveDocumentFile(path, document);

    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(Utf8(saved.error), "Cannot save \"" + path + "\": it is a pipe, not a file.");
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"pipe.Tabula"}));
}

TEST_F(DocumentFile, ExtensionIsTabula) {
    // Compares the characters and not the pointers. The case counts, as the tests above spell the
    // extension the same way.
    EXPECT_STREQ(sheet::kDocumentExtension, ".Tabula");
}

}  // namespace
