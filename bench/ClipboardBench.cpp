// Clipboard exchange of a large block: select-all is done beforehand, then
// the copy (building the clipboard text) and the paste (applying that text to
// an empty grid of the same shape) are timed for our grid, for the same work
// written the obvious way over QStandardItemModel, and for a bare loop over
// an array of strings as the floor, in one run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QByteArray>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if TABULA_BENCH_WINDOWED_GRID
#include <QApplication>

#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#endif

#include "bench/CellTextMaker.h"
#include "bench/HostWindow.h"
#include "grid/GridCtrl.h"
#include "grid/exchange/ClipboardText.h"
#include "platform/Clipboard.h"
#include "platform/TextConversion.h"

namespace {

constexpr int32_t kColumnCount = 13;
constexpr int32_t kRowCount = 100'000;
// 100,000 rows of 13 columns make 1,300,000 cells. One factor is widened first so that the product
// is computed in 64 bits.
constexpr int64_t kCellCount = static_cast<int64_t>(kRowCount) * kColumnCount;
// Pastes rebuild an empty table before each run, so they run a fixed few times.
constexpr int kPasteIterations = 5;

// Aims: copy at least this many times the item model's rate; paste within
// this many times the floor's time.
constexpr double kCopyAimVersusPeer = 3.0;
constexpr double kPasteAimVersusFloor = 2.0;

using bench::CellTextMaker;

// --- the contenders' tables, made once ------------------------------------------

std::unique_ptr<grid::CGridCtrl> EmptyGrid() {
    // This grid gets no window and no host; WindowedGrid covers that case.
    auto grid = std::make_unique<grid::CGridCtrl>();
    grid->SetColumnCount(kColumnCount);
    grid->SetRowCount(kRowCount);
    return grid;
}

grid::CGridCtrl& SelectedGrid() {
    // Filled on the first call and kept for the rest of the run. Callers fetch it before their
    // timing loop, so filling it is not measured.
    static const std::unique_ptr<grid::CGridCtrl> grid = [] {
        auto made = EmptyGrid();
        CellTextMaker maker;
        for (int32_t row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                made->SetItemText(row, column, maker.ForColumn(column));
            }
        }
        // Both corners belong to the range, hence the last row 99,999 and the last column 12.
        made->SelectCellRange({0, 0, kRowCount - 1, kColumnCount - 1});
        return made;
    }();
    return *grid;
}

// The clipboard text all pastes apply: the grid's own copy, terminator included.
const std::string& ClipboardBlock() {
    // The first call also fills the selected grid if no copy benchmark has done so. The paste
    // benchmarks therefore ask for the block ahead of their loops.
    static const std::string block =
        grid::BuildClipboardText(SelectedGrid(), {0, 0, kRowCount - 1, kColumnCount - 1});
    return block;
}

// Makes a deep copy, which the model's items need: the view points into CellTextMaker's buffer,
// and the next cell overwrites that buffer.
QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

std::unique_ptr<QStandardItemModel> EmptyModel() {
    return std::make_unique<QStandardItemModel>(kRowCount, kColumnCount);
}

// The member order matters: selection is built from model.get(), so model must come first, and it
// is then destroyed last.
struct SelectedModel {
    std::unique_ptr<QStandardItemModel> model = EmptyModel();
    QItemSelectionModel selection{model.get()};
};

SelectedModel& TheSelectedModel() {
    static const std::unique_ptr<SelectedModel> made = [] {
        auto built = std::make_unique<SelectedModel>();
        CellTextMaker maker;
        for (int row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int column = 0; column < kColumnCount; ++column) {
                // The model takes ownership of the item.
                built->model->setItem(row, column,
                                      new QStandardItem(ToQString(maker.ForColumn(column))));
            }
        }
        // One range covers the whole table, which is why BM_QtModelCopy can take the first range
        // as the entire block.
        built->selection.select(
            QItemSelection(built->model->index(0, 0),
                           built->model->index(kRowCount - 1, kColumnCount - 1)),
            QItemSelectionModel::Select);
        return built;
    }();
    return *made;
}

