#include "app/cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app::cli {

namespace {

using Mode = CommandLineRequest::Mode;

constexpr std::string_view kExport = "--export";
constexpr std::string_view kPrintPdf = "--print-pdf";
constexpr std::string_view kAllLines = "--all-lines";
constexpr std::string_view kOutput = "-o";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kVersion = "--version";

// Any of these makes the start a command-line run, never an editor.
constexpr std::array<std::string_view, 7> kRunOptions = {kExport, kPrintPdf,  kAllLines, kOutput,
                                                         kHelp,   kShortHelp, kVersion};

CommandLineRequest Bad(std::string problem) {
    CommandLineRequest request;
    request.mode = Mode::BadUsage;
    request.problem = std::move(problem);
    return request;
}

}  // namespace

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineRequest request;
    const bool commandLineRun =
        std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
            return std::find(kRunOptions.begin(), kRunOptions.end(), argument) != kRunOptions.end();
        });
    if (!commandLineRun) {
        return request;
    }
    if (std::find(arguments.begin(), arguments.end(), kHelp) != arguments.end() ||
        std::find(arguments.begin(), arguments.end(), kShortHelp) != arguments.end()) {
        request.mode = Mode::Help;
        return request;
    }
    if (std::find(arguments.begin(), arguments.end(), kVersion) != arguments.end()) {
        request.mode = Mode::Version;
        return request;
    }

    bool allLines = false;
    bool outputGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == kExport || argument == kPrintPdf) {
            if (request.mode != Mode::Editor) {
                return Bad("give one of --export and --print-pdf, once");
            }
            if (!hasValue) {
                return Bad(std::string(argument) + " needs a value");
            }
            const std::string& value = arguments[++i];
            if (argument == kPrintPdf) {
                request.mode = Mode::PrintPdf;
                request.output = value;
            } else if (value == "csv" || value == "tsv") {
                request.mode = Mode::Export;
                request.exportOptions.format =
                    value == "csv" ? sheet::ExportFormat::Csv : sheet::ExportFormat::Tsv;
            } else {
                return Bad("unknown export format \"" + value + "\" (csv or tsv)");
            }
        } else if (argument == kOutput) {
            if (!hasValue || outputGiven) {
                return Bad("-o needs one output file");
            }
            outputGiven = true;
            request.output = arguments[++i];
        } else if (argument == kAllLines) {
            allLines = true;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return Bad("unknown option \"" + argument + "\"");
        } else if (!request.input.empty()) {
            return Bad("give one document file");
        } else {
            request.input = argument;
        }
    }
    if (request.mode == Mode::Editor) {
        return Bad("-o and --all-lines go with --export");
    }
    if (request.mode == Mode::PrintPdf && (outputGiven || allLines)) {
        return Bad("--print-pdf takes its output file as its value, and no other option");
    }
    if (request.input.empty()) {
        return Bad("give the document file");
    }
    request.exportOptions.allLines = allLines;
    return request;
}

std::string HelpText() {
    return std::string(kUsageLine) +
           "\n\n"
           "Without options, Tabula opens the given documents in the editor.\n\n"
           "  --export csv|tsv FILE.Tabula\n"
           "      Write the sheet as text to standard output: a heading line, then one line\n"
           "      per used statement line (line number, enable mark 1 or 0, label, category,\n"
           "      type, seven parameters, comment). CSV is RFC 4180 with CRLF line ends; TSV\n"
           "      writes tabs, line breaks and backslashes inside a cell as \\t, \\n, \\r, \\\\.\n"
           "  --all-lines\n"
           "      Export every statement line, used or not.\n"
           "  -o OUT\n"
           "      Write the export to the file OUT instead (replaced whole, or not at all).\n"
           "  --print-pdf OUT.pdf FILE.Tabula\n"
           "      Print the sheet to a PDF file, as the Print command does.\n"
           "  --help, -h\n"
           "      Show this help.\n"
           "  --version\n"
           "      Show the version.\n\n"
           "None of these opens a window or needs a display. Exit status: 0 done, 1 a file\n"
           "could not be read or written, 2 bad arguments.\n";
}

}  // namespace app::cli
