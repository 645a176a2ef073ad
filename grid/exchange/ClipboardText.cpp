#include "grid/exchange/ClipboardText.h"

#include <typeinfo>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "platform/TextConversion.h"

namespace grid {

namespace {

constexpr char kCellSeparator = '\t';
constexpr std::string_view kRowSeparator = "\r\n";
constexpr char kTerminator = '\0';

constexpr char16_t kQuote = u'"';

// A paste splits cells at commas as at tabs, so a cell holding one is quoted
// too, or a comment such as "wait, then loop" came back as two cells.
bool NeedsQuotes(std::u16string_view text) {
    return (!text.empty() && text.front() == kQuote) ||
           text.find_first_of(u"\t\r\n,") != std::u16string_view::npos;
}

void AppendField(std::string& out, std::u16string_view text) {
    if (!NeedsQuotes(text)) {
        platform::AppendUtf8(out, text);
        return;
    }
    out.push_back('"');
    for (std::size_t from = 0;;) {
        const std::size_t quote = text.find(kQuote, from);
        platform::AppendUtf8(out, text.substr(from, quote - from));
        if (quote == std::u16string_view::npos) {
            break;
        }
        out.append("\"\"");
        from = quote + 1;
    }
    out.push_back('"');
}

void AppendCellText(std::string& out, const CGridCellBase& cell) {
    // A plain text cell lends its text; other classes may compute theirs.
    if (typeid(cell) == typeid(CGridCell)) {
        AppendField(out, static_cast<const CGridCell&>(cell).TextView());
    } else if (const auto* check = dynamic_cast<const CGridCellCheck*>(&cell)) {
        // Its text is a caption beside the box; the mark is its value.
        platform::AppendUtf8(out, check->MarkText());
    } else {
        AppendField(out, cell.GetText());
    }
}

}  // namespace

std::string BuildClipboardText(const CGridCtrl& grid, const CellRange& block) {
    std::string text;
    // Every cell and row takes at least its separator: room for those up front.
    if (block.IsValid()) {
        const auto rows = static_cast<std::size_t>(block.maxRow - block.minRow + 1);
        const auto columns = static_cast<std::size_t>(block.maxCol - block.minCol + 1);
        text.reserve(rows * (columns + 1) + 1);
    }
    for (int32_t row = block.minRow; row <= block.maxRow; ++row) {
        if (grid.GetRowHeight(row) == 0) {
            continue;
        }
        for (int32_t column = block.minCol; column <= block.maxCol; ++column) {
            if (grid.GetColumnWidth(column) == 0) {
                continue;
            }
            const CGridCellBase* cell = grid.GetCell(row, column);
            if (cell != nullptr && grid.HasSelectedBit(row, column)) {
                AppendCellText(text, *cell);
            }
            if (column != block.maxCol) {
                text.push_back(kCellSeparator);
            }
        }
        if (row != block.maxRow) {
            text.append(kRowSeparator);
        }
    }
    text.push_back(kTerminator);
    return text;
}

bool IsPasteWhiteSpace(char16_t unit) {
    switch (unit) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u' ':
        case u'\u0085':
        case u'\u00A0':
        case u'\u1680':
        case u'\u2028':
        case u'\u2029':
        case u'\u202F':
        case u'\u205F':
        case u'\u3000':
            return true;
        default:
            return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

std::u16string_view TrimPasted(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsPasteWhiteSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsPasteWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace grid