// The texts lie row after row, so the cell at row 2, column 5 has index 2 * 13 + 5 = 31.
// BM_StringArrayCopy relies on this order when it reads them with a running index.
const std::vector<std::u16string>& Strings() {
    static const std::vector<std::u16string> texts = [] {
        std::vector<std::u16string> made;
        made.reserve(static_cast<std::size_t>(kCellCount));
        CellTextMaker maker;
        for (int32_t row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                made.emplace_back(maker.ForColumn(column));
            }
        }
        return made;
    }();
    return texts;
}

// --- copy ---------------------------------------------------------------------------

void ReportBytes(benchmark::State& state, std::size_t bytes) {
    // The size comes from the last iteration and stands for all of them, since every iteration
    // builds the same text. This call also creates the "bytes_per_second" counter that
    // SummaryReporter looks up by name.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_GridCopy(benchmark::State& state) {
    grid::CGridCtrl& grid = SelectedGrid();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The source is destroyed at the end of the loop body, so releasing the text is timed too.
        // The other two copies free theirs in the same place.
        std::unique_ptr<platform::DataSource> source = grid.BuildClipboardData();
        bytes = source->TextBlock().size();
        benchmark::DoNotOptimize(source);
    }
    ReportBytes(state, bytes);
}

// Walks the selected block, joins the texts with TAB and CR LF, then encodes it.
void BM_QtModelCopy(benchmark::State& state) {
    SelectedModel& selected = TheSelectedModel();
    const QStandardItemModel& model = *selected.model;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QItemSelectionRange range = selected.selection.selection().first();
        QString text;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int column = range.left(); column <= range.right(); ++column) {
                const QModelIndex index = model.index(row, column);
                // Asked for each cell although the range is known to be fully selected; this
                // lookup is part of the work being compared.
                if (selected.selection.isSelected(index)) {
                    text += model.data(index).toString();
                }
                // Separators go between cells and between rows, not after the last one: a row has
                // 12 tabs, and the block has 99,999 line breaks.
                if (column != range.right()) {
                    text += u'\t';
                }
            }
            if (row != range.bottom()) {
                text += QStringLiteral("\r\n");
            }
        }
        QByteArray encoded = text.toUtf8();
        // The closing zero counts towards the size, in line with the grid's block, which includes
        // its terminator.
        encoded.append('\0');
        bytes = static_cast<std::size_t>(encoded.size());
        benchmark::DoNotOptimize(encoded);
    }
    ReportBytes(state, bytes);
}

void BM_StringArrayCopy(benchmark::State& state) {
    const std::vector<std::u16string>& texts = Strings();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        std::size_t cell = 0;
        for (int32_t row = 0; row < kRowCount; ++row) {
            for (int32_t column = 0; column < kColumnCount; ++column) {
                // Encodes straight into the output, without first joining a UTF-16 text as the
                // item model's copy does.
                platform::AppendUtf8(text, texts[cell++]);
                if (column != kColumnCount - 1) {
                    text.push_back('\t');
                }
            }
            if (row != kRowCount - 1) {
                text.append("\r\n");
            }
        }
        text.push_back('\0');
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    ReportBytes(state, bytes);
}

// --- paste --------------------------------------------------------------------------

void BM_GridPaste(benchmark::State& state) {
    const std::string& block = ClipboardBlock();
    for (auto _ : state) {
        // Building the empty grid and the offered data is setup, so the clock is stopped until
        // both exist.
        state.PauseTiming();
        std::unique_ptr<grid::CGridCtrl> grid = EmptyGrid();
        const platform::TextDataObject offered(block);
        state.ResumeTiming();
        const bool pasted = grid->ApplyClipboardText(0, 0, offered);
        benchmark::DoNotOptimize(pasted);
        state.PauseTiming();
        // The last cell of the block is the bottom right one. If it is empty, the paste stopped
        // early and its time would mean nothing; a run marked with an error is also left out of
        // the summary.
        if (!pasted || grid->GetItemText(kRowCount - 1, kColumnCount - 1).empty()) {
            state.SkipWithError("the paste did not fill the grid");
        }
        // Frees the grid while the clock is stopped. Left to the end of the scope, tearing down
        // 1,300,000 cells would count as paste time.
        grid.reset();
        state.ResumeTiming();
    }
}

