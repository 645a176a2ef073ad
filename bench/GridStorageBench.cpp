// Cost of holding a large table: our grid against Qt's QStandardItemModel and
// a bare vector of strings, filled to the same shape with the same texts, in
// one run. Each benchmark reports Google Benchmark's time per build and, from
// one extra untimed build, the resident bytes each cell costs.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QStandardItemModel>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/CellTextMaker.h"
#include "grid/GridCtrl.h"
#include "sheet/TabulaDoc.h"
#include "sheet/TabulaView.h"

namespace {

constexpr int32_t kColumnCount = 13;
constexpr int64_t kSmallRowCount = 100'000;
constexpr int64_t kLargeRowCount = 1'000'000;

// Targets for the grid, measured against the peer.
constexpr double kTimeAimVersusPeer = 0.5;
constexpr double kBytesPerCellAim = 110.0;

using bench::CellTextMaker;

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0;
    int64_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// Resident growth per cell while one structure made by `build` is alive. The
// heap is trimmed first so that pages freed by earlier builds do not hide it.
template <typename Build>
double MeasureBytesPerCell(int64_t cellCount, Build build) {
    malloc_trim(0);
    const int64_t before = ResidentBytes();
    auto structure = build();
    const int64_t after = ResidentBytes();
    benchmark::DoNotOptimize(structure);
    return static_cast<double>(after - before) / static_cast<double>(cellCount);
}

// Whether each timed build starts from a trimmed heap.
enum class HeapStart {
    // Reuses the pages the last build freed, as a running editor would.
    Warm,
    // Pays for fresh pages every time. Large tables always do, so contenders
    // that differ in size all run cold rather than the small ones warm.
    Trimmed,
};

// Times `build` per iteration; tearing the structure down is left out.
template <typename Build>
void TimeBuilds(benchmark::State& state, int64_t cellCount, HeapStart start, Build build) {
    state.counters["bytes_per_cell"] = MeasureBytesPerCell(cellCount, build);
    malloc_trim(0);
    for (auto _ : state) {
        auto structure = build();
        benchmark::DoNotOptimize(structure);
        state.PauseTiming();
        structure = {};
        if (start == HeapStart::Trimmed) {
            malloc_trim(0);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cellCount);
}

// --- the laid-out statement sheet ----------------------------------------------

struct LaidOutSheet {
    sheet::CTabulaDoc document;
    std::optional<sheet::CTabulaView> view;
};

std::unique_ptr<LaidOutSheet> BuildSheet() {
    auto built = std::make_unique<LaidOutSheet>();
    built->document.OnNewDocument();
    built->view.emplace(built->document).OnInitialUpdate();
    return built;
}

void BM_SheetBuild(benchmark::State& state) {
    const sheet::CTabulaDoc shape;
    const int64_t cellCount =
        static_cast<int64_t>(shape.SheetRowCount()) * shape.SheetColumnCount();
    TimeBuilds(state, cellCount, HeapStart::Warm, BuildSheet);
}

// --- the three contenders ------------------------------------------------------

std::unique_ptr<grid::CGridCtrl> BuildGrid(int64_t rowCount) {
    auto grid = std::make_unique<grid::CGridCtrl>();
    grid->SetColumnCount(kColumnCount);
    grid->SetRowCount(static_cast<int32_t>(rowCount));
    CellTextMaker maker;
    for (int32_t row = 0; row < rowCount; ++row) {
        maker.StartRow(row);
        for (int32_t column = 0; column < kColumnCount; ++column) {
            grid->SetItemText(row, column, maker.ForColumn(column));
        }
    }
    return grid;
}

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

// Hands each position a ready item.
std::unique_ptr<QStandardItemModel> BuildModelBySetItem(int64_t rowCount) {
    auto model = std::make_unique<QStandardItemModel>();
    model->setRowCount(static_cast<int>(rowCount));
    model->setColumnCount(kColumnCount);
    CellTextMaker maker;
    for (int row = 0; row < rowCount; ++row) {
        maker.StartRow(row);
        for (int column = 0; column < kColumnCount; ++column) {
            model->setItem(row, column, new QStandardItem(ToQString(maker.ForColumn(column))));
        }
    }
    return model;
}

// Goes through the generic model interface; the model makes each item on demand.
std::unique_ptr<QStandardItemModel> BuildModelBySetData(int64_t rowCount) {
    auto model = std::make_unique<QStandardItemModel>();
    model->setRowCount(static_cast<int>(rowCount));
    model->setColumnCount(kColumnCount);
    CellTextMaker maker;
    for (int row = 0; row < rowCount; ++row) {
        maker.StartRow(row);
        for (int column = 0; column < kColumnCount; ++column) {
            model->setData(model->index(row, column), ToQString(maker.ForColumn(column)));
        }
    }
    return model;
}

std::vector<std::u16string> BuildStrings(int64_t rowCount) {
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<std::size_t>(rowCount * kColumnCount));
    CellTextMaker maker;
    for (int64_t row = 0; row < rowCount; ++row) {
        maker.StartRow(row);
        for (int32_t column = 0; column < kColumnCount; ++column) {
            texts.emplace_back(maker.ForColumn(column));
        }
    }
    return texts;
}

template <auto Build>
void BM_Fill(benchmark::State& state) {
    const int64_t rowCount = state.range(0);
    TimeBuilds(state, rowCount * kColumnCount, HeapStart::Trimmed,
               [rowCount] { return Build(rowCount); });
}

void FillSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(kSmallRowCount)->Arg(kLargeRowCount)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SheetBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill<BuildGrid>)->Name("BM_GridFill")->Apply(FillSizes);
BENCHMARK(BM_Fill<BuildModelBySetItem>)->Name("BM_QtModelSetItem")->Apply(FillSizes);
BENCHMARK(BM_Fill<BuildModelBySetData>)->Name("BM_QtModelSetData")->Apply(FillSizes);
BENCHMARK(BM_Fill<BuildStrings>)->Name("BM_StringVectorFill")->Apply(FillSizes);

