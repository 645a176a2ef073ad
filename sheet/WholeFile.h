#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sheet {

// The outcome of writing a whole file: on failure, why, as the end of a
// sentence ("No space left on device", "it is a folder, not a file").
struct WholeFileResult {
    bool ok = false;
    std::u16string reason;
};

// Who may read a file once written: whoever could read the file it replaces
// (a new one as the umask allows), or its owner alone, whatever the umask.
enum class FileAccess { AsReplaced, OwnerOnly };

// Puts the bytes in place of the file at the path, all or nothing: they are
// written to a temporary file in the same folder, synced to disk and renamed
// over the old file, which stays as it was when anything fails. A symbolic
// link is followed, so the file it points to is replaced; a folder, pipe or
// device at the path is refused. The new file keeps the old one's permissions,
// or is the owner's alone from its creation when asked.
WholeFileResult WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes,
                               FileAccess access = FileAccess::AsReplaced);

// Why something that is no regular file cannot be read or written as one
// ("it is a folder, not a file"), from its stat mode.
std::u16string NotAFileReason(uint32_t mode);

}  // namespace sheet
