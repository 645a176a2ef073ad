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

// Reads a document from a file. A file of one to three bytes is refused; an
// empty file opens as a new document.
FileResult OpenDocumentFile(const std::string& path, CTabulaDoc& document);
// Writes the document's file through a temporary file, so a failed save never
// leaves a truncated file behind.
FileResult SaveDocumentFile(const std::string& path, CTabulaDoc& document);

}  // namespace sheet
