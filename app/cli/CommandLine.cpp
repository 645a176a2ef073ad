/*
 * Sorts the arguments of a start into a request for a command-line run or the names an editor
 * start works with. ParseCommandLine first scans for an option that makes a run and, finding none,
 * hands back an untouched request in Editor mode. Otherwise it settles help and version, then
 * reads the arguments once from left to right and checks at the end what depends on their
 * combination. ParseEditorArguments is a separate reader with its own, smaller set of options.
 * Neither prints anything: problems travel back as text in the result.
 */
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
// Left out of kRunOptions on purpose of the scan below: alone, it leaves the start an editor's.
constexpr std::string_view kScreenshot = "--screenshot";
constexpr std::string_view kEnd = kEndOfOptions;

// Any of these makes the start a command-line run, never an editor.
constexpr std::array<std::string_view, 7> kRunOptions = {kExport, kPrintPdf,  kAllLines, kOutput,
                                                         kHelp,   kShortHelp, kVersion};

// Starts from a fresh request, so nothing parsed before the problem was found reaches the caller.
CommandLineRequest Bad(std::string problem) {
    CommandLineRequest request;
    request.mode = Mode::BadUsage;
    request.problem = std::move(problem);
    return request;
}

// An empty argument counts as a file, while a lone "-" counts as an option and ends up refused as
// unknown.
bool IsOption(const std::string& argument) {
    return !argument.empty() && argument.front() == '-';
}

}  // namespace

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineRequest request;
    // Past "--" every argument is a file, whatever its name.
    const auto options = std::find(arguments.begin(), arguments.end(), kEnd);
    // The match is exact: "--export=csv" makes no run, and ParseEditorArguments would refuse it as
    // an unknown option.
    const bool commandLineRun =
        std::any_of(arguments.begin(), options, [](const std::string& argument) {
            return std::find(kRunOptions.begin(), kRunOptions.end(), argument) != kRunOptions.end();
        });
    if (!commandLineRun) {
        return request;
    }
    // Help is looked for before anything is validated, so "--export xml --help" shows the help
    // instead of complaining about xml. It also wins over --version.
    if (std::find(arguments.begin(), options, kHelp) != options ||
        std::find(arguments.begin(), options, kShortHelp) != options) {
        request.mode = Mode::Help;
        return request;
    }
    if (std::find(arguments.begin(), options, kVersion) != options) {
        request.mode = Mode::Version;
        return request;
    }

    bool allLines = false;
    bool outputGiven = false;
    bool optionsEnded = false;
    // For "--export csv -o out.csv a.Tabula", i goes 0, 2, 4: each option that takes a value moves
    // i past it, and a.Tabula is left as the input.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (optionsEnded || !IsOption(argument)) {
            if (!request.input.empty()) {
                return Bad("give one document file");
            }
            request.input = argument;
        } else if (argument == kEnd) {
            optionsEnded = true;
        } else if (argument == kExport || argument == kPrintPdf) {
            // Editor doubles as "nothing chosen yet" here, which catches a repeated option as well
            // as both kinds together.
            if (request.mode != Mode::Editor) {
                return Bad("give one of --export and --print-pdf, once");
            }
            if (!hasValue) {
                return Bad(std::string(argument) + " needs a value");
            }
            // The value is taken whatever it looks like, so an output name starting with '-' works
            // here without "--".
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
        } else {
            // --screenshot lands here too: it belongs to the editor and cannot be mixed into a
            // run.
            return Bad("unknown option \"" + argument + "\"");
        }
    }
    // The scan found a run option, yet neither --export nor --print-pdf was read, so what remains
    // is -o or --all-lines on its own.
    if (request.mode == Mode::Editor) {
        return Bad("-o and --all-lines go with --export");
    }
    // Checked after the loop because the options may come in any order. An -o may have replaced
    // the PDF's name in request.output by now, but the request is dropped with it.
    if (request.mode == Mode::PrintPdf && (outputGiven || allLines)) {
        return Bad("--print-pdf takes its output file as its value, and no other option");
    }
    if (request.input.empty()) {
        return Bad("give the document file");
    }
    request.exportOptions.allLines = allLines;
    return request;
}

// Reads on after a problem, so "--bogus a.Tabula --screenshot p.png" still yields the file and the
// picture, with --bogus as the problem. Callers have to look at `problem` before acting on the
// rest.
EditorArguments ParseEditorArguments(const std::vector<std::string>& arguments) {
    EditorArguments editor;
    // The first problem is the one reported; the rest is still read, so that
    // a picture asked for is known before Qt has taken its own options.
    auto refuse = [&editor](std::string problem) {
        if (editor.problem.empty()) {
            editor.problem = std::move(problem);
        }
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            editor.files.push_back(argument);
        } else if (argument == kEnd) {
            optionsEnded = true;
        } else if (argument == kScreenshot && i + 1 < arguments.size()) {
            // Given twice, the last picture wins.
            editor.screenshot = arguments[++i];
        } else if (argument == kScreenshot) {
            // Reached when --screenshot is the last argument.
            refuse(std::string(kScreenshot) + " needs a value");
        } else {
            refuse("unknown option \"" + argument + "\"");
        }
    }
    return editor;
}

std::string HelpText() {
    // The std::string makes the + possible; the literals after it are joined into one by the
    // compiler. The option names and exit statuses are spelled out in the text, so a change to the
    // constants has to be repeated here.
    return std::string(kUsageLine) +
           "\n\n"
           "Without options, Tabula opens the given documents in the editor. A file whose\n"
           "name starts with '-' is given after --.\n\n"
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
           "      Print the sheet to a PDF file, as the Print command does in the default\n"
           "      look (replaced whole, or not at all).\n"
           "  --help, -h\n"
           "      Show this help.\n"
           "  --version\n"
           "      Show the version.\n\n"
           "None of these opens a window or needs a display. Exit status: 0 done, 1 a file\n"
           "could not be read or written, 2 bad arguments.\n";
}

}  // namespace app::cli
