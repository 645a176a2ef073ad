// Cost of painting one frame: our grid (the laid-out statement sheet and a
// 1,000,000-row grid of texts) against Qt's QTableView over a
// QStandardItemModel showing the same cells, and against the bare QPainter
// calls that draw those cells, all in one run. A frame is a synchronous paint
// of the cells, headings and scroll bars through the widgets' repaint path, so
// each contender pays for its own buffers and the copy into the window's
// backing store. Runs on Qt's offscreen platform so that no display is needed;
// repetitions of all contenders are shuffled together (pass
// --benchmark_enable_random_interleaving=false to run them in order).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/CellTextMaker.h"
#include "bench/HostWindow.h"
#include "grid/GridCtrl.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/TabulaDoc.h"
#include "sheet/TabulaView.h"

namespace {

constexpr int32_t kColumnCount = 13;
constexpr int32_t kLargeRowCount = 1'000'000;
// A plain grid the size of the sheet, numbered like the rows the large grid
// shows at rest: the same cells on screen, so only the row count differs.
constexpr int32_t kSmallRowCount = 90;
constexpr int32_t kLargeRestingRow = kLargeRowCount / 2;

struct WindowSize {
    int width;
    int height;
};
constexpr std::array<WindowSize, 2> kWindowSizes{{{1280, 800}, {1920, 1080}}};

// Many short repetitions, reported by their median: the machine is shared.
constexpr int kRepetitions = 25;
constexpr double kMinSecondsPerRepetition = 0.1;
constexpr const char* kInterleavingFlag = "--benchmark_enable_random_interleaving";

constexpr double kAimVersusPeer = 0.5;
// A million rows draw no slower than ninety showing the same cells.
constexpr double kAimLargeVersusSmall = 1.10;
constexpr double kAimVersusBare = 1.5;
constexpr double kReferencePeerVersusBare = 2.9;

constexpr uint32_t kViewWindowId = 0xE900;

using bench::CellTextMaker;

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

WindowSize SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// Lets pending resizes, shows and queued size notifications run.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A widget whose repaint() would not run its paint handler measures nothing.
bool IsPaintable(QWidget* widget) {
    const QWindow* window = widget != nullptr ? widget->window()->windowHandle() : nullptr;
    return widget != nullptr && widget->isVisible() && window != nullptr && window->isExposed();
}

void ResizeTopLevel(QWidget* widget, WindowSize size) {
    if (widget->size() != QSize(size.width, size.height)) {
        widget->resize(size.width, size.height);
    }
    if (!widget->isVisible()) {
        widget->show();
    }
    Settle();
}

// --- our grid ------------------------------------------------------------------

// A whole frame: the window keeps its last frame in a buffer and a bare
// repaint() only copies that, so everything is invalidated first, as an
// expose of newly shown content would.
void RepaintAll(platform::Window& window, QWidget& widget) {
    window.Invalidate(nullptr, true);
    widget.repaint();
}

class PlainGrid {
  public:
    // Data row r is labelled r + numberOffset; the heading row keeps 0.
    PlainGrid(int32_t rowCount, int32_t numberOffset) {
        grid_.Create(FirstWindowRect(), host_.Get());
        grid_.SetRowCount(rowCount);
        grid_.SetColumnCount(kColumnCount);
        grid_.SetFixedRowCount(1);
        grid_.SetFixedColumnCount(1);
        CellTextMaker maker;
        for (int32_t row = 0; row < rowCount; ++row) {
            maker.StartRow(row == 0 ? 0 : row + numberOffset);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                grid_.SetItemText(row, column, maker.ForColumn(column));
            }
        }
    }

    grid::CGridCtrl& Grid() { return grid_; }
    QWidget* GridWidget() const {
        return platform::qt::QtPlatform::WidgetOf(grid_.GetGridWindow());
    }

