// The line commands on a full 90-row statement sheet, in a real (offscreen)
// Qt window with an undo history attached: each command timed up to the end
// of the frame it causes. The aim is well under one frame (16 ms).
//
// Each iteration runs the command and its frame; undoing it, to run the same
// command on the same sheet again, is left out of the time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "grid/model/UndoHistory.h"
#include "platform/TextConversion.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/LineCommands.h"
#include "sheet/SheetLayout.h"
#include "sheet/TabulaView.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr uint32_t kViewWindowId = 1;
// One frame at 60 Hz.
constexpr double kFrameMs = 16.0;
// The categories the lines cycle through, so every row is laid out.
constexpr std::u16string_view kCategories[] = {u"Control", u"Math",      u"Pin I/O",
                                               u"Objects", u"Variables", u"Constants"};

void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Every line but the last holds a statement, so inserting and duplicating at
// the top still has room and moves all the rows below.
class FullSheet {
  public:
    FullSheet() {
        document_.OnNewDocument();
        view_.emplace(document_);
        view_->Create(nullptr, {0, 0, kWidth, kHeight}, kViewWindowId);
        view_->OnInitialUpdate();
        QWidget* top = platform::qt::QtPlatform::WidgetOf(view_->GetViewWindow());
        top->resize(kWidth, kHeight);
        top->show();
        Settle();
        sheet::CTabulaGrid& grid = Grid();
        const int32_t last = grid.GetRowCount() - 1;
        for (int32_t row = grid.GetFixedRowCount(); row < last; ++row) {
            const std::u16string_view category =
                kCategories[static_cast<std::size_t>(row) % std::size(kCategories)];
            grid.OnCellEditEnded(row, sheet::kCategoryColumn, std::u16string(category));
            grid.OnCellEditEnded(row, sheet::kLabelColumn, u"L" + platform::ToDecimal(row));
            grid.OnCellEditEnded(row, sheet::kCommentColumn,
                                 u"statement " + platform::ToDecimal(row));
        }
        grid.SetUndoHistory(&history_);
        Frame();
    }
    ~FullSheet() {
        Grid().SetUndoHistory(nullptr);
        view_.reset();
    }
    FullSheet(const FullSheet&) = delete;
    FullSheet& operator=(const FullSheet&) = delete;

    sheet::CTabulaGrid& Grid() const { return *view_->Grid(); }
    // Paints what the last action invalidated.
    void Frame() const { platform::qt::QtPlatform::WidgetOf(Grid().GetGridWindow())->repaint(); }
    void Choose(int32_t first, int32_t last) {
        Grid().SetFocusedCell(first, sheet::kLabelColumn);
        Grid().SetSelectionStartCell({first, sheet::kLabelColumn});
        Grid().SelectCellRange({first, sheet::kLabelColumn, last, sheet::kLabelColumn});
        Frame();
    }

  private:
    grid::UndoHistory history_;
    sheet::CTabulaDoc document_;
    std::optional<sheet::CTabulaView> view_;
};

void RunCommand(benchmark::State& state, sheet::LineCommand command, int32_t first, int32_t count) {
    FullSheet sheet;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.Choose(first, first + count - 1);
        state.ResumeTiming();
        if (sheet::RunLineCommand(sheet.Grid(), command) != sheet::LineResult::Done) {
            state.SkipWithError("the command did not run");
            break;
        }
        sheet.Frame();
        state.PauseTiming();
        sheet.Grid().Undo();
        sheet.Frame();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = kFrameMs;
}

void BM_InsertLine(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::Insert, 1, 1);
}
void BM_DeleteLine(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::Delete, 1, 1);
}
void BM_MoveLineDown(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::MoveDown, 1, 1);
}
void BM_MoveLineUp(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::MoveUp, 2, 1);
}
void BM_MoveHalfTheSheetDown(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::MoveDown, 1, 44);
}
void BM_DuplicateLine(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::Duplicate, 1, 1);
}
void BM_DeleteHalfTheSheet(benchmark::State& state) {
    RunCommand(state, sheet::LineCommand::Delete, 1, 44);
}

// The floor: a frame of the whole window, which a command moving every line
// in sight cannot beat.
void BM_WholeFrame(benchmark::State& state) {
    FullSheet sheet;
    for (auto _ : state) {
        sheet.Grid().GetGridWindow()->Invalidate(nullptr, true);
        sheet.Frame();
    }
    state.counters["frame_ms"] = kFrameMs;
}

BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveLineDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveLineUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveHalfTheSheetDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteHalfTheSheet)->Unit(benchmark::kMillisecond);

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchmark::Shutdown();
    return 0;
}