// --- summary -------------------------------------------------------------------

constexpr const char* kGridName = "BM_GridFill";
constexpr const char* kPeerNames[] = {"BM_QtModelSetItem", "BM_QtModelSetData"};
constexpr const char* kBaselineName = "BM_StringVectorFill";
constexpr double kMillisecondsPerSecond = 1e3;

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
    double bytesPerCell = 0;
    int runs = 0;
};

// The console output as usual, then the ratios between contenders of each size.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so that saved output stays plain text.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            Figures& figures = figures_[{run.run_name.args, run.run_name.function_name}];
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            figures.seconds += run.GetAdjustedRealTime() / perSecond;
            figures.cpuSeconds += run.GetAdjustedCPUTime() / perSecond;
            if (const auto counter = run.counters.find("bytes_per_cell");
                counter != run.counters.end()) {
                figures.bytesPerCell += counter->second.value;
            }
            ++figures.runs;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const {
        std::map<std::string, std::map<std::string, Figures>> bySize;
        for (const auto& [key, figures] : figures_) {
            Figures mean = figures;
            mean.seconds /= figures.runs;
            mean.cpuSeconds /= figures.runs;
            mean.bytesPerCell /= figures.runs;
            bySize[key.first][key.second] = mean;
        }
        for (const auto& [size, contenders] : bySize) {
            const auto grid = contenders.find(kGridName);
            const auto baseline = contenders.find(kBaselineName);
            // The peer is whichever Qt way was faster in this run.
            const Figures* peer = nullptr;
            const char* peerName = nullptr;
            for (const char* name : kPeerNames) {
                const auto found = contenders.find(name);
                if (found != contenders.end() &&
                    (peer == nullptr || found->second.seconds < peer->seconds)) {
                    peer = &found->second;
                    peerName = name;
                }
            }
            if (grid == contenders.end() || baseline == contenders.end() || peer == nullptr) {
                continue;
            }
            const Figures& ours = grid->second;
            const Figures& bare = baseline->second;
            std::printf("\n%s rows x %d columns (peer: %s)\n", size.c_str(), kColumnCount,
                        peerName);
            std::printf("  %-20s %10s %10s %11s %10s %10s\n", "", "real ms", "cpu ms", "bytes/cell",
                        "real/bare", "cpu/bare");
            for (const auto& [name, figures] : contenders) {
                std::printf("  %-20s %10.1f %10.1f %11.1f %10.2f %10.2f\n", name.c_str(),
                            figures.seconds * kMillisecondsPerSecond,
                            figures.cpuSeconds * kMillisecondsPerSecond, figures.bytesPerCell,
                            figures.seconds / bare.seconds, figures.cpuSeconds / bare.cpuSeconds);
            }
            const double realVersusPeer = ours.seconds / peer->seconds;
            const double cpuVersusPeer = ours.cpuSeconds / peer->cpuSeconds;
            std::printf(
                "  grid/peer: real time %.2f, cpu time %.2f (aim <= %.2f: %s), bytes %.2f\n",
                realVersusPeer, cpuVersusPeer, kTimeAimVersusPeer,
                realVersusPeer <= kTimeAimVersusPeer ? "met" : "missed",
                ours.bytesPerCell / peer->bytesPerCell);
            std::printf("  grid bytes/cell %.1f (aim <= %.0f: %s)\n", ours.bytesPerCell,
                        kBytesPerCellAim, ours.bytesPerCell <= kBytesPerCellAim ? "met" : "missed");
        }
    }

  private:
    // (size argument, benchmark family) -> summed figures of its runs.
    std::map<std::pair<std::string, std::string>, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