    void Resize(WindowSize size) {
        ResizeTopLevel(platform::qt::QtPlatform::WidgetOf(host_.Get()), size);
        grid_.GetGridWindow()->MoveWindow({0, 0, size.width, size.height}, false);
        Settle();
    }

    // The first data row shown: the middle of a large grid, the top of a small one.
    int32_t RestingTopRow() const {
        return grid_.GetRowCount() == kLargeRowCount ? kLargeRestingRow : grid_.GetFixedRowCount();
    }

    void ScrollToRest() {
        // Data rows keep the default height: the position is a product, not a walk.
        const int32_t fixedRows = grid_.GetFixedRowCount();
        grid_.SetScrollPosition(platform::ScrollBarKind::Vertical,
                                (RestingTopRow() - fixedRows) * grid_.GetRowHeight(fixedRows));
    }

  private:
    static platform::Rect FirstWindowRect() {
        const WindowSize first = kWindowSizes.front();
        return {0, 0, first.width, first.height};
    }

    bench::HostWindow host_{FirstWindowRect()};
    grid::CGridCtrl grid_;
};

// The statement sheet as the editor shows a new document.
class LaidOutSheet {
  public:
    LaidOutSheet() {
        document_.OnNewDocument();
        view_.emplace(document_);
        const WindowSize first = kWindowSizes.front();
        view_->Create(nullptr, {0, 0, first.width, first.height}, kViewWindowId);
        view_->OnInitialUpdate();
    }
    ~LaidOutSheet() { view_.reset(); }
    LaidOutSheet(const LaidOutSheet&) = delete;
    LaidOutSheet& operator=(const LaidOutSheet&) = delete;

    platform::Window* GridWindow() const { return view_->Grid()->GetGridWindow(); }
    QWidget* GridWidget() const { return platform::qt::QtPlatform::WidgetOf(GridWindow()); }
    // The view keeps its sheet the size of its client area.
    void Resize(WindowSize size) {
        ResizeTopLevel(platform::qt::QtPlatform::WidgetOf(view_->GetViewWindow()), size);
    }

  private:
    sheet::CTabulaDoc document_;
    std::optional<sheet::CTabulaView> view_;
};

// --- the peer ------------------------------------------------------------------

// QTableView over the same texts: the grid's fixed row and column become the
// view's headers, so both show the same cells in the same places.
class TablePeer {
  public:
    explicit TablePeer(const grid::CGridCtrl& shape) {
        const int32_t dataRows = kLargeRowCount - 1;
        const int32_t dataColumns = kColumnCount - 1;
        model_.setRowCount(dataRows);
        model_.setColumnCount(dataColumns);
        CellTextMaker maker;
        maker.StartRow(0);
        for (int32_t column = 1; column < kColumnCount; ++column) {
            model_.setHorizontalHeaderItem(column - 1,
                                           new QStandardItem(ToQString(maker.ForColumn(column))));
        }
        for (int32_t row = 1; row < kLargeRowCount; ++row) {
            maker.StartRow(row);
            model_.setVerticalHeaderItem(row - 1, new QStandardItem(ToQString(maker.ForColumn(0))));
            for (int32_t column = 1; column < kColumnCount; ++column) {
                model_.setItem(row - 1, column - 1,
                               new QStandardItem(ToQString(maker.ForColumn(column))));
            }
        }

        view_ = std::make_unique<QTableView>();
        view_->setFrameShape(QFrame::NoFrame);
        view_->setModel(&model_);
        const int rowHeight = shape.GetRowHeight(1);
        const int columnWidth = shape.GetColumnWidth(1);
        for (QHeaderView* header : {view_->verticalHeader(), view_->horizontalHeader()}) {
            header->setMinimumSectionSize(1);
            header->setSectionResizeMode(QHeaderView::Fixed);
        }
        view_->verticalHeader()->setDefaultSectionSize(rowHeight);
        view_->horizontalHeader()->setDefaultSectionSize(columnWidth);
        view_->verticalHeader()->setFixedWidth(shape.GetColumnWidth(0));
        view_->horizontalHeader()->setFixedHeight(shape.GetRowHeight(0));
    }

