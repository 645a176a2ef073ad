// Exporting a full 90-line sheet from the command line against opening the
// same file in the editor (a --screenshot start), both as the real program
// in a fresh process. Also the export itself, in process, for scale.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/TextConversion.h"
#include "sheet/DocumentFile.h"
#include "sheet/SheetExport.h"
#include "sheet/TabulaView.h"

extern char** environ;

namespace {

// Every statement line filled: the most an export of the sheet writes.
struct FullSheet {
    std::string folder;
    std::string file;
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;

    FullSheet() {
        char pattern[] = "/tmp/tabula-cli-bench-XXXXXX";
        folder = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        file = folder + "/full.Tabula";
        document.OnNewDocument();
        view = std::make_unique<sheet::CTabulaView>(document);
        view->OnInitialUpdate();
        sheet::CTabulaGrid& grid = *view->Grid();
        const char16_t* categories[] = {u"Control", u"Math", u"Pin I/O", u"Objects"};
        for (int32_t row = 1; row < sheet::kSheetRowCount; ++row) {
            grid.SetItemText(row, sheet::kLabelColumn, u"label" + platform::ToDecimal(row));
            grid.OnCellEditEnded(row, sheet::kCategoryColumn, categories[row % 4]);
            grid.SetItemText(row, sheet::kTypeColumn, u"type");
            for (int32_t column = sheet::kFirstParameterColumn; column < sheet::kCommentColumn;
                 ++column) {
                grid.SetItemText(row, column, u"p, \"q\"");
            }
            grid.SetItemText(row, sheet::kCommentColumn, u"a comment\twith a tab");
        }
        sheet::SaveDocumentFile(file, document);
        // The editor's start keeps its settings and recovery copies here.
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
};

FullSheet& Sheet() {
    static FullSheet sheet;
    return sheet;
}

// Runs the program with its output thrown away; false when it failed.
bool RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = TABULA_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_CommandLineExportTsv(benchmark::State& state) {
    const std::string file = Sheet().file;
    for (auto _ : state) {
        if (!RunProgram({"--export", "tsv", file})) {
            state.SkipWithError("the export failed");
            return;
        }
    }
}
BENCHMARK(BM_CommandLineExportTsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CommandLineExportCsv(benchmark::State& state) {
    const std::string file = Sheet().file;
    for (auto _ : state) {
        if (!RunProgram({"--export", "csv", file})) {
            state.SkipWithError("the export failed");
            return;
        }
    }
}
BENCHMARK(BM_CommandLineExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the editor opening the same file offscreen and drawing it once.
void BM_EditorOpensFile(benchmark::State& state) {
    const std::string file = Sheet().file;
    const std::string picture = Sheet().folder + "/shot.png";
    for (auto _ : state) {
        if (!RunProgram({"--screenshot", picture, file})) {
            state.SkipWithError("the editor's start failed");
            return;
        }
    }
}
BENCHMARK(BM_EditorOpensFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export alone, in process, from the laid-out sheet.
void BM_ExportInProcess(benchmark::State& state) {
    const sheet::CTabulaGrid& grid = *Sheet().view->Grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheet::ExportSheet(grid, {sheet::ExportFormat::Csv, false}));
    }
}
BENCHMARK(BM_ExportInProcess)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
