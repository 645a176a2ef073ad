#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sheet {

// What a file's first bytes say it is, before anything is read into a document.
enum class DocumentKind {
    Empty,    // no bytes: opens as a new document
    Cut,      // one to three bytes: less than the head
    Tabula,   // the head alone, or the head followed by the sheet marker
    Foreign,  // more than the head, and no sheet marker after it: most likely
              // another program's file, renamed or picked by mistake
};

// How many of a file's first bytes decide its kind: the head and the marker.
inline constexpr std::size_t kDocumentKindProbeSize = 12;

// The kind of a file whose first bytes are `start`: the whole file when it is
// shorter than the probe, else at least the probe's bytes (more are ignored).
DocumentKind ClassifyDocumentStart(std::span<const uint8_t> start);

}  // namespace sheet