    QTableView& View() { return *view_; }

    // One frame of what the grid's repaint() covers: cells, headers and
    // scroll bars. QWidget::repaint() of the view would paint only the view's
    // own frame, not its children, so the parts are marked and painted in one
    // pass over the window, as an expose would.
    void Repaint() {
        for (QWidget* part : {view_->viewport(), view_->horizontalHeader()->viewport(),
                              view_->verticalHeader()->viewport(),
                              static_cast<QWidget*>(view_->verticalScrollBar()),
                              static_cast<QWidget*>(view_->horizontalScrollBar())}) {
            part->update();
        }
        QCoreApplication::sendPostedEvents(view_->window(), QEvent::UpdateRequest);
    }
    void Resize(WindowSize size) { ResizeTopLevel(view_.get(), size); }

    // The model row the grid's resting top row becomes.
    void ScrollToRest() {
        view_->scrollTo(model_.index(kLargeRestingRow - 1, 0), QAbstractItemView::PositionAtTop);
    }

  private:
    QStandardItemModel model_;
    std::unique_ptr<QTableView> view_;
};

// --- the bare baseline ---------------------------------------------------------

// The cells a frame shows, in client coordinates, with their texts.
struct BareCell {
    QRect rect;
    QString text;
    bool fixed;
};

struct BareFrame {
    std::vector<BareCell> cells;
    std::vector<int> columnLines;
    std::vector<int> rowLines;
    QRect dataArea;
};

// Reads the frame off a grid at rest, so that the bare drawing shows what the
// grid shows and pays nothing for finding it.
BareFrame FrameOf(grid::CGridCtrl& grid) {
    BareFrame frame;
    platform::Rect visibleRect;
    const grid::CellRange visible = grid.GetVisibleDataRange(&visibleRect);
    const int headingHeight = grid.GetRowHeight(0);
    const int headingWidth = grid.GetColumnWidth(0);
    frame.dataArea = QRect(headingWidth, headingHeight, visibleRect.right - headingWidth,
                           visibleRect.bottom - headingHeight);
    std::vector<std::pair<int32_t, int>> rows{{0, 0}};
    for (int32_t row = visible.minRow, top = headingHeight; row <= visible.maxRow; ++row) {
        rows.emplace_back(row, top);
        top += grid.GetRowHeight(row);
        frame.rowLines.push_back(top - 1);
    }
    std::vector<std::pair<int32_t, int>> columns{{0, 0}};
    for (int32_t column = visible.minCol, left = headingWidth; column <= visible.maxCol; ++column) {
        columns.emplace_back(column, left);
        left += grid.GetColumnWidth(column);
        frame.columnLines.push_back(left - 1);
    }
    for (const auto& [row, top] : rows) {
        for (const auto& [column, left] : columns) {
            const QRect rect(left, top, grid.GetColumnWidth(column), grid.GetRowHeight(row));
            frame.cells.push_back(
                {rect, ToQString(grid.GetItemText(row, column)),
                 row < grid.GetFixedRowCount() || column < grid.GetFixedColumnCount()});
        }
    }
    return frame;
}

void DrawBareFrame(QImage& image, const BareFrame& frame, const QColor& fixedBack,
                   const QColor& cellBack, const QColor& lineColour, int margin) {
    constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    QPainter painter(&image);
    painter.fillRect(image.rect(), cellBack);
    painter.setPen(Qt::black);
    for (const BareCell& cell : frame.cells) {
        painter.fillRect(cell.rect, cell.fixed ? fixedBack : cellBack);
        painter.drawText(cell.rect.adjusted(margin, 0, -margin, 0), kTextFlags, cell.text);
    }
    painter.setPen(lineColour);
    for (const int x : frame.columnLines) {
        painter.drawLine(x, frame.dataArea.top(), x, frame.dataArea.bottom());
    }
    for (const int y : frame.rowLines) {
        painter.drawLine(frame.dataArea.left(), y, frame.dataArea.right(), y);
    }
}

