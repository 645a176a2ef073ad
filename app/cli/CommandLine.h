#pragma once

#include <string>
#include <vector>

#include "sheet/SheetExport.h"

namespace app::cli {

// What a start asks for, read from its arguments before any window system
// is touched. Only the options below make a command-line run; every other
// start is the editor's own (files to open, --screenshot).
struct CommandLineRequest {
    enum class Mode {
        Editor,    // not a command-line run
        Help,      // --help, -h
        Version,   // --version
        Export,    // --export csv|tsv [--all-lines] [-o OUT] FILE
        PrintPdf,  // --print-pdf OUT.pdf FILE
        BadUsage,  // a command-line run whose arguments do not fit
    };
    Mode mode = Mode::Editor;
    sheet::ExportOptions exportOptions;
    std::string input;
    std::string output;   // empty: standard output
    std::string problem;  // BadUsage only: what is wrong, for the user
};

// Exit statuses of a command-line run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

inline constexpr char kUsageLine[] =
    "Usage: tabula [--] [FILE.Tabula...] | --export csv|tsv [--all-lines] [-o OUT] FILE.Tabula | "
    "--print-pdf OUT.pdf FILE.Tabula | --help | --version";

// Ends the options: every argument after it is a file, even one whose name
// starts with '-'.
inline constexpr char kEndOfOptions[] = "--";

// The arguments after the program's name.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments);

// What a start of the editor names.
struct EditorArguments {
    std::vector<std::string> files;
    std::string screenshot;  // --screenshot FILE.png; empty for none
    std::string problem;     // set when the arguments do not fit, for the user
};

// The arguments of an editor's start, after the program's name and after Qt
// has taken its own options (-platform, -style, ...). Any other argument
// starting with '-' before "--" is refused as an unknown option; the
// problem names the first.
EditorArguments ParseEditorArguments(const std::vector<std::string>& arguments);

// The text --help prints.
std::string HelpText();

}  // namespace app::cli
