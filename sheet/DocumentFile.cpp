#include "sheet/DocumentFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/TextConversion.h"

namespace sheet {

namespace {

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

}  // namespace

FileResult OpenDocumentFile(const std::string& path, CTabulaDoc& document) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return {false, u"Cannot open " + Quoted(path) + u": it is a folder, not a file."};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int code = errno;
        return {false, u"Cannot open " + Quoted(path) + u": " + Reason(code) + u"."};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        const int code = errno;
        return {false, u"Cannot read " + Quoted(path) + u": " + Reason(code) + u"."};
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
        }
    }
    document.SetPathName(path);
    document.SetModifiedFlag(false);
    return {true, {}};
}

FileResult SaveDocumentFile(const std::string& path, CTabulaDoc& document) {
    platform::CArchive archive = platform::CArchive::ForStoring();
    document.Serialize(archive);
    const std::vector<uint8_t>& bytes = archive.Bytes();

    // A name no other file has, so saving never overwrites anything but the document.
    const std::string temporary =
        path + ".saving-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            const int code = errno;
            return {false, u"Cannot save " + Quoted(path) + u": " + Reason(code) + u"."};
        }
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            const std::u16string reason = Reason(errno);
            std::remove(temporary.c_str());
            return {false, u"Cannot save " + Quoted(path) + u": " + reason + u"."};
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return {false, u"Cannot save " + Quoted(path) + u": " +
                           platform::FromUtf8(error.message()) + u"."};
    }
    document.SetPathName(path);
    document.SetModifiedFlag(false);
    return {true, {}};
}

}  // namespace sheet