#if TABULA_BENCH_WINDOWED_GRID
// The editor's case: the grid has a window, and a host that is told of every
// edited cell (begin and end of each edit) and could refuse it.
class WindowedGrid {
  public:
    WindowedGrid() {
        // The window is created while the grid is still without the benchmark's rows and columns;
        // BM_WindowedGridPaste runs this whole constructor with the timing paused.
        grid_.Create(kWindow, host_.Get());
        grid_.SetColumnCount(kColumnCount);
        grid_.SetRowCount(kRowCount);
    }
    grid::CGridCtrl& Grid() { return grid_; }

  private:
    static constexpr platform::Rect kWindow{0, 0, 1280, 800};
    // Declared before grid_, so the host window exists when the grid is created in it and outlives
    // the grid on destruction.
    bench::HostWindow host_{kWindow};
    grid::CGridCtrl grid_;
};

void BM_WindowedGridPaste(benchmark::State& state) {
    const std::string& block = ClipboardBlock();
    for (auto _ : state) {
        state.PauseTiming();
        auto windowed = std::make_unique<WindowedGrid>();
        const platform::TextDataObject offered(block);
        state.ResumeTiming();
        const bool pasted = windowed->Grid().ApplyClipboardText(0, 0, offered);
        benchmark::DoNotOptimize(pasted);
        state.PauseTiming();
        if (!pasted || windowed->Grid().GetItemText(kRowCount - 1, kColumnCount - 1).empty()) {
            state.SkipWithError("the paste did not fill the grid");
        }
        windowed.reset();
        state.ResumeTiming();
    }
}
#endif

