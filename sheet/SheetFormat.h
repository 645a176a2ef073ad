#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/Archive.h"
#include "sheet/SheetContent.h"

namespace sheet {

// The sheet block that follows a document file's four-byte head; the layout
// is described in SheetFormat.md next to this file.
inline constexpr std::array<uint8_t, 8> kSheetMarker = {0x89, 'T',  'A',  'B',
                                                        0x0D, 0x0A, 0x1A, 0x0A};
// The newest block this build reads, and the one it writes.
inline constexpr uint32_t kSheetFormatVersion = 1;
// Version, payload length and payload checksum, after the marker.
inline constexpr std::size_t kSheetBlockHeaderSize = 12;
// The grid keys a cell by 16 bits of row and 16 of column.
inline constexpr int32_t kMaxSheetRows = 0xFFFF;
inline constexpr int32_t kMaxSheetColumns = 0xFFFF;

// A sheet block that cannot be read, or a sheet that cannot be written; the
// problem is a phrase for the user ("its sheet is cut short: ...").
class SheetFormatError : public std::runtime_error {
  public:
    explicit SheetFormatError(std::u16string problem);
    const std::u16string& Problem() const { return problem_; }

  private:
    std::u16string problem_;
};

struct SheetBlockHeader {
    uint32_t version = 0;
    uint32_t payloadLength = 0;
    uint32_t checksum = 0;
};

// Whether the archive's next bytes are the sheet marker.
bool SheetBlockFollows(const platform::CArchive& archive);
// Reads the header after the marker; refuses a version this build does not read.
SheetBlockHeader ParseSheetBlockHeader(std::span<const uint8_t, kSheetBlockHeaderSize> bytes);

// Appends marker, header and payload; refuses content no reader would accept.
void WriteSheetBlock(platform::CArchive& archive, const SheetContent& content);
// Reads a whole block, the archive standing at its marker.
SheetContent ReadSheetBlock(platform::CArchive& archive);
// Decodes and checks a payload of the given version, checksum aside.
SheetContent DecodeSheetPayload(uint32_t version, std::span<const uint8_t> payload);
// Encodes content that CheckSheetContent accepts.
std::vector<uint8_t> EncodeSheetPayload(const SheetContent& content);
// Throws SheetFormatError naming the first thing a reader would refuse.
void CheckSheetContent(const SheetContent& content);

}  // namespace sheet
