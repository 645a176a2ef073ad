// Feeds arbitrary bytes to the document reader. A sheet that reads must show
// in a grid as read and encode back to the very bytes it came from.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/Archive.h"
#include "sheet/Crc32.h"
#include "sheet/DocumentFile.h"
#include "sheet/DocumentKind.h"
#include "sheet/SheetContent.h"
#include "sheet/SheetFormat.h"
#include "sheet/TabulaDoc.h"
#include "sheet/TabulaGrid.h"

namespace {

constexpr std::size_t kHeadSize = 4;
constexpr std::size_t kPayloadOffset =
    kHeadSize + sheet::kSheetMarker.size() + sheet::kSheetBlockHeaderSize;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A sheet that was read shows in a grid as it was read, and encodes back to
// the same payload.
void CheckReadSheet(const sheet::SheetContent& content, std::span<const uint8_t> payload) {
    sheet::CTabulaGrid grid;
    sheet::ApplySheet(content, grid);
    Require(sheet::CaptureSheet(grid) == content);
    const std::vector<uint8_t> encoded = sheet::EncodeSheetPayload(content);
    Require(std::equal(encoded.begin(), encoded.end(), payload.begin(), payload.end()));
}

bool HasMarker(std::span<const uint8_t> data) {
    return data.size() >= kPayloadOffset &&
           std::equal(sheet::kSheetMarker.begin(), sheet::kSheetMarker.end(),
                      data.begin() + kHeadSize);
}

// The document's own reading, over memory; whether it read.
bool ReadDocument(std::span<const uint8_t> data) {
    sheet::CTabulaDoc document;
    try {
        platform::CArchive archive =
            platform::CArchive::ForLoading(std::vector<uint8_t>(data.begin(), data.end()));
        document.Serialize(archive);
    } catch (const platform::ArchiveEndOfFile&) {
        Require(data.size() < kHeadSize);
        return false;
    } catch (const sheet::SheetFormatError&) {
        return false;
    }
    if (const sheet::SheetContent* content = document.SavedSheet()) {
        const auto length = static_cast<std::size_t>(data[16]) | (std::size_t{data[17]} << 8) |
                            (std::size_t{data[18]} << 16) | (std::size_t{data[19]} << 24);
        CheckReadSheet(*content, data.subspan(kPayloadOffset, length));
    } else {
        Require(!HasMarker(data));
    }
    return true;
}

// Past the checksum, so that mutations reach the cells: the bytes after the
// block header (or after the head when there is none), taken as a payload.
void DecodePayload(std::span<const uint8_t> data) {
    if (data.size() < kHeadSize) {
        return;
    }
    const std::span<const uint8_t> payload =
        data.subspan(HasMarker(data) ? kPayloadOffset : kHeadSize);
    try {
        const sheet::SheetContent content =
            sheet::DecodeSheetPayload(sheet::kSheetFormatVersion, payload);
        CheckReadSheet(content, payload);
    } catch (const sheet::SheetFormatError&) {
    }
}

// What the first bytes say, told from the bytes themselves: anything after a
// head that is not the sheet marker makes a file foreign.
bool IsForeign(std::span<const uint8_t> data) {
    const std::size_t markerEnd = kHeadSize + sheet::kSheetMarker.size();
    return data.size() > kHeadSize &&
           !(data.size() >= markerEnd &&
             std::equal(sheet::kSheetMarker.begin(), sheet::kSheetMarker.end(),
                        data.begin() + kHeadSize));
}

// The file reader, through an in-memory file, agrees with the archive reader,
// and refuses foreign files unless they are accepted.
void OpenFile(std::span<const uint8_t> data, bool archiveRead) {
    static const int file = ::memfd_create("sheet-reader-fuzz", 0);
    if (file < 0 || ::ftruncate(file, 0) != 0 ||
        ::pwrite(file, data.data(), data.size(), 0) != static_cast<ssize_t>(data.size())) {
        return;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    const sheet::DocumentKind kind = sheet::ClassifyDocumentStart(data);
    const bool foreign = kind == sheet::DocumentKind::Foreign;
    Require(foreign == IsForeign(data));
    Require(kind == sheet::ClassifyDocumentStart(
                        data.first(std::min(data.size(), sheet::kDocumentKindProbeSize))));
    Require(sheet::ClassifyDocumentFile(path) == kind);

    sheet::CTabulaDoc document;
    const sheet::FileResult opened = sheet::OpenDocumentFile(path, document);
    Require(opened.ok == opened.error.empty());
    Require(opened.foreign == foreign);
    Require(opened.ok == ((data.empty() || archiveRead) && !foreign));

    sheet::CTabulaDoc accepted;
    const sheet::FileResult anyway =
        sheet::OpenDocumentFile(path, accepted, sheet::ForeignFile::Accept);
    Require(anyway.ok == anyway.error.empty());
    Require(!anyway.foreign);
    Require(anyway.ok == (data.empty() || archiveRead));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const bool read = ReadDocument(bytes);
    DecodePayload(bytes);
    OpenFile(bytes, read);
    return 0;
}
