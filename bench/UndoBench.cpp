// Undo and redo of the two largest single actions, each against the action
// itself in the same run: a 100,000 x 13 paste over filled cells, and Delete
// over a select-all of 1,000,000 x 13. The aim is undo and redo within the
// action's time, and the paste's step within twice the bytes of the texts it
// replaced (counters "step_MB", "replaced_MB", "ratio").

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "bench/CellTextMaker.h"
#include "grid/GridCtrl.h"
#include "grid/exchange/ClipboardText.h"
#include "grid/model/UndoHistory.h"
#include "grid/model/UndoStep.h"
#include "platform/Clipboard.h"

namespace {

constexpr int32_t kColumnCount = 13;
constexpr int32_t kPasteRows = 100'000;
constexpr int32_t kDeleteRows = 1'000'000;
// Each round rebuilds or restores a large table, so it runs a fixed few times.
constexpr int kIterations = 3;
// The pasted texts differ from the ones they replace: their rows count on from here.
constexpr int64_t kPastedRowOffset = 5'000'000;
constexpr double kMega = 1e6;

using bench::CellTextMaker;

// A grid filled with "r<row>c<column>" texts (4 to 12 characters), recording
// into `history` with no limit, so that one huge step is kept.
struct FilledGrid {
    explicit FilledGrid(int32_t rows, int64_t firstRow = 0) {
        history.SetByteLimit(std::numeric_limits<size_t>::max());
        grid.SetColumnCount(kColumnCount);
        grid.SetRowCount(rows);
        CellTextMaker maker;
        for (int32_t row = 0; row < rows; ++row) {
            maker.StartRow(firstRow + row);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                grid.SetItemText(row, column, maker.ForColumn(column));
                textBytes += maker.ForColumn(column).size() * sizeof(char16_t);
            }
        }
        grid.SetUndoHistory(&history);
    }
    ~FilledGrid() { grid.SetUndoHistory(nullptr); }
    FilledGrid(const FilledGrid&) = delete;
    FilledGrid& operator=(const FilledGrid&) = delete;

    grid::UndoHistory history;
    grid::CGridCtrl grid;
    size_t textBytes = 0;
};

// --- the paste ------------------------------------------------------------------

FilledGrid& PasteTarget() {
    static const std::unique_ptr<FilledGrid> target = std::make_unique<FilledGrid>(kPasteRows);
    return *target;
}

// The clipboard text of a block as large as the target, with other texts.
const std::string& PasteBlock() {
    static const std::string block = [] {
        const FilledGrid source(kPasteRows, kPastedRowOffset);
        return grid::BuildClipboardText(source.grid, {0, 0, kPasteRows - 1, kColumnCount - 1});
    }();
    return block;
}

void Paste(FilledGrid& target) {
    const platform::TextDataObject offered(PasteBlock());
    const grid::UndoStep step(target.grid, grid::kStepPaste);
    target.grid.ApplyClipboardText(0, 0, offered);
}

void ReportPasteStep(benchmark::State& state, const FilledGrid& target) {
    const double step = static_cast<double>(target.history.Bytes());
    const double replaced = static_cast<double>(target.textBytes);
    state.counters["step_MB"] = step / kMega;
    state.counters["replaced_MB"] = replaced / kMega;
    state.counters["ratio"] = step / replaced;
}

void BM_Paste(benchmark::State& state) {
    FilledGrid& target = PasteTarget();
    PasteBlock();
    for (auto _ : state) {
        Paste(target);
        state.PauseTiming();
        ReportPasteStep(state, target);
        target.grid.Undo();
        target.history.Clear();
        state.ResumeTiming();
    }
}

void BM_PasteUndo(benchmark::State& state) {
    FilledGrid& target = PasteTarget();
    PasteBlock();
    for (auto _ : state) {
        state.PauseTiming();
        Paste(target);
        state.ResumeTiming();
        if (!target.grid.Undo()) {
            state.SkipWithError("nothing to undo");
        }
        state.PauseTiming();
        target.history.Clear();
        state.ResumeTiming();
    }
}

void BM_PasteRedo(benchmark::State& state) {
    FilledGrid& target = PasteTarget();
    PasteBlock();
    for (auto _ : state) {
        state.PauseTiming();
        Paste(target);
        target.grid.Undo();
        state.ResumeTiming();
        if (!target.grid.Redo()) {
            state.SkipWithError("nothing to redo");
        }
        state.PauseTiming();
        target.grid.Undo();
        target.history.Clear();
        state.ResumeTiming();
    }
}

// --- select-all + Delete ---------------------------------------------------------

FilledGrid& DeleteTarget() {
    static const std::unique_ptr<FilledGrid> target = std::make_unique<FilledGrid>(kDeleteRows);
    return *target;
}

void Delete(FilledGrid& target) {
    const grid::UndoStep step(target.grid, grid::kStepDelete);
    target.grid.OnEditSelectAll();
    target.grid.ClearSelectedText();
}

void BM_SelectAllDelete(benchmark::State& state) {
    FilledGrid& target = DeleteTarget();
    for (auto _ : state) {
        Delete(target);
        state.PauseTiming();
        state.counters["step_MB"] = static_cast<double>(target.history.Bytes()) / kMega;
        target.grid.Undo();
        target.history.Clear();
        state.ResumeTiming();
    }
}

void BM_SelectAllDeleteUndo(benchmark::State& state) {
    FilledGrid& target = DeleteTarget();
    for (auto _ : state) {
        state.PauseTiming();
        Delete(target);
        state.ResumeTiming();
        if (!target.grid.Undo()) {
            state.SkipWithError("nothing to undo");
        }
        state.PauseTiming();
        target.history.Clear();
        state.ResumeTiming();
    }
}

void BM_SelectAllDeleteRedo(benchmark::State& state) {
    FilledGrid& target = DeleteTarget();
    for (auto _ : state) {
        state.PauseTiming();
        Delete(target);
        target.grid.Undo();
        state.ResumeTiming();
        if (!target.grid.Redo()) {
            state.SkipWithError("nothing to redo");
        }
        state.PauseTiming();
        target.grid.Undo();
        target.history.Clear();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_PasteUndo)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_PasteRedo)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SelectAllDelete)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SelectAllDeleteUndo)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SelectAllDeleteRedo)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

}  // namespace

BENCHMARK_MAIN();
