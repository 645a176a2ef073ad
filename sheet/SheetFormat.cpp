/*
 * Stores a sheet as a marker, a header and a payload, and reads such a block back. Writing checks
 * the content, encodes the payload in memory and puts its length and checksum into the header
 * ahead of it. Reading goes through marker, header, length and checksum before it decodes the
 * payload, and checks each cell as soon as it is read. Both directions share CheckCounts and
 * CheckCell, so they hold a sheet to the same limits. Refusals are thrown as SheetFormatError with
 * a text that says what is wrong and, where it can, in which cell.
 */
#include "sheet/SheetFormat.h"

#include <algorithm>
#include <limits>

#include "platform/TextConversion.h"
#include "sheet/Crc32.h"

namespace sheet {

namespace {

using platform::ToDecimal;

constexpr int kBitsPerByte = 8;
// Sizes are stored in 32 bits but kept as int32_t, so values in the upper half, which would turn
// negative, are refused.
constexpr uint32_t kLargestSize = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
constexpr uint32_t kLargestText = kLargestSize;
// LOGFONT weights run from 0 (any) to 1000 (heaviest).
constexpr int32_t kHeaviestFont = 1000;
constexpr uint32_t kColourBits = 0x00FFFFFF;
constexpr uint8_t kNoOwnFont = 0;
constexpr uint8_t kOwnFont = 1;
// Kind, state, format, two colours, font flag and text length: the least a cell takes.
constexpr uint64_t kSmallestCellBytes = 1 + 4 + 4 + 4 + 4 + 1 + 4;
constexpr uint64_t kSizeBytes = 4;
// The least an option takes: the length of an empty text.
constexpr uint64_t kLengthBytes = 4;

std::u16string Damaged(const std::u16string& detail) {
    return u"its sheet is damaged: " + detail;
}

std::u16string CellName(int32_t row, int32_t column) {
    return u"the cell in row " + ToDecimal(row) + u", column " + ToDecimal(column);
}

// Goes from the highest nibble down and keeps leading zeros, so 26 becomes 0x0000001A.
std::u16string Hex(uint32_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text = u"0x";
    constexpr int kNibbles = 8;
    constexpr int kNibbleBits = 4;
    for (int i = kNibbles - 1; i >= 0; --i) {
        text += kDigits[(value >> (i * kNibbleBits)) & 0xFu];
    }
    return text;
}

// Needs at least four bytes in the span. The bytes 02 01 00 00 give 0x0102, which is 258, whatever
// the byte order of the machine.
uint32_t ReadLittleEndian(std::span<const uint8_t> bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof value; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (i * kBitsPerByte);
    }
    return value;
}

// Strict: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::span<const uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = bytes[i];
        std::size_t extra = 0;
        uint32_t low = 0x80;
        uint32_t high = 0xBF;  // range of the first continuation byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // C0 and C1 are not accepted as leads, since they could only begin overlong forms of
            // characters below 0x80.
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            // After E0 a byte below A0 would make an overlong form; the lower bound for F0 below
            // has the same reason.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            // After ED the bytes from A0 up would encode surrogates, U+D800 to U+DFFF.
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            // After F4 a byte above 8F would lead past U+10FFFF.
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The lead is counted in what is left, so extra + 1 bytes are needed: E2 82 at the end
        // leaves 2 with extra 2 and is refused. This also keeps the reads below inside the span.
        if (bytes.size() - i <= extra) {
            return false;
        }
        if (bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        // Only the first continuation byte has a narrowed range; the later ones just need the top
        // bits 10.
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

// Reads a payload front to back; running out is a damaged sheet, since the
// checksum already vouched for the bytes being the ones written.
class PayloadReader {
  public:
    explicit PayloadReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Remaining() const { return bytes_.size() - position_; }

    std::span<const uint8_t> Bytes(uint64_t count) {
        // Compares with what is left instead of adding to position_, so a huge count cannot
        // overflow. As position_ moves only after this test, it never passes the end and
        // Remaining() cannot wrap.
        if (count > Remaining()) {
            throw SheetFormatError(Damaged(u"it ends in the middle of its cells"));
        }
        const auto size = static_cast<std::size_t>(count);
        const std::span<const uint8_t> bytes = bytes_.subspan(position_, size);
        position_ += size;
        return bytes;
    }
    uint8_t U8() { return Bytes(1)[0]; }
    uint32_t U32() { return ReadLittleEndian(Bytes(sizeof(uint32_t))); }

  private:
    // A view, not a copy: the payload has to outlive the reader and the spans it returns.
    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
};

std::u16string ReadText(PayloadReader& reader, int32_t row, int32_t column) {
    const uint32_t length = reader.U32();
    if (length > kLargestText) {
        throw SheetFormatError(Damaged(u"a text of " + CellName(row, column) + u" is too long"));
    }
    const std::span<const uint8_t> bytes = reader.Bytes(length);
    // Checked before the conversion, so FromUtf8 gets only well-formed text and the error can name
    // the cell.
    if (!IsValidUtf8(bytes)) {
        throw SheetFormatError(
            Damaged(u"a text of " + CellName(row, column) + u" is not valid UTF-8"));
    }
    return platform::FromUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The length counts UTF-8 bytes, not char16_t units: U+00E9 is one unit but is stored with length
// 2. ReadText expects it that way.
void WriteText(platform::CArchive& archive, std::u16string_view text) {
    const std::string utf8 = platform::ToUtf8(text);
    archive << static_cast<uint32_t>(utf8.size());
    archive.WriteBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

bool IsColour(uint32_t colour) {
    // A colour lies in the low 24 bits; a value with anything in the top byte passes only if it is
    // kDefaultColor.
    return colour == platform::kDefaultColor || (colour & ~kColourBits) == 0;
}

// Derives the heading bits from the position alone. With one fixed row and one fixed column, cell
// (0, 0) gets all three bits, (0, 5) gets StateFixed and StateFixedRow, and (3, 5) gets none.
uint32_t FixedBits(int32_t row, int32_t column, const SheetContent& sheet) {
    uint32_t bits = 0;
    if (row < sheet.fixedRowCount) {
        bits |= grid::StateFixed | grid::StateFixedRow;
    }
    if (column < sheet.fixedColumnCount) {
        bits |= grid::StateFixed | grid::StateFixedColumn;
    }
    return bits;
}

void CheckCell(const CellContent& cell, int32_t row, int32_t column, const SheetContent& sheet) {
    constexpr uint32_t kFixedBits = grid::StateFixed | grid::StateFixedRow | grid::StateFixedColumn;
    // The first test refuses bits a saved cell does not keep, such as focus. The second wants the
    // heading bits to match exactly, so a heading cell without them is refused just like a body
    // cell that has them.
    if ((cell.state & ~kKeptStateBits) != 0 ||
        (cell.state & kFixedBits) != FixedBits(row, column, sheet)) {
        throw SheetFormatError(
            Damaged(CellName(row, column) + u" has the impossible state " + Hex(cell.state)));
    }
    if (!IsColour(cell.textColour) || !IsColour(cell.backColour)) {
        throw SheetFormatError(Damaged(CellName(row, column) + u" has an impossible colour"));
    }
    if (cell.fontWeight && (*cell.fontWeight < 0 || *cell.fontWeight > kHeaviestFont)) {
        throw SheetFormatError(Damaged(CellName(row, column) + u" has the impossible font weight " +
                                       ToDecimal(*cell.fontWeight)));
    }
    // Values foreign to the kind must be at their defaults, because the encoder writes them only
    // for their own kind and would otherwise drop them silently.
    const bool listOnly = cell.listStyle != 0 || !cell.options.empty();
    if ((cell.kind != CellKind::Check && cell.checked) ||
        (cell.kind != CellKind::List && listOnly)) {
        throw SheetFormatError(
            Damaged(CellName(row, column) + u" holds what its kind of cell cannot"));
    }
}

void CheckCounts(const SheetContent& sheet) {
    // Has to pass before counts are cast to unsigned or multiplied. A stored 0xFFFFFFFF arrives
    // here as -1 and is refused; zero rows or columns are allowed.
    if (sheet.rowCount < 0 || sheet.columnCount < 0 || sheet.rowCount > kMaxSheetRows ||
        sheet.columnCount > kMaxSheetColumns) {
        throw SheetFormatError(Damaged(u"it claims " + ToDecimal(sheet.rowCount) + u" rows and " +
                                       ToDecimal(sheet.columnCount) +
                                       u" columns; a sheet has at most " +
                                       ToDecimal(kMaxSheetRows) + u" of each"));
    }
    // The fixed count may equal the total, so a sheet made of headings alone passes.
    if (sheet.fixedRowCount < 0 || sheet.fixedRowCount > sheet.rowCount ||
        sheet.fixedColumnCount < 0 || sheet.fixedColumnCount > sheet.columnCount) {
        throw SheetFormatError(Damaged(u"it claims more heading rows or columns than it has"));
    }
}

int32_t ReadSize(PayloadReader& reader, const char16_t* what, int32_t index) {
    const uint32_t size = reader.U32();
    if (size > kLargestSize) {
        throw SheetFormatError(
            Damaged(std::u16string(what) + u" " + ToDecimal(index) + u" has an impossible size"));
    }
    return static_cast<int32_t>(size);
}

CellContent ReadCell(PayloadReader& reader, int32_t row, int32_t column) {
    CellContent cell;
    const uint8_t kind = reader.U8();
    // Tested before the cast, so an unknown number never becomes a CellKind. This relies on List
    // being the highest kind: one added after it needs a new bound here and its own reading below.
    if (kind > static_cast<uint8_t>(CellKind::List)) {
        throw SheetFormatError(
            Damaged(CellName(row, column) + u" is of an unknown kind (" + ToDecimal(kind) + u")"));
    }
    cell.kind = static_cast<CellKind>(kind);
    cell.state = reader.U32();
    cell.format = reader.U32();
    cell.textColour = reader.U32();
    cell.backColour = reader.U32();
    const uint8_t font = reader.U8();
    if (font == kOwnFont) {
        // A stored weight past the int32_t range turns negative here, and CheckCell then refuses
        // it.
        cell.fontWeight = static_cast<int32_t>(reader.U32());
    } else if (font != kNoOwnFont) {
        throw SheetFormatError(Damaged(CellName(row, column) + u" has an unknown kind of font"));
    }
    cell.text = ReadText(reader, row, column);
    if (cell.kind == CellKind::Check) {
        const uint8_t checked = reader.U8();
        // Only 0 and 1 are taken, so each check mark has exactly one stored form.
        if (checked > 1) {
            throw SheetFormatError(
                Damaged(CellName(row, column) + u" has an impossible check mark"));
        }
        cell.checked = checked == 1;
    } else if (cell.kind == CellKind::List) {
        cell.listStyle = reader.U32();
        const uint32_t count = reader.U32();
        // Every option takes at least its 4 length bytes, so with 20 bytes left 5 options pass and
        // 6 are refused. The product is 64 bits wide and cannot wrap, and the reserve below is not
        // reached with a count the payload cannot hold.
        if (count * kLengthBytes > reader.Remaining()) {
            throw SheetFormatError(Damaged(CellName(row, column) + u" claims " + ToDecimal(count) +
                                           u" options, more than the sheet can hold"));
        }
        cell.options.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            cell.options.push_back(ReadText(reader, row, column));
        }
    }
    return cell;
}

}  // namespace

// The base is built before problem_, so the text is still whole when ToUtf8 reads it and is moved
// away only afterwards.
SheetFormatError::SheetFormatError(std::u16string problem)
    : std::runtime_error(platform::ToUtf8(problem)), problem_(std::move(problem)) {}

// Peeks rather than reads, so the block can still be read from its start afterwards. Fewer bytes
// than the marker has compare as unequal.
bool SheetBlockFollows(const platform::CArchive& archive) {
    const std::span<const uint8_t> next = archive.PeekBytes(kSheetMarker.size());
    return std::ranges::equal(next, kSheetMarker);
}

// Settles only the version. The length and checksum are passed on as they stand, for
// ReadSheetBlock to compare with the archive.
SheetBlockHeader ParseSheetBlockHeader(std::span<const uint8_t, kSheetBlockHeaderSize> bytes) {
    SheetBlockHeader header;
    header.version = ReadLittleEndian(bytes.subspan(0, 4));
    header.payloadLength = ReadLittleEndian(bytes.subspan(4, 4));
    header.checksum = ReadLittleEndian(bytes.subspan(8, 4));
    if (header.version == 0) {
        throw SheetFormatError(Damaged(u"its format version is 0"));
    }
    // A newer format is not reported as damage, since the sheet may be whole and just not readable
    // here.
    if (header.version > kSheetFormatVersion) {
        throw SheetFormatError(u"it was saved by a newer version of Tabula (sheet format " +
                               ToDecimal(header.version) + u"; this version reads formats up to " +
                               ToDecimal(kSheetFormatVersion) +
                               u"); open it with the newer version");
    }
    return header;
}

void CheckSheetContent(const SheetContent& content) {
    CheckCounts(content);
    // Needs CheckCounts first, as a negative count would become huge in these casts. The sizes in
    // turn must agree before the loop below may index through Cell().
    if (content.columnWidths.size() != static_cast<std::size_t>(content.columnCount) ||
        content.rowHeights.size() != static_cast<std::size_t>(content.rowCount) ||
        content.cells.size() != static_cast<std::size_t>(content.rowCount) *
                                    static_cast<std::size_t>(content.columnCount)) {
        throw SheetFormatError(Damaged(u"its counts and its cells disagree"));
    }
    const auto negative = [](int32_t size) { return size < 0; };
    if (std::ranges::any_of(content.columnWidths, negative) ||
        std::ranges::any_of(content.rowHeights, negative)) {
        throw SheetFormatError(Damaged(u"a row or column has an impossible size"));
    }
    for (int32_t row = 0; row < content.rowCount; ++row) {
        for (int32_t column = 0; column < content.columnCount; ++column) {
            CheckCell(content.Cell(row, column), row, column, content);
        }
    }
}

// Writes the fields in the order DecodeSheetPayload reads them: four counts, widths, heights,
// cells. The vectors' lengths are not stored because the counts imply them, so the content should
// have passed CheckSheetContent. A change to this order or to a field needs the same change in the
// decoder.
std::vector<uint8_t> EncodeSheetPayload(const SheetContent& content) {
    platform::CArchive archive = platform::CArchive::ForStoring();
    archive << content.rowCount << content.columnCount << content.fixedRowCount
            << content.fixedColumnCount;
    for (const int32_t width : content.columnWidths) {
        archive << width;
    }
    for (const int32_t height : content.rowHeights) {
        archive << height;
    }
    for (const CellContent& cell : content.cells) {
        archive << static_cast<uint8_t>(cell.kind) << cell.state << cell.format << cell.textColour
                << cell.backColour;
        if (cell.fontWeight) {
            // The flag goes first and tells the reader whether a weight follows.
            archive << kOwnFont << *cell.fontWeight;
        } else {
            archive << kNoOwnFont;
        }
        WriteText(archive, cell.text);
        // What follows the text depends on the kind, which the reader already knows from the
        // cell's first byte; a text cell ends here.
        if (cell.kind == CellKind::Check) {
            archive << static_cast<uint8_t>(cell.checked ? 1 : 0);
        } else if (cell.kind == CellKind::List) {
            archive << cell.listStyle << static_cast<uint32_t>(cell.options.size());
            for (const std::u16string& option : cell.options) {
                WriteText(archive, option);
            }
        }
    }
    return archive.Bytes();
}

SheetContent DecodeSheetPayload(uint32_t version, std::span<const uint8_t> payload) {
    // Asks for the exact version, not just one up to it. Raising kSheetFormatVersion therefore
    // shuts out older sheets until they get a case of their own here.
    if (version != kSheetFormatVersion) {
        throw SheetFormatError(Damaged(u"its format version " + ToDecimal(version) +
                                       u" is not one this version reads"));
    }
    PayloadReader reader(payload);
    SheetContent sheet;
    sheet.rowCount = static_cast<int32_t>(reader.U32());
    sheet.columnCount = static_cast<int32_t>(reader.U32());
    sheet.fixedRowCount = static_cast<int32_t>(reader.U32());
    sheet.fixedColumnCount = static_cast<int32_t>(reader.U32());
    CheckCounts(sheet);

    // Nothing is allocated for counts the payload cannot hold.
    const auto rows = static_cast<uint64_t>(sheet.rowCount);
    const auto columns = static_cast<uint64_t>(sheet.columnCount);
    // The least the rest can take, in 64 bits: 10 rows and 5 columns need 15 * 4 + 50 * 22 = 1160
    // bytes. Texts and options only add to that, so a smaller remainder cannot be right.
    const uint64_t needed = (rows + columns) * kSizeBytes + rows * columns * kSmallestCellBytes;
    if (needed > reader.Remaining()) {
        throw SheetFormatError(Damaged(u"it claims " + ToDecimal(sheet.rowCount) + u" rows and " +
                                       ToDecimal(sheet.columnCount) + u" columns, more than its " +
                                       ToDecimal(static_cast<long long>(payload.size())) +
                                       u" bytes can hold"));
    }
    sheet.columnWidths.reserve(columns);
    for (int32_t column = 0; column < sheet.columnCount; ++column) {
        sheet.columnWidths.push_back(ReadSize(reader, u"column", column));
    }
    sheet.rowHeights.reserve(rows);
    for (int32_t row = 0; row < sheet.rowCount; ++row) {
        sheet.rowHeights.push_back(ReadSize(reader, u"row", row));
    }
    sheet.cells.reserve(rows * columns);
    for (int32_t row = 0; row < sheet.rowCount; ++row) {
        for (int32_t column = 0; column < sheet.columnCount; ++column) {
            sheet.cells.push_back(ReadCell(reader, row, column));
            // Needs only the counts of the sheet, which are set by now, so it can run while later
            // cells are still unread and stop at the first bad one.
            CheckCell(sheet.cells.back(), row, column, sheet);
        }
    }
    // The cells must use up the payload exactly; leftover bytes mean that the counts and the data
    // do not belong together.
    if (reader.Remaining() != 0) {
        throw SheetFormatError(Damaged(u"it has " +
                                       ToDecimal(static_cast<long long>(reader.Remaining())) +
                                       u" bytes more than its cells take"));
    }
    return sheet;
}

void WriteSheetBlock(platform::CArchive& archive, const SheetContent& content) {
    // This check and the size limit below come before the first write, so a refused sheet leaves
    // the archive without half a block.
    CheckSheetContent(content);
    const std::vector<uint8_t> payload = EncodeSheetPayload(content);
    // The header has 32 bits for the length; a larger size would be cut by the cast, and the
    // reader would take too few bytes.
    if (payload.size() > std::numeric_limits<uint32_t>::max()) {
        throw SheetFormatError(u"its sheet is too large to be stored (over 4 GiB)");
    }
    archive.WriteBytes(kSheetMarker);
    // Version, length and checksum in this order, as ParseSheetBlockHeader picks them from offsets
    // 0, 4 and 8.
    archive << kSheetFormatVersion << static_cast<uint32_t>(payload.size()) << Crc32(payload);
    archive.WriteBytes(payload);
}

SheetContent ReadSheetBlock(platform::CArchive& archive) {
    const std::size_t blockSize = kSheetMarker.size() + kSheetBlockHeaderSize;
    // Nothing is consumed until both the room for marker and header and the marker itself are
    // confirmed.
    if (archive.Remaining() < blockSize || !SheetBlockFollows(archive)) {
        throw SheetFormatError(u"its sheet is cut short: it ends inside the sheet's header");
    }
    archive.ReadBytes(kSheetMarker.size());
    const SheetBlockHeader header = ParseSheetBlockHeader(
        archive.ReadBytes(kSheetBlockHeaderSize).first<kSheetBlockHeaderSize>());
    // The length comes from the archive itself, so it is held against what is left before that
    // many bytes are read. Bytes after the block are allowed and stay unread.
    if (header.payloadLength > archive.Remaining()) {
        throw SheetFormatError(u"its sheet is cut short: the sheet needs " +
                               ToDecimal(header.payloadLength) + u" bytes after its header, and " +
                               ToDecimal(static_cast<long long>(archive.Remaining())) +
                               u" are left");
    }
    const std::span<const uint8_t> payload = archive.ReadBytes(header.payloadLength);
    // Covers the payload alone, not the marker or header, and is compared before any of the
    // payload is interpreted.
    if (Crc32(payload) != header.checksum) {
        throw SheetFormatError(Damaged(u"its checksum does not match its content"));
    }
    return DecodeSheetPayload(header.version, payload);
}

}  // namespace sheet
