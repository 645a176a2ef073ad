/*
 * Sorts a file's opening bytes into a kind by their count first, and by the marker only when more
 * than the four-byte head is there.
 */
#include "sheet/DocumentKind.h"

#include <algorithm>

#include "sheet/SheetFormat.h"

namespace sheet {

namespace {

constexpr std::size_t kHeadSize = sizeof(int32_t);
static_assert(kDocumentKindProbeSize == kHeadSize + kSheetMarker.size());

}  // namespace

DocumentKind ClassifyDocumentStart(std::span<const uint8_t> start) {
    if (start.empty()) {
        return DocumentKind::Empty;
    }
    if (start.size() < kHeadSize) {
        return DocumentKind::Cut;
    }
    if (start.size() == kHeadSize) {
        return DocumentKind::Tabula;
    }
    // A marker cut short is not our sheet either: the reader ignores it.
    const std::span<const uint8_t> after = start.subspan(kHeadSize);
    // The size test comes first because std::equal reads the marker's full length from after; 11
    // bytes leave 7 past the head, so they are Foreign.
    if (after.size() >= kSheetMarker.size() &&
        std::equal(kSheetMarker.begin(), kSheetMarker.end(), after.begin())) {
        return DocumentKind::Tabula;
    }
    return DocumentKind::Foreign;
}

}  // namespace sheet
