// Exporting a full 90-line sheet from the command line against opening the
// same file in the editor (a --screenshot start), both as the real program
// in a fresh process. Also the export itself, in process, for scale; and the
// editor's start to its first frame against a plain Qt Widgets window's, both
// fresh processes measured by the CPU time and peak resident size the kernel
// reports for the child.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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

// What the kernel counted for one finished child.
struct ChildUsage {
    double cpuSeconds;
    double peakMiB;
};

constexpr double kMicrosecondsPerSecond = 1e6;
constexpr double kKibPerMib = 1024.0;

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) +
           static_cast<double>(time.tv_usec) / kMicrosecondsPerSecond;
}

// Runs a program with its output thrown away; nothing when it failed.
std::optional<ChildUsage> RunMeasured(std::string program,
                                      const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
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
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    // ru_maxrss is in KiB on Linux.
    return ChildUsage{Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                      static_cast<double>(usage.ru_maxrss) / kKibPerMib};
}

bool RunProgram(const std::vector<std::string>& arguments) {
    return RunMeasured(TABULA_PROGRAM, arguments).has_value();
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

// --- start-up to the first frame ------------------------------------------------

constexpr int kStartRepetitions = 7;
constexpr double kAimStartVersusPeer = 1.2;
constexpr const char* kMedianName = "median";
constexpr const char* kStartName = "BM_EditorStarts";
constexpr const char* kPeerStartName = "BM_QtWindowStarts";
constexpr const char* kPeakCounter = "peak_MiB";

// Times each start by the child's own CPU time, so the reported time is the
// child's work rather than the wall clock of a shared machine.
void TimeStarts(benchmark::State& state, const std::string& program,
                const std::vector<std::string>& arguments) {
    double peak = 0;
    for (auto _ : state) {
        const std::optional<ChildUsage> usage = RunMeasured(program, arguments);
        if (!usage) {
            state.SkipWithError("the start failed");
            return;
        }
        state.SetIterationTime(usage->cpuSeconds);
        peak = std::max(peak, usage->peakMiB);
    }
    state.counters[kPeakCounter] = peak;
}

// The editor with no file: a new document, as a person's first start.
void BM_EditorStarts(benchmark::State& state) {
    TimeStarts(state, TABULA_PROGRAM, {"--screenshot", Sheet().folder + "/start.png"});
}

void BM_QtWindowStarts(benchmark::State& state) {
    TimeStarts(state, TABULA_STARTUP_PEER, {Sheet().folder + "/peer.png"});
}

void Starts(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kStartRepetitions)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_EditorStarts)->Apply(Starts);
BENCHMARK(BM_QtWindowStarts)->Apply(Starts);

// The usual output, then the editor's start against the peer's.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so that saved output stays plain text.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == kMedianName) {
                const auto peak = run.counters.find(kPeakCounter);
                medians_[run.run_name.function_name] = {
                    run.GetAdjustedRealTime(), peak != run.counters.end() ? peak->second.value : 0};
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const {
        const auto ours = medians_.find(kStartName);
        const auto peer = medians_.find(kPeerStartName);
        if (ours == medians_.end() || peer == medians_.end()) {
            return;
        }
        const double ratio = ours->second.cpu / peer->second.cpu;
        std::printf("\nstart-up to the first frame, offscreen, medians of %d fresh processes\n",
                    kStartRepetitions);
        std::printf("  %-28s %10s %10s\n", "", "cpu ms", "peak MiB");
        std::printf("  %-28s %10.1f %10.1f\n", "tabula --screenshot", ours->second.cpu,
                    ours->second.peak);
        std::printf("  %-28s %10.1f %10.1f\n", "Qt main window + table", peer->second.cpu,
                    peer->second.peak);
        std::printf("  editor / Qt window, cpu %.2f   aim <= %.2f: %s\n", ratio,
                    kAimStartVersusPeer, ratio <= kAimStartVersusPeer ? "met" : "missed");
    }

  private:
    struct Figures {
        double cpu;
        double peak;
    };
    std::map<std::string, Figures> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Sheet();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
