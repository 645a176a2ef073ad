#include "sheet/DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/TextConversion.h"
#include "sheet/FileHandle.h"
#include "sheet/SheetFormat.h"
#include "sheet/WholeFile.h"

namespace sheet {

namespace {

constexpr std::size_t kHeadSize = sizeof(int32_t);
// Reads go in pieces this large, so memory grows only with what arrives.
constexpr std::size_t kReadChunk = 64 * 1024;

std::u16string Quoted(const std::string& path) {
    const std::u16string name = platform::FromUtf8(path);
    std::u16string quoted;
    quoted.reserve(name.size() + 2);
    quoted += u'"';
    quoted += name;
    quoted += u'"';
    return quoted;
}

// Read the reason before anything else can change errno.
std::u16string Reason(int error) {
    return platform::FromUtf8(std::strerror(error));
}

// Appends up to `count` bytes to `out`; fewer only at the end of the file.
// False on a read error, with errno set.
bool ReadUpTo(int descriptor, std::size_t count, std::vector<uint8_t>& out) {
    while (count > 0) {
        const std::size_t start = out.size();
        const std::size_t piece = std::min(count, kReadChunk);
        out.resize(start + piece);
        const ssize_t got = ::read(descriptor, out.data() + start, piece);
        if (got < 0 && errno == EINTR) {
            out.resize(start);
            continue;
        }
        if (got <= 0) {
            out.resize(start);
            return got == 0;
        }
        out.resize(start + static_cast<std::size_t>(got));
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

std::u16string ForeignMessage(const std::string& path) {
    return Quoted(path) + u" does not look like a Tabula document.";
}

// The bytes of a document: the head, and the sheet block when one follows;
// `kind` tells what the first bytes are. Reads no more than that, so a huge
// file costs what its sheet costs.
bool ReadDocumentBytes(int descriptor, uint64_t fileSize, std::vector<uint8_t>& bytes,
                       DocumentKind& kind) {
    if (!ReadUpTo(descriptor, kDocumentKindProbeSize, bytes)) {
        return false;
    }
    kind = ClassifyDocumentStart(bytes);
    if (kind != DocumentKind::Tabula || bytes.size() == kHeadSize) {
        // The head alone (the rest is not our sheet and is ignored), nothing,
        // or a short file that the reader reports.
        if (kind == DocumentKind::Foreign) {
            bytes.resize(kHeadSize);
        }
        return true;
    }
    if (!ReadUpTo(descriptor, kSheetBlockHeaderSize, bytes)) {
        return false;
    }
    const std::size_t headerEnd = kHeadSize + kSheetMarker.size() + kSheetBlockHeaderSize;
    if (bytes.size() < headerEnd) {
        return true;  // the reader reports the cut
    }
    const SheetBlockHeader header =
        ParseSheetBlockHeader(std::span<const uint8_t, kSheetBlockHeaderSize>(
            bytes.data() + headerEnd - kSheetBlockHeaderSize, kSheetBlockHeaderSize));
    // The length is only believed as far as the file reaches.
    const uint64_t left = fileSize > headerEnd ? fileSize - headerEnd : 0;
    return ReadUpTo(descriptor,
                    static_cast<std::size_t>(std::min<uint64_t>(header.payloadLength, left)),
                    bytes);
}

}  // namespace

FileResult OpenDocumentFile(const std::string& path, CTabulaDoc& document, ForeignFile foreign) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) {
        const int code = errno;
        return {false, u"Cannot open " + Quoted(path) + u": " + Reason(code) + u"."};
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        const int code = errno;
        return {false, u"Cannot open " + Quoted(path) + u": " + Reason(code) + u"."};
    }
    // Only a regular file ends where its size says; a pipe or a device may
    // never end, and a save would replace it.
    if (!S_ISREG(status.st_mode)) {
        return {false,
                u"Cannot open " + Quoted(path) + u": " + NotAFileReason(status.st_mode) + u"."};
    }

    std::vector<uint8_t> bytes;
    DocumentKind kind = DocumentKind::Empty;
    try {
        if (!ReadDocumentBytes(file.Get(), static_cast<uint64_t>(status.st_size), bytes, kind)) {
            const int code = errno;
            return {false, u"Cannot read " + Quoted(path) + u": " + Reason(code) + u"."};
        }
    } catch (const SheetFormatError& error) {
        return {false, u"Cannot open " + Quoted(path) + u": " + error.Problem() + u"."};
    }
    if (kind == DocumentKind::Foreign && foreign == ForeignFile::Refuse) {
        return {false, ForeignMessage(path), true};
    }

    if (bytes.empty()) {
        // An empty file carries no value: it opens as a new document would.
        if (!document.OnNewDocument()) {
            return {false, u"Cannot open " + Quoted(path) + u"."};
        }
    } else {
        const std::size_t size = bytes.size();
        try {
            platform::CArchive archive = platform::CArchive::ForLoading(std::move(bytes));
            document.Serialize(archive);
        } catch (const platform::ArchiveEndOfFile&) {
            return {false, Quoted(path) + u" is not a complete Tabula document: it holds " +
                               platform::ToDecimal(static_cast<long long>(size)) +
                               (size == 1 ? u" byte" : u" bytes") +
                               u", and a Tabula document needs 4."};
        } catch (const SheetFormatError& error) {
            return {false, u"Cannot open " + Quoted(path) + u": " + error.Problem() + u"."};
        }
    }
    document.SetPathName(path);
    document.MarkSaved();
    return {true, {}};
}

FileResult WriteDocumentCopy(const std::string& path, CTabulaDoc& document, FileAccess access) {
    platform::CArchive archive = platform::CArchive::ForStoring();
    try {
        document.Serialize(archive);
    } catch (const SheetFormatError& error) {
        return {false, u"Cannot save " + Quoted(path) + u": " + error.Problem() + u"."};
    }
    const WholeFileResult written = WriteWholeFile(path, archive.Bytes(), access);
    if (!written.ok) {
        return {false, u"Cannot save " + Quoted(path) + u": " + written.reason + u"."};
    }
    return {true, {}};
}

FileResult SaveDocumentFile(const std::string& path, CTabulaDoc& document, ForeignFile foreign) {
    if (foreign == ForeignFile::Refuse && ClassifyDocumentFile(path) == DocumentKind::Foreign) {
        return {false, ForeignMessage(path) + u" Saving would replace what it holds.", true};
    }
    FileResult result = WriteDocumentCopy(path, document);
    if (result.ok) {
        document.SetPathName(path);
        document.MarkSaved();
    }
    return result;
}

std::optional<DocumentKind> ClassifyDocumentFile(const std::string& path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::vector<uint8_t> start;
    if (!ReadUpTo(file.Get(), kDocumentKindProbeSize, start)) {
        return std::nullopt;
    }
    return ClassifyDocumentStart(start);
}

}  // namespace sheet
