// Cost of the grid's whole-axis operations on a 1,000,000 x 13 grid in a real
// Qt window (offscreen platform): fitting one column and all columns to their
// texts, and bringing a far cell into view. The peer for fitting is the bare
// toolkit measuring the same texts with QFontMetrics, one call per cell.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "bench/CellTextMaker.h"
#include "bench/HostWindow.h"
#include "grid/GridCtrl.h"
#include "platform/Platform.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPlatform.h"

namespace {

constexpr int32_t kRowCount = 1'000'000;
constexpr int32_t kColumnCount = 13;
constexpr int32_t kFittedColumn = 5;
constexpr platform::Rect kWindow{0, 0, 1280, 800};
class LargeGrid {
  public:
    LargeGrid() {
        grid_.Create(kWindow, host_.Get());
        grid_.SetRowCount(kRowCount);
        grid_.SetColumnCount(kColumnCount);
        grid_.SetFixedRowCount(1);
        grid_.SetFixedColumnCount(1);
        bench::CellTextMaker maker;
        for (int32_t row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                grid_.SetItemText(row, column, maker.ForColumn(column));
            }
        }
        QCoreApplication::processEvents();
    }
    grid::CGridCtrl& Grid() { return grid_; }

  private:
    bench::HostWindow host_{kWindow};
    grid::CGridCtrl grid_;
};

std::optional<LargeGrid>& Scene() {
    static std::optional<LargeGrid> scene;
    if (!scene) {
        scene.emplace();
    }
    return scene;
}

void BM_FitOneColumn(benchmark::State& state) {
    grid::CGridCtrl& grid = Scene()->Grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.FitColumnWidth(kFittedColumn, 0, true));
    }
    state.counters["width"] = grid.GetColumnWidth(kFittedColumn);
}

void BM_FitAllColumns(benchmark::State& state) {
    grid::CGridCtrl& grid = Scene()->Grid();
    for (auto _ : state) {
        grid.FitAllColumns();
    }
    state.counters["width"] = static_cast<double>(grid.GetTotalWidth());
}

// The peer: the toolkit measuring the column's texts in the grid's font.
void BM_ToolkitMeasureColumn(benchmark::State& state) {
    grid::CGridCtrl& grid = Scene()->Grid();
    const platform::LOGFONT* description = grid.GetDefaultCell(false, false)->GetFont();
    const QFont font = platform::qt::ToQFont(*description);
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &device);
    int widest = 0;
    for (auto _ : state) {
        bench::CellTextMaker maker;
        for (int32_t row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            const std::u16string_view text = maker.ForColumn(kFittedColumn);
            widest = std::max(widest, metrics.horizontalAdvance(
                                          QString(reinterpret_cast<const QChar*>(text.data()),
                                                  static_cast<qsizetype>(text.size()))));
        }
    }
    state.counters["width"] = widest;
}

// Down to the last row from the top, then back up to the first from the end,
// where the bar's last position leaves the top row partly scrolled.
void BM_ScrollLastRowIntoView(benchmark::State& state) {
    grid::CGridCtrl& grid = Scene()->Grid();
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetScrollPosition(platform::ScrollBarKind::Vertical, 0);
        state.ResumeTiming();
        grid.ScrollCellIntoView(kRowCount - 1, 1);
    }
    state.counters["top row"] = grid.GetTopLeftDataCell().row;
}

void BM_ScrollFirstRowIntoView(benchmark::State& state) {
    grid::CGridCtrl& grid = Scene()->Grid();
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetScrollPosition(platform::ScrollBarKind::Vertical, INT32_MAX);
        state.ResumeTiming();
        grid.ScrollCellIntoView(1, 1);
    }
    state.counters["top row"] = grid.GetTopLeftDataCell().row;
}

BENCHMARK(BM_FitOneColumn)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ToolkitMeasureColumn)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FitAllColumns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollLastRowIntoView)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollFirstRowIntoView)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::QtPlatform qtPlatform;
    const platform::ScopedPlatform installed(qtPlatform);
    benchmark::RunSpecifiedBenchmarks();
    Scene().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchmark::Shutdown();
    return 0;
}
