#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "grid/CellId.h"

namespace grid {

class CGridCtrl;

// Clipboard text of a cell block: a row per line, TAB between cells, CR LF
// between rows, one zero byte at the end, UTF-8. Hidden rows and columns are
// left out; cells inside the block that are not selected give empty fields.
// No quoting: texts are written as they are.
std::string BuildClipboardText(const CGridCtrl& grid, const CellRange& block);

// White space trimmed from pasted cell texts: the Unicode white-space
// characters, TAB, CR, LF, vertical tab and form feed among them.
bool IsPasteWhiteSpace(char16_t unit);
std::u16string_view TrimPasted(std::u16string_view text);

// Walks pasted text the way the grid reads it: lines end at LF (a CR before
// it stays with the last cell, for trimming to take), cells end at TAB or
// comma, a separator at a line's end adds no cell, and an empty line has no
// cells but still counts. For each line `visitor.BeginLine()` is called; it
// returns false to stop the walk. For each cell `visitor.Cell(text)` gets the
// untrimmed text and returns false to skip the rest of that line. The text is
// UTF-16, or UTF-8 as it comes: the separators are single bytes there that no
// longer sequence holds, so the cells are those of the decoded text.
template <class Char, class Visitor>
void WalkPastedText(std::basic_string_view<Char> text, Visitor& visitor) {
    // Two separators: a plain loop beats a search for either.
    const auto isSeparator = [](Char unit) { return unit == Char('\t') || unit == Char(','); };
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t found = text.find(Char('\n'), lineStart);
        const bool lastLine = found == std::basic_string_view<Char>::npos;
        const std::size_t lineEnd = lastLine ? text.size() : found;
        if (!visitor.BeginLine()) {
            return;
        }
        const std::basic_string_view<Char> line = text.substr(lineStart, lineEnd - lineStart);
        std::size_t cellStart = 0;
        while (cellStart < line.size()) {
            std::size_t separator = cellStart;
            while (separator < line.size() && !isSeparator(line[separator])) {
                ++separator;
            }
            if (!visitor.Cell(line.substr(cellStart, separator - cellStart))) {
                break;
            }
            cellStart = separator < line.size() ? separator + 1 : line.size();
        }
        if (lastLine) {
            return;
        }
        lineStart = lineEnd + 1;
    }
}

template <class Visitor>
void WalkPastedText(std::u16string_view text, Visitor& visitor) {
    WalkPastedText<char16_t>(text, visitor);
}

template <class Visitor>
void WalkPastedText(std::string_view bytes, Visitor& visitor) {
    WalkPastedText<char>(bytes, visitor);
}

}  // namespace grid
