#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "grid/CellId.h"

namespace grid {

class CGridCtrl;

// Clipboard text of a cell block: a row per line, TAB between cells, CR LF
// between rows, one zero byte at the end, UTF-8. Hidden rows and columns are
// left out; cells inside the block that are not selected give empty fields,
// and a check cell gives its mark. A text holding a TAB, a CR or an LF, or
// beginning with a double quote, is quoted as spreadsheets quote it, so that
// a paste (ours or theirs) reads it back whole; any other text is written as
// it is, commas too.
std::string BuildClipboardText(const CGridCtrl& grid, const CellRange& block);

// White space trimmed from pasted cell texts: the Unicode white-space
// characters, TAB, CR, LF, vertical tab and form feed among them.
bool IsPasteWhiteSpace(char16_t unit);
std::u16string_view TrimPasted(std::u16string_view text);

// Walks pasted text the way the grid reads it: lines end at LF (a CR before
// it stays with the last cell, for trimming to take), cells end at TAB or
// comma, a separator at a line's end adds no cell, and an empty line has no
// cells but still counts. A field that begins with a double quote and whose
// closing quote stands before a separator, a line end or the end of the text
// (white space may come between) is read as spreadsheets write a cell holding
// a line break, a tab or a quote: its text lies between the quotes, a doubled
// quote in it is one, and its separators and line ends are its own. Any other
// field is read as it stands, quotes and all.
// For each line `visitor.BeginLine()` is called, for each plain field
// `visitor.Cell(text)` with its untrimmed text, and for each quoted field
// `visitor.QuotedCell(text)` with its text, which is not to be trimmed. The
// text is UTF-16, or UTF-8 as it comes: the separators and the quote are
// single bytes there that no longer sequence holds, so the cells are those
// of the decoded text.
template <class Char>
class PastedFieldReader {
  public:
    using View = std::basic_string_view<Char>;

    static bool IsSeparator(Char unit) { return unit == Char('\t') || unit == Char(','); }
    static bool EndsField(Char unit) { return IsSeparator(unit) || unit == Char('\n'); }

    // Reads a quoted field from its opening quote at `at`; returns where its
    // separator or line end stands (or the text's end), with its text in
    // `unquoted`, or npos when the field is not a quoted one.
    static std::size_t ReadQuoted(View text, std::size_t at, std::basic_string<Char>& unquoted) {
        unquoted.clear();
        std::size_t from = at + 1;
        while (true) {
            const std::size_t quote = text.find(Char('"'), from);
            if (quote == View::npos) {
                return View::npos;
            }
            unquoted.append(text.substr(from, quote - from));
            if (quote + 1 < text.size() && text[quote + 1] == Char('"')) {
                unquoted.push_back(Char('"'));
                from = quote + 2;
                continue;
            }
            std::size_t after = quote + 1;
            while (after < text.size() && IsBlankAfterQuote(text[after])) {
                ++after;
            }
            return after == text.size() || EndsField(text[after]) ? after : View::npos;
        }
    }

  private:
    // What may stand between a closing quote and the field's end: a CR before
    // the LF, above all. ASCII only, so that a UTF-8 sequence is never split.
    static bool IsBlankAfterQuote(Char unit) {
        return unit == Char(' ') || unit == Char('\r') || unit == Char('\v') || unit == Char('\f');
    }
};

template <class Char, class Visitor>
void WalkPastedText(std::basic_string_view<Char> text, Visitor& visitor) {
    using Reader = PastedFieldReader<Char>;
    // One buffer for every quoted field's text.
    std::basic_string<Char> unquoted;
    visitor.BeginLine();
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == Char('\n')) {
            ++at;
            visitor.BeginLine();
            continue;
        }
        std::size_t end = text[at] == Char('"') ? Reader::ReadQuoted(text, at, unquoted)
                                                : std::basic_string_view<Char>::npos;
        if (end != std::basic_string_view<Char>::npos) {
            visitor.QuotedCell(std::basic_string_view<Char>(unquoted));
        } else {
            // Two separators: a plain loop beats a search for either.
            end = at;
            while (end < text.size() && !Reader::EndsField(text[end])) {
                ++end;
            }
            visitor.Cell(text.substr(at, end - at));
        }
        at = end;
        if (at < text.size() && Reader::IsSeparator(text[at])) {
            ++at;
        }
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
