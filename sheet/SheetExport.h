#pragma once

#include <array>
#include <string>
#include <string_view>

#include "grid/GridCtrl.h"

namespace sheet {

enum class ExportFormat {
    // RFC 4180: UTF-8, comma separated, CRLF line ends, fields with a comma,
    // a quote or a line break quoted and their quotes doubled.
    Csv,
    // One line per row ending in LF, cells separated by tabs; a tab, line
    // feed, carriage return or backslash inside a cell is written \t, \n, \r
    // or \\, so every statement stays on one line.
    Tsv,
};

struct ExportOptions {
    ExportFormat format = ExportFormat::Csv;
    // Every statement line, not only the used ones.
    bool allLines = false;
};

// The heading line names the parameter columns by place, since what each
// holds depends on the row's category and type.
inline constexpr std::array<std::u16string_view, 13> kExportHeadings = {
    u"Line#",  u"En",     u"Label",  u"Category", u"Type",   u"Param1", u"Param2",
    u"Param3", u"Param4", u"Param5", u"Param6",   u"Param7", u"Comment"};

// The sheet as text: a heading line, then one line per statement line in
// order (the used ones, or all): line number, enable mark as 1 or 0, label,
// category, type, the seven parameter cells and the comment. Texts are UTF-8;
// an unpaired surrogate becomes U+FFFD.
std::string ExportSheet(const grid::CGridCtrl& grid, const ExportOptions& options);

}  // namespace sheet
