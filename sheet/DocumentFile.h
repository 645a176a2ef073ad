#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sheet/DocumentKind.h"
#include "sheet/TabulaDoc.h"
#include "sheet/WholeFile.h"

namespace sheet {

// The outcome of reading or writing a document file; the error is a sentence
// for the user, naming the file.
struct FileResult {
    bool ok = false;
    std::u16string error;
    // Set when the file was left alone only because it does not look like a
    // Tabula document; asked again with ForeignFile::Accept, the call goes on.
    bool foreign = false;
};

// What to do with a file that does not look like a Tabula document (see
// DocumentKind::Foreign): opening it would show a fresh sheet, and saving
// over it would destroy what it holds, so either needs the user's word.
enum class ForeignFile { Refuse, Accept };

inline constexpr char kDocumentExtension[] = ".Tabula";

// Reads a document from a file: its four-byte head and the sheet saved after
// it, reading no more than those need. A file of one to three bytes, a damaged
// or newer sheet and anything but a regular file are refused, and the document
// is then left as it was; an empty file opens as a new document. A foreign
// file is refused unless accepted, and then read as the head alone.
FileResult OpenDocumentFile(const std::string& path, CTabulaDoc& document,
                            ForeignFile foreign = ForeignFile::Refuse);
// Writes the document's file through a temporary file synced to disk and
// renamed over the old one, so a failed or killed save never leaves a
// truncated file behind. A pipe or device at the path is refused, and so is a
// foreign file unless accepted.
FileResult SaveDocumentFile(const std::string& path, CTabulaDoc& document,
                            ForeignFile foreign = ForeignFile::Refuse);
// Writes the document to a file the same safe way, as a copy: the document
// keeps its own path and its unsaved work stays unsaved.
FileResult WriteDocumentCopy(const std::string& path, CTabulaDoc& document,
                             FileAccess access = FileAccess::AsReplaced);
// The kind of the regular file at the path, from its first bytes; none when
// there is no such file or it cannot be read. Never blocks on a pipe.
std::optional<DocumentKind> ClassifyDocumentFile(const std::string& path);

}  // namespace sheet