// The share of the grid's paste that selects the pasted block: the selection
// map's cost, which large grids pay for select-all as well.
void BM_GridSelectPastedBlock(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<grid::CGridCtrl> grid = EmptyGrid();
        state.ResumeTiming();
        // Selects the same block on an equally sized grid, because PrintSummary subtracts this
        // time from BM_GridPaste's.
        grid->SelectCellRange({0, 0, kRowCount - 1, kColumnCount - 1}, true, true);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

// Decodes, splits into lines and cells, and sets each cell's data.
void BM_QtModelPaste(benchmark::State& state) {
    const std::string& block = ClipboardBlock();
    // Prepared once, outside the timing; the string array's paste makes the same call inside its
    // timed part.
    const std::string_view text = platform::TextBeforeZero(block);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QStandardItemModel> model = EmptyModel();
        state.ResumeTiming();
        const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // Splitting at the line feed leaves the carriage return on the last cell of a line, as in
        // "r0c12\r". The trimmed() call below removes it.
        const QStringList lines = decoded.split(u'\n');
        // The bounds on rows and columns keep the indexes inside the model if the text holds more
        // lines or cells than the table.
        for (int row = 0; row < lines.size() && row < kRowCount; ++row) {
            const QStringList cells = lines[row].split(u'\t');
            for (int column = 0; column < cells.size() && column < kColumnCount; ++column) {
                model->setData(model->index(row, column), cells[column].trimmed());
            }
        }
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

// The floor: decode, walk the lines and cells, assign each trimmed text into an array.
void BM_StringArrayPaste(benchmark::State& state) {
    const std::string& block = ClipboardBlock();
    for (auto _ : state) {
        state.PauseTiming();
        // The array gets its full size before timing starts, so the floor measures filling strings
        // and not growing the vector.
        std::vector<std::u16string> cells(static_cast<std::size_t>(kCellCount));
        state.ResumeTiming();
        const std::u16string text = platform::FromUtf8(platform::TextBeforeZero(block));
        const std::u16string_view all(text);
        std::size_t lineStart = 0;
        // The bound is <= because a text that ends in a line feed leaves lineStart equal to the
        // size, which substr accepts and answers with an empty line. After a last line without a
        // line feed, lineStart is size + 1 and the loop ends before substr could throw.
        for (int32_t row = 0; row < kRowCount && lineStart <= all.size(); ++row) {
            std::size_t lineEnd = all.find(u'\n', lineStart);
            lineEnd = lineEnd == std::u16string_view::npos ? all.size() : lineEnd;
            const std::u16string_view line = all.substr(lineStart, lineEnd - lineStart);
            std::size_t cellStart = 0;
            for (int32_t column = 0; column < kColumnCount && cellStart < line.size(); ++column) {
                // A comma ends a cell as well as a tab. For "ab\tc" the first pass finds 2 and
                // takes "ab"; the second finds nothing, uses the line's length 4 and takes "c".
                std::size_t separator = line.find_first_of(u"\t,", cellStart);
                separator = separator == std::u16string_view::npos ? line.size() : separator;
                // assign copies the characters, since the views point into text, which is gone at
                // the end of the iteration.
                cells[static_cast<std::size_t>(row) * kColumnCount + column].assign(
                    grid::TrimPasted(line.substr(cellStart, separator - cellStart)));
                cellStart = separator + 1;
            }
            lineStart = lineEnd + 1;
        }
        benchmark::DoNotOptimize(cells);
        state.PauseTiming();
        // Destroys the strings here, with the clock stopped, instead of at the closing brace where
        // it runs again.
        cells = {};
        state.ResumeTiming();
    }
}

// PrintSummary finds its figures by these function names, so renaming a benchmark here without
// changing it there turns its figures into zeros.
BENCHMARK(BM_GridCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtModelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringArrayCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPaste)->Unit(benchmark::kMillisecond)->Iterations(kPasteIterations);
#if TABULA_BENCH_WINDOWED_GRID
BENCHMARK(BM_WindowedGridPaste)->Unit(benchmark::kMillisecond)->Iterations(kPasteIterations);
#endif
BENCHMARK(BM_GridSelectPastedBlock)->Unit(benchmark::kMillisecond)->Iterations(kPasteIterations);
BENCHMARK(BM_QtModelPaste)->Unit(benchmark::kMillisecond)->Iterations(kPasteIterations);
BENCHMARK(BM_StringArrayPaste)->Unit(benchmark::kMillisecond)->Iterations(kPasteIterations);

// --- summary ------------------------------------------------------------------------

struct Figures {
    // CPU seconds for one iteration. Zero means that the benchmark gave no result, and
    // PrintSummary tests for that before it divides.
    double seconds = 0;
    double bytesPerSecond = 0;
};

// The console output as usual, then the copy rates and paste times side by side.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colour is used on a terminal only; output sent to a file or a pipe keeps the table layout
    // without colour codes.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            // Failed runs and aggregates such as mean or median are passed over. With repetitions,
            // the last one's figures remain.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            // The function name comes without suffixes: the run shown as
            // "BM_GridPaste/iterations:5" is stored as "BM_GridPaste".
            Figures& figures = figures_[run.run_name.function_name];
            // CPU time: the machine is shared, and other load disturbs it less.
            figures.seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Pastes report no byte count, so their rate stays 0.
            if (const auto rate = run.counters.find("bytes_per_second");
                rate != run.counters.end()) {
                figures.bytesPerSecond = rate->second.value;
            }
        }
        // The base class prints the usual table, failed runs included.
        ConsoleReporter::ReportRuns(reports);
    }

    // Call it after the benchmarks have run, as it reads what ReportRuns has gathered.
    void PrintSummary() const {
        constexpr double kMega = 1e6;
        constexpr double kMilli = 1e3;
        const auto get = [this](const char* name) {
            const auto found = figures_.find(name);
            // A benchmark left out by a filter yields zeros, so its figure prints as 0 instead of
            // stopping the summary.
            return found != figures_.end() ? found->second : Figures{};
        };
        const Figures gridCopy = get("BM_GridCopy");
        const Figures modelCopy = get("BM_QtModelCopy");
        const Figures floorCopy = get("BM_StringArrayCopy");
        std::printf("\n%d rows x %d columns\n", kRowCount, kColumnCount);
        std::printf("  copy MB/s:  grid %.0f, item model %.0f, string array %.0f\n",
                    gridCopy.bytesPerSecond / kMega, modelCopy.bytesPerSecond / kMega,
                    floorCopy.bytesPerSecond / kMega);
        if (modelCopy.bytesPerSecond > 0) {
            // These are rates, so higher is better: 600 MB/s against 150 gives 4.00x and meets the
            // aim of 3.0.
            const double ratio = gridCopy.bytesPerSecond / modelCopy.bytesPerSecond;
            std::printf("  copy grid/item model %.2fx (aim >= %.1fx: %s)\n", ratio,
                        kCopyAimVersusPeer, ratio >= kCopyAimVersusPeer ? "met" : "missed");
        }
        const Figures gridPaste = get("BM_GridPaste");
        const Figures modelPaste = get("BM_QtModelPaste");
        const Figures floorPaste = get("BM_StringArrayPaste");
        const Figures selecting = get("BM_GridSelectPastedBlock");
        std::printf("  paste cpu ms: grid %.1f, item model %.1f, string array %.1f\n",
                    gridPaste.seconds * kMilli, modelPaste.seconds * kMilli,
                    floorPaste.seconds * kMilli);
        if (floorPaste.seconds > 0) {
            // These are times, so lower is better: 0.5 s against a floor of 0.2 s gives 2.50x and
            // misses the aim of 2.0.
            const double ratio = gridPaste.seconds / floorPaste.seconds;
            std::printf("  paste grid/floor %.2fx (aim <= %.1fx: %s), item model/floor %.2fx\n",
                        ratio, kPasteAimVersusFloor,
                        ratio <= kPasteAimVersusFloor ? "met" : "missed",
                        modelPaste.seconds / floorPaste.seconds);
            const Figures windowedPaste = get("BM_WindowedGridPaste");
            // Zero when the windowed benchmark was not compiled in or did not run; its line is
            // then dropped.
            if (windowedPaste.seconds > 0) {
                const double windowedRatio = windowedPaste.seconds / floorPaste.seconds;
                std::printf(
                    "  paste into a grid in a window with a host (the editor's case) %.1f ms, "
                    "%.2fx the floor (aim <= %.1fx: %s)\n",
                    windowedPaste.seconds * kMilli, windowedRatio, kPasteAimVersusFloor,
                    windowedRatio <= kPasteAimVersusFloor ? "met" : "missed");
            }
            // With a paste of 0.30 s and a selection of 0.05 s the rest is 0.25 s, or 1.25x a
            // floor of 0.2 s. If the selection benchmark did not run, the whole paste counts as
            // the rest.
            const double unselected = gridPaste.seconds - selecting.seconds;
            std::printf(
                "  of the grid's paste, selecting the pasted block %.1f ms; the rest "
                "%.1f ms, %.2fx the floor\n",
                selecting.seconds * kMilli, unselected * kMilli, unselected / floorPaste.seconds);
        }
    }

  private:
    std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever remains is unknown to it and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
#if TABULA_BENCH_WINDOWED_GRID
    // Must be set before QApplication is constructed, because that is when Qt chooses its platform
    // plugin. With "offscreen" the windowed paste needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::QtPlatform qtPlatform;
    // Needs a name: an unnamed object would be destroyed at the end of this statement, before the
    // benchmarks run.
    const platform::ScopedPlatform installed(qtPlatform);
#endif
    // Lives beyond the run because it keeps the figures that PrintSummary reads afterwards.
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
