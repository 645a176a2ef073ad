#pragma once

#include <memory>
#include <string>

#include "sheet/TabulaDoc.h"

namespace sheet {

// The outcome of reading or writing a document file; the error is a sentence
// for the user, naming the file.
struct FileResult {
    bool ok = false;
    std::u16string error;
};

inline constexpr char kDocumentExtension[] = ".Tabula";

// Reads a document from a file: its four-byte head and the sheet saved after
// it, reading no more than those need. A file of one to three bytes, a damaged
// or newer sheet and anything but a regular file are refused, and the document
// is then left as it was; an empty file opens as a new document.
FileResult OpenDocumentFile(const std::string& path, CTabulaDoc& document);
// Writes the document's file through a temporary file synced to disk and
// renamed over the old one, so a failed or killed save never leaves a
// truncated file behind. A pipe or device at the path is refused.
FileResult SaveDocumentFile(const std::string& path, CTabulaDoc& document);
// Writes the document to a file the same safe way, as a copy: the document
// keeps its own path and its unsaved work stays unsaved.
FileResult WriteDocumentCopy(const std::string& path, CTabulaDoc& document);

}  // namespace sheet
