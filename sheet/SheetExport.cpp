/*
 * Turns the sheet into text in one pass: the headings, then the rows below the fixed ones, each
 * gathered as UTF-8 fields and joined into a line. Rows that IsUsedLine turns down are skipped
 * unless all lines are asked for. Quoting or escaping is done field by field while appending, so a
 * separator or line break inside a cell cannot split it.
 */
#include "sheet/SheetExport.h"

#include <vector>

#include "grid/cells/GridCellCheck.h"
#include "platform/TextConversion.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetLines.h"

namespace sheet {

namespace {

constexpr char kEnabledMark[] = "1";
constexpr char kDisabledMark[] = "0";

void AppendCsvField(std::string& out, const std::string& field) {
    // Plain fields go out unquoted. A field a,"b" is written as "a,""b""", with outer quotes and
    // each inner quote doubled.
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void AppendTsvField(std::string& out, const std::string& field) {
    for (const char c : field) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            // The backslash is escaped too, so a cell holding a backslash and a t cannot be
            // mistaken for an escaped tab.
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
}

void AppendLine(std::string& out, const std::vector<std::string>& fields, ExportFormat format) {
    const bool csv = format == ExportFormat::Csv;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += csv ? ',' : '\t';
        }
        if (csv) {
            AppendCsvField(out, fields[i]);
        } else {
            AppendTsvField(out, fields[i]);
        }
    }
    out += csv ? "\r\n" : "\n";
}

std::string EnableMark(const grid::CGridCtrl& grid, int32_t row) {
    const grid::CGridCellBase* cell = grid.GetCell(row, kEnableColumn);
    // The cast of a null pointer gives null, so a missing cell also takes the text path below.
    if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
        return check->GetCheck() ? kEnabledMark : kDisabledMark;
    }
    // Not a check cell (a sheet saved by hand-made means): its text, if any.
    return platform::ToUtf8(grid.GetItemText(row, kEnableColumn));
}

}  // namespace

std::string ExportSheet(const grid::CGridCtrl& grid, const ExportOptions& options) {
    std::string out;
    std::vector<std::string> fields;
    fields.reserve(kExportHeadings.size());
    for (const std::u16string_view heading : kExportHeadings) {
        fields.push_back(platform::ToUtf8(heading));
    }
    AppendLine(out, fields, options.format);

    for (int32_t row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
        if (!options.allLines && !IsUsedLine(grid, row)) {
            continue;
        }
        fields.clear();
        // The heading index doubles as the grid column, so the headings must stay in the sheet's
        // column order.
        for (int32_t column = 0; column < static_cast<int32_t>(kExportHeadings.size()); ++column) {
            fields.push_back(column == kEnableColumn
                                 ? EnableMark(grid, row)
                                 : platform::ToUtf8(grid.GetItemText(row, column)));
        }
        AppendLine(out, fields, options.format);
    }
    return out;
}

}  // namespace sheet