// --- the contenders, built once on first use ------------------------------------

struct Scenes {
    std::unique_ptr<LaidOutSheet> sheet;
    std::unique_ptr<PlainGrid> small;
    std::unique_ptr<PlainGrid> large;
    std::unique_ptr<TablePeer> peer;

    LaidOutSheet& Sheet() {
        if (!sheet) {
            sheet = std::make_unique<LaidOutSheet>();
        }
        return *sheet;
    }
    PlainGrid& Small() {
        if (!small) {
            small = std::make_unique<PlainGrid>(kSmallRowCount, kLargeRestingRow - 1);
        }
        return *small;
    }
    PlainGrid& Large() {
        if (!large) {
            large = std::make_unique<PlainGrid>(kLargeRowCount, 0);
        }
        return *large;
    }
    TablePeer& Peer() {
        if (!peer) {
            peer = std::make_unique<TablePeer>(Large().Grid());
        }
        return *peer;
    }
};

Scenes* scenes = nullptr;

// --- the benchmarks ------------------------------------------------------------

template <typename Repaint>
void TimeFrames(benchmark::State& state, QWidget* widget, Repaint repaint) {
    if (!IsPaintable(widget)) {
        state.SkipWithError("the widget is not shown on an exposed window");
        return;
    }
    // The first frame after a resize grows buffers; it is not what a frame costs.
    repaint();
    for (auto _ : state) {
        repaint();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SheetFrame(benchmark::State& state) {
    LaidOutSheet& sheet = scenes->Sheet();
    sheet.Resize(SizeOf(state));
    QWidget* widget = sheet.GridWidget();
    platform::Window* window = sheet.GridWindow();
    TimeFrames(state, widget, [widget, window] { RepaintAll(*window, *widget); });
}

template <int32_t RowCount>
void BM_GridFrame(benchmark::State& state) {
    PlainGrid& grid = RowCount == kLargeRowCount ? scenes->Large() : scenes->Small();
    grid.Resize(SizeOf(state));
    grid.ScrollToRest();
    QWidget* widget = grid.GridWidget();
    if (grid.Grid().GetTopLeftDataCell().row != grid.RestingTopRow()) {
        state.SkipWithError("the grid did not scroll to its resting row");
        return;
    }
    platform::Window* window = grid.Grid().GetGridWindow();
    TimeFrames(state, widget, [widget, window] { RepaintAll(*window, *widget); });
}

void BM_GridPageDown(benchmark::State& state) {
    PlainGrid& plain = scenes->Large();
    plain.Resize(SizeOf(state));
    plain.ScrollToRest();
    grid::CGridCtrl& grid = plain.Grid();
    QWidget* widget = plain.GridWidget();
    TimeFrames(state, widget, [&] {
        const grid::CellRange visible = grid.GetVisibleDataRange();
        if (visible.maxRow + (visible.maxRow - visible.minRow + 1) >= grid.GetRowCount() - 1) {
            state.PauseTiming();
            plain.ScrollToRest();
            state.ResumeTiming();
        }
        grid.OnVScroll(platform::SB_PAGEDOWN, 0);
        widget->repaint();
    });
}

void BM_TableViewFrame(benchmark::State& state) {
    TablePeer& peer = scenes->Peer();
    peer.Resize(SizeOf(state));
    peer.ScrollToRest();
    QTableView& view = peer.View();
    Settle();
    if (view.rowAt(0) != kLargeRestingRow - 1) {
        state.SkipWithError("the view did not scroll to the grid's resting row");
        return;
    }
    TimeFrames(state, &view, [&peer] { peer.Repaint(); });
}

void BM_TableViewPageDown(benchmark::State& state) {
    TablePeer& peer = scenes->Peer();
    peer.Resize(SizeOf(state));
    peer.ScrollToRest();
    QTableView& view = peer.View();
    QScrollBar* bar = view.verticalScrollBar();
    Settle();
    TimeFrames(state, &view, [&] {
        if (bar->value() + 2 * bar->pageStep() > bar->maximum()) {
            state.PauseTiming();
            peer.ScrollToRest();
            state.ResumeTiming();
        }
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        peer.Repaint();
    });
}

void BM_BarePainterFrame(benchmark::State& state) {
    PlainGrid& plain = scenes->Large();
    const WindowSize size = SizeOf(state);
    plain.Resize(size);
    plain.ScrollToRest();
    const BareFrame frame = FrameOf(plain.Grid());
    const grid::CGridDefaultCell* cell = plain.Grid().GetDefaultCell(false, false);
    const grid::CGridDefaultCell* fixed = plain.Grid().GetDefaultCell(true, false);
    const auto colour = [](platform::COLORREF value, QPalette::ColorRole fallback) {
        constexpr uint32_t kByteBits = 8;
        constexpr uint32_t kByteMask = 0xFF;
        if (value == platform::kDefaultColor) {
            return QApplication::palette().color(fallback);
        }
        return QColor(static_cast<int>(value & kByteMask),
                      static_cast<int>((value >> kByteBits) & kByteMask),
                      static_cast<int>((value >> (2 * kByteBits)) & kByteMask));
    };
    const QColor cellBack = colour(cell->GetBackColor(), QPalette::Base);
    const QColor fixedBack = colour(fixed->GetBackColor(), QPalette::Button);
    const QColor lines = colour(plain.Grid().GetGridLineColor(), QPalette::Mid);
    const int margin = static_cast<int>(cell->GetMargin());
    QImage image(size.width, size.height, QImage::Format_RGB32);
    DrawBareFrame(image, frame, fixedBack, cellBack, lines, margin);
    for (auto _ : state) {
        DrawBareFrame(image, frame, fixedBack, cellBack, lines, margin);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cells"] = static_cast<double>(frame.cells.size());
}

void WindowSizes(benchmark::internal::Benchmark* bench) {
    for (const WindowSize& size : kWindowSizes) {
        bench->Args({size.width, size.height});
    }
    bench->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->MinTime(kMinSecondsPerRepetition)
        ->MeasureProcessCPUTime()
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SheetFrame)->Apply(WindowSizes);
BENCHMARK(BM_GridFrame<kSmallRowCount>)->Name("BM_SmallGridFrame")->Apply(WindowSizes);
BENCHMARK(BM_GridFrame<kLargeRowCount>)->Name("BM_LargeGridFrame")->Apply(WindowSizes);
BENCHMARK(BM_GridPageDown)->Apply(WindowSizes);
BENCHMARK(BM_TableViewFrame)->Apply(WindowSizes);
BENCHMARK(BM_TableViewPageDown)->Apply(WindowSizes);
BENCHMARK(BM_BarePainterFrame)->Apply(WindowSizes);

// --- summary -------------------------------------------------------------------

constexpr const char* kMedianName = "median";
constexpr double kMillisecondsPerSecond = 1e3;

struct Median {
    double seconds = 0;
    double cpuSeconds = 0;
};

// What the summary lists, in this order.
constexpr std::pair<const char*, const char*> kContenders[] = {
    {"BM_SheetFrame", "sheet 90x13, frame"},
    {"BM_SmallGridFrame", "grid 90x13, frame"},
    {"BM_LargeGridFrame", "grid 1Mx13, frame"},
    {"BM_GridPageDown", "grid 1Mx13, page down + frame"},
    {"BM_TableViewFrame", "QTableView 1Mx13, frame"},
    {"BM_TableViewPageDown", "QTableView, page down + frame"},
    {"BM_BarePainterFrame", "bare QPainter, frame"},
};

struct Ratio {
    const char* over;
    const char* under;
    const char* label;
    double aim;        // none when zero
    double reference;  // none when zero
};

constexpr Ratio kRatios[] = {
    {"BM_LargeGridFrame", "BM_TableViewFrame", "grid / QTableView, frame", kAimVersusPeer, 0},
    {"BM_GridPageDown", "BM_TableViewPageDown", "grid / QTableView, page down", kAimVersusPeer, 0},
    // The sheet shows fewer texts than the plain grid: for information only.
    {"BM_LargeGridFrame", "BM_SheetFrame", "1M grid / sheet, frame", 0, 0},
    {"BM_LargeGridFrame", "BM_SmallGridFrame", "1M grid / 90-row grid, same cells",
     kAimLargeVersusSmall, 0},
    {"BM_TableViewFrame", "BM_BarePainterFrame", "QTableView / bare QPainter", 0,
     kReferencePeerVersusBare},
    {"BM_LargeGridFrame", "BM_BarePainterFrame", "grid / bare QPainter", kAimVersusBare, 0},
};

// The console output as usual, then per window size the medians and ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so that saved output stays plain text.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate ||
                run.aggregate_name != kMedianName) {
                continue;
            }
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            medians_[run.run_name.args][run.run_name.function_name] = {
                run.GetAdjustedRealTime() / perSecond, run.GetAdjustedCPUTime() / perSecond};
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const {
        for (const auto& [size, contenders] : medians_) {
            std::printf("\nwindow %s: medians of %d repetitions, ms per frame\n", size.c_str(),
                        kRepetitions);
            std::printf("  %-34s %8s %8s\n", "", "real", "cpu");
            for (const auto& [name, label] : kContenders) {
                if (const auto found = contenders.find(name); found != contenders.end()) {
                    std::printf("  %-34s %8.3f %8.3f\n", label,
                                found->second.seconds * kMillisecondsPerSecond,
                                found->second.cpuSeconds * kMillisecondsPerSecond);
                }
            }
            for (const Ratio& ratio : kRatios) {
                const auto over = contenders.find(ratio.over);
                const auto under = contenders.find(ratio.under);
                if (over == contenders.end() || under == contenders.end()) {
                    continue;
                }
                const double real = over->second.seconds / under->second.seconds;
                const double cpu = over->second.cpuSeconds / under->second.cpuSeconds;
                std::printf("  %-34s %8.2f %8.2f", ratio.label, real, cpu);
                if (ratio.aim > 0) {
                    std::printf("   aim <= %.2f: %s", ratio.aim,
                                cpu <= ratio.aim ? "met" : "missed");
                } else if (ratio.reference > 0) {
                    std::printf("   reference ~%.1f", ratio.reference);
                }
                std::printf("\n");
            }
        }
        std::printf(
            "\nAims are judged on cpu time (all threads of this process), which the\n"
            "other work on a shared machine disturbs less than real time.\n");
    }

  private:
    // window size ("width/height") -> benchmark family -> medians.
    std::map<std::string, std::map<std::string, Median>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Repetitions of all contenders run shuffled together, so that a change in
    // the load of the shared machine hits every contender alike.
    std::vector<char*> arguments(argv, argv + argc);
    const bool orderGiven = std::any_of(arguments.begin(), arguments.end(), [](const char* arg) {
        return std::string_view(arg).starts_with(kInterleavingFlag);
    });
    std::string interleave = std::string(kInterleavingFlag) + "=true";
    if (!orderGiven) {
        arguments.insert(arguments.begin() + 1, interleave.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(count, arguments.data());
    platform::qt::QtPlatform qtPlatform;
    const platform::ScopedPlatform installed(qtPlatform);

    SummaryReporter reporter;
    {
        Scenes built;
        scenes = &built;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        scenes = nullptr;
    }
    // Windows go with deferred deletes; run them while the application lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
