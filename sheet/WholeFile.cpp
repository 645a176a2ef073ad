#include "sheet/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/TextConversion.h"
#include "sheet/FileHandle.h"

namespace sheet {

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kOwnerOnlyMode = 0600;
// Short and fixed, so that a name near the longest a folder allows still
// has room for its temporary file beside it.
constexpr char kTemporaryPrefix[] = ".tabula-";
constexpr char kTemporarySuffix[] = ".part";

// Read the reason before anything else can change errno.
WholeFileResult Failed(int error) {
    return {false, platform::FromUtf8(std::strerror(error))};
}

bool WriteAll(int descriptor, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            if (wrote == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Gives the file its permissions (those of the one it replaces, or the
// owner's alone), writes the bytes and puts them on disk, so that a crash
// after the rename leaves the new file whole. False with errno set on failure.
bool FillFile(int descriptor, const std::string& path, std::span<const uint8_t> bytes,
              FileAccess access) {
    struct stat existing {};
    if (access == FileAccess::OwnerOnly) {
        // Not a byte of it readable by others, whatever the umask gave.
        if (::fchmod(descriptor, kOwnerOnlyMode) != 0) {
            return false;
        }
    } else if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(descriptor, existing.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    }
    return WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
}

// Writes the file's next contents under the temporary name, ready to be
// renamed over it. The file is written unnamed and only named once complete,
// so a write killed half-way leaves nothing behind; where the file system has
// no unnamed files it is written under the name directly. 0, or the errno.
int WriteTemporary(const std::string& folder, const std::string& path, const std::string& temporary,
                   std::span<const uint8_t> bytes, FileAccess access) {
    const mode_t mode = access == FileAccess::OwnerOnly ? kOwnerOnlyMode : kNewFileMode;
    {
        FileHandle unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (unnamed.IsOpen()) {
            if (!FillFile(unnamed.Get(), path, bytes, access)) {
                return errno;
            }
            const std::string self = "/proc/self/fd/" + std::to_string(unnamed.Get());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                return 0;
            }
        }
    }
    FileHandle named(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!named.IsOpen()) {
        return errno;
    }
    if (!FillFile(named.Get(), path, bytes, access) || !named.Close()) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return code;
    }
    return 0;
}

}  // namespace

std::u16string NotAFileReason(uint32_t mode) {
    if (S_ISDIR(mode)) {
        return u"it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return u"it is a pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return u"it is a socket, not a file";
    }
    return u"it is a device, not a file";
}

WholeFileResult WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes,
                               FileAccess access) {
    // Writing through a symbolic link replaces the file it points to; the
    // rename below would otherwise put a plain file in place of the link.
    std::string written = path;
    std::error_code linkError;
    if (std::filesystem::is_symlink(path, linkError)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, linkError);
        if (!linkError) {
            written = resolved.string();
        }
    }
    struct stat target {};
    if (::stat(written.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        return {false, NotAFileReason(target.st_mode)};
    }

    std::string folder = std::filesystem::path(written).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    // A name no other file has, so writing never overwrites anything but the target.
    const std::string temporary =
        folder + '/' + kTemporaryPrefix +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
        kTemporarySuffix;
    if (const int code = WriteTemporary(folder, written, temporary, bytes, access); code != 0) {
        return Failed(code);
    }
    if (::rename(temporary.c_str(), written.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Failed(code);
    }
    return {true, {}};
}

}  // namespace sheet
