// Single user actions on a 1,000,000 x 13 grid, each with the frame that
// follows it: our grid driven through real Qt key and mouse events on its
// window, against QTableView over a QStandardItemModel given the same events,
// and against a bare floor where one makes sense, in one run.
//
// The grid is hosted the way the editor hosts it (a platform window inside a
// host window, offscreen). An action is timed from the first event to the end
// of the frame it leads to: the posted update requests are delivered, so each
// contender paints what it invalidated. Filling the table stays outside the
// timing; actions that need a table never touched (the first select all,
// destruction) build a fresh one before each iteration. Only one table lives at
// a time, so memory stays bounded: the peer's is built after ours is gone.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bench/CellTextMaker.h"
#include "bench/HostWindow.h"
#include "grid/GridCtrl.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"

namespace {

constexpr int32_t kRowCount = 1'000'000;
constexpr int32_t kColumnCount = 13;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// Where clicks land and where the focus starts: near the top, so that
// scrolling to the middle leaves it far out of view.
constexpr int32_t kClickRow = 5;
constexpr int32_t kClickColumn = 2;
constexpr int32_t kFarRow = kRowCount / 2;
// The column whose right border is double-clicked.
constexpr int32_t kFitColumn = 3;

// Iterations per action: cheap actions run many times, those that need a
// fresh 1M-row table (a few seconds to build) or take seconds run a few.
constexpr int kQuickIterations = 5;
// Actions whose preparation is a select all of the whole table.
constexpr int kSelectedIterations = 2;
// Pointer moves of a heading drag, each reselecting whole columns.
constexpr int kDragMoves = 4;
constexpr int kFreshIterations = 1;
constexpr int kSlowIterations = 1;
constexpr int kFitAllIterations = 1;

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr double kMillisecondsPerSecond = 1e3;

// Aims, in milliseconds unless named otherwise.
constexpr double kActionAimMs = 50;
constexpr double kFitColumnAimMs = 300;
constexpr double kFitAllAimMs = 13 * kFitColumnAimMs;
constexpr double kSelectAllMemoryAimMb = 4;

using bench::CellTextMaker;
using Clock = std::chrono::steady_clock;

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0;
    int64_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / kBytesPerMegabyte;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times one action per iteration: real time as the benchmark's time, and the
// cpu time of this process as the counter cpu_ms, which the other work on a
// shared machine disturbs less.
class ActionTimer {
  public:
    void Start() {
        cpuStart_ = ProcessCpuSeconds();
        start_ = Clock::now();
    }
    void Stop(benchmark::State& state) {
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start_).count());
        cpuTotal_ += ProcessCpuSeconds() - cpuStart_;
        state.counters["cpu_ms"] = benchmark::Counter(cpuTotal_ * kMillisecondsPerSecond,
                                                      benchmark::Counter::kAvgIterations);
    }

  private:
    Clock::time_point start_;
    double cpuStart_ = 0;
    double cpuTotal_ = 0;
};

// Lets pending resizes, shows and queued notifications run.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The frame that follows an action: what the action posted or timed for now
// runs (QTableView updates resized columns from a zero timer), then the update
// requests are delivered, so every widget paints what it marked dirty.
void DeliverFrame() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Counts the paints a widget receives, so that a case which painted nothing
// is reported as such rather than as fast.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count_;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    int count_ = 0;
};

// --- real input ------------------------------------------------------------------

void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, {});
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// What a desktop delivers for a double click: press, release, double click, release.
void DoubleClick(QWidget* widget, QPoint at) {
    Click(widget, at);
    SendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void DragTo(QWidget* widget, QPoint at) {
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

// The heading columns a drag visits, back and forth: every move changes the
// selection by one whole column.
int32_t DragColumn(int64_t step, int32_t first, int32_t last) {
    const int64_t span = last - first;
    const int64_t phase = step % (2 * span);
    return static_cast<int32_t>(phase < span ? first + 1 + phase : last - 1 - (phase - span));
}

// --- our grid ---------------------------------------------------------------------

class OurTable {
  public:
    OurTable() {
        const platform::Rect rect{0, 0, kWindowWidth, kWindowHeight};
        host_.emplace(rect);
        grid_ = std::make_unique<grid::CGridCtrl>();
        grid_->Create(rect, host_->Get());
        grid_->SetRowCount(kRowCount);
        grid_->SetColumnCount(kColumnCount);
        grid_->SetFixedRowCount(1);
        grid_->SetFixedColumnCount(1);
        CellTextMaker maker;
        for (int32_t row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                grid_->SetItemText(row, column, maker.ForColumn(column));
            }
        }
        QWidget* host = platform::qt::QtPlatform::WidgetOf(host_->Get());
        host->resize(kWindowWidth, kWindowHeight);
        host->show();
        Settle();
        paints_ = std::make_unique<PaintCounter>(Widget());
        Widget()->repaint();
        Settle();
    }
    ~OurTable() { Destroy(); }
    OurTable(const OurTable&) = delete;
    OurTable& operator=(const OurTable&) = delete;

    grid::CGridCtrl& Grid() { return *grid_; }
    QWidget* Widget() const { return platform::qt::QtPlatform::WidgetOf(grid_->GetGridWindow()); }
    int Paints() const { return paints_->Count(); }
    bool IsShown() const {
        const QWindow* window = Widget()->window()->windowHandle();
        return Widget()->isVisible() && window != nullptr && window->isExposed();
    }

    QPoint CellCentre(int32_t row, int32_t column) {
        platform::Rect rect;
        grid_->GetCellRect(row, column, rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // A point on the right border of a heading column, where a double click fits it.
    QPoint ColumnBorder(int32_t column) {
        platform::Rect rect;
        grid_->GetCellRect(0, column, rect);
        return {rect.right - 1, (rect.top + rect.bottom) / 2};
    }

    // Scrolls so that the given data row is the top one, and paints that.
    void ScrollToRow(int32_t row) {
        const int32_t fixedRows = grid_->GetFixedRowCount();
        grid_->SetScrollPosition(platform::ScrollBarKind::Vertical,
                                 (row - fixedRows) * grid_->GetRowHeight(fixedRows));
        Settle();
        Widget()->repaint();
    }

    // Destroys the grid and the windows it goes with; the time this takes is
    // what closing the grid costs.
    void Destroy() {
        paints_.reset();
        grid_.reset();
        host_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

  private:
    std::optional<bench::HostWindow> host_;
    std::unique_ptr<grid::CGridCtrl> grid_;
    std::unique_ptr<PaintCounter> paints_;
};

// --- the peer ---------------------------------------------------------------------

// QTableView over a QStandardItemModel holding the same texts: the grid's
// fixed row and column become the view's headers.
class PeerTable {
  public:
    PeerTable() {
        model_ = std::make_unique<QStandardItemModel>();
        const int32_t dataRows = kRowCount - 1;
        const int32_t dataColumns = kColumnCount - 1;
        model_->setRowCount(dataRows);
        model_->setColumnCount(dataColumns);
        CellTextMaker maker;
        maker.StartRow(0);
        QStringList headings;
        for (int32_t column = 1; column < kColumnCount; ++column) {
            headings << ToQString(maker.ForColumn(column));
        }
        model_->setHorizontalHeaderLabels(headings);
        for (int32_t row = 1; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int32_t column = 1; column < kColumnCount; ++column) {
                model_->setItem(row - 1, column - 1,
                                new QStandardItem(ToQString(maker.ForColumn(column))));
            }
        }
        view_ = std::make_unique<QTableView>();
        view_->setModel(model_.get());
        view_->resize(kWindowWidth, kWindowHeight);
        view_->show();
        Settle();
        paints_ = std::make_unique<PaintCounter>(view_->viewport());
        DeliverFrame();
        Settle();
    }
    ~PeerTable() { Destroy(); }
    PeerTable(const PeerTable&) = delete;
    PeerTable& operator=(const PeerTable&) = delete;

    static QString ToQString(std::u16string_view text) {
        return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
    }

    QTableView& View() { return *view_; }
    QStandardItemModel& Model() { return *model_; }
    QHeaderView& Heading() { return *view_->horizontalHeader(); }
    int Paints() const { return paints_->Count(); }
    bool IsShown() const {
        const QWindow* window = view_->windowHandle();
        return view_->isVisible() && window != nullptr && window->isExposed();
    }

    QPoint CellCentre(int row, int column) {
        return view_->visualRect(model_->index(row, column)).center();
    }
    QPoint HeadingCentre(int column) {
        QHeaderView& heading = Heading();
        return {heading.sectionViewportPosition(column) + heading.sectionSize(column) / 2,
                heading.height() / 2};
    }
    QPoint ColumnBorder(int column) {
        QHeaderView& heading = Heading();
        return {heading.sectionViewportPosition(column) + heading.sectionSize(column) - 1,
                heading.height() / 2};
    }
    void ScrollToRow(int row) {
        view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
        Settle();
    }

    void Destroy() {
        paints_.reset();
        view_.reset();
        model_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

  private:
    std::unique_ptr<QStandardItemModel> model_;
    std::unique_ptr<QTableView> view_;
    std::unique_ptr<PaintCounter> paints_;
};

// --- the one table alive ------------------------------------------------------------

// Holds at most one table; asking for the other kind frees the one held first.
class Tables {
  public:
    OurTable& Ours() {
        if (!ours_) {
            Free();
            ours_ = std::make_unique<OurTable>();
            gridFont_ = ours_->Widget()->font();
        }
        return *ours_;
    }
    PeerTable& Peer() {
        if (!peer_) {
            Free();
            peer_ = std::make_unique<PeerTable>();
        }
        return *peer_;
    }
    // A table nothing has been done to yet.
    // Hands the table over to be destroyed in a timed region.
    std::unique_ptr<OurTable> TakeOurs() { return std::move(ours_); }
    std::unique_ptr<PeerTable> TakePeer() { return std::move(peer_); }
    void Free() {
        ours_.reset();
        peer_.reset();
        malloc_trim(0);
    }

    // The same, by table type, for the actions both tables share.
    template <typename Table>
    Table& Current() {
        if constexpr (std::is_same_v<Table, OurTable>) {
            return Ours();
        } else {
            return Peer();
        }
    }
    template <typename Table>
    Table& Fresh() {
        Free();
        return Current<Table>();
    }
    template <typename Table>
    std::unique_ptr<Table> Take() {
        if constexpr (std::is_same_v<Table, OurTable>) {
            return TakeOurs();
        } else {
            return TakePeer();
        }
    }

    // The font our grid's window had, for floors that measure its texts.
    const QFont& GridFont() const { return gridFont_; }

  private:
    std::unique_ptr<OurTable> ours_;
    std::unique_ptr<PeerTable> peer_;
    QFont gridFont_;
};

Tables* tables = nullptr;

// Runs `action` (which ends with the frame it causes) once per iteration,
// after an untimed `prepare`, and reports the paints it caused.
template <typename Table, typename Prepare, typename Action>
void TimeActions(benchmark::State& state, Table& table, Prepare prepare, Action action) {
    if (!table.IsShown()) {
        state.SkipWithError("the table is not shown on an exposed window");
        return;
    }
    int paints = 0;
    ActionTimer timer;
    for (auto _ : state) {
        prepare();
        Settle();
        const int before = table.Paints();
        timer.Start();
        action();
        DeliverFrame();
        timer.Stop(state);
        paints += table.Paints() - before;
    }
    if (paints == 0) {
        state.SkipWithError("the action painted nothing");
        return;
    }
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

// --- our grid: the actions ----------------------------------------------------------

// A click on a cell: of two neighbours, the one without the focus, since a
// click on the focus cell starts editing it instead.
void ClickCell(OurTable& table) {
    const int32_t row = table.Grid().GetFocusedCell().row == kClickRow ? kClickRow + 1 : kClickRow;
    Click(table.Widget(), table.CellCentre(row, kClickColumn));
}

void SelectAll(OurTable& table) {
    SendKey(table.Widget(), Qt::Key_A, Qt::ControlModifier);
}

bool SelectionReachesLastRow(OurTable& table) {
    return table.Grid().IsCellSelected(kRowCount - 1, 1);
}

bool SelectionIsAtMostOneCell(OurTable& table) {
    return table.Grid().CountSelectedCells() <= 1;
}

// One pointer move of a drag across the column headings, each adding or
// dropping a whole column of the selection.
void BM_OursHeadingDragMove(benchmark::State& state) {
    OurTable& table = tables->Ours();
    QWidget* widget = table.Widget();
    const QPoint start = table.CellCentre(0, 1);
    SendMouse(widget, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    DeliverFrame();
    int64_t step = 0;
    TimeActions(
        state, table, [] {},
        [&] { DragTo(widget, table.CellCentre(0, DragColumn(step++, 1, kColumnCount - 1))); });
    SendMouse(widget, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    DeliverFrame();
}

// Down with the focus cell scrolled far out of view: the grid brings it back.
void BM_OursDownFromFarFocus(benchmark::State& state) {
    OurTable& table = tables->Ours();
    TimeActions(
        state, table,
        [&] {
            table.ScrollToRow(1);
            ClickCell(table);
            table.ScrollToRow(kFarRow);
        },
        [&] { SendKey(table.Widget(), Qt::Key_Down); });
    const grid::CCellID focus = table.Grid().GetFocusedCell();
    if (!table.Grid().IsCellShown(focus.row, focus.col)) {
        state.SkipWithError("Down left the focus cell out of view");
    }
}

void BM_OursScrollLastRowIntoView(benchmark::State& state) {
    OurTable& table = tables->Ours();
    TimeActions(
        state, table, [&] { table.ScrollToRow(1); },
        [&] { table.Grid().ScrollCellIntoView(kRowCount - 1, 1); });
    if (!table.Grid().IsCellShown(kRowCount - 1, 1)) {
        state.SkipWithError("the last row is not shown");
    }
}

// A double click on a heading's right border fits that column over all rows.
void BM_OursFitColumnByDoubleClick(benchmark::State& state) {
    OurTable& table = tables->Ours();
    grid::CGridCtrl& grid = table.Grid();
    const int32_t width = grid.GetColumnWidth(kFitColumn);
    TimeActions(
        state, table,
        [&] {
            grid.SetColumnWidth(kFitColumn, width);
            table.ScrollToRow(1);
        },
        [&] { DoubleClick(table.Widget(), table.ColumnBorder(kFitColumn)); });
    if (grid.GetColumnWidth(kFitColumn) == width) {
        state.SkipWithError("the double click did not fit the column");
    }
    grid.SetColumnWidth(kFitColumn, width);
}

// Ctrl+keypad plus fits every column over all rows.
void BM_OursFitAllColumns(benchmark::State& state) {
    OurTable& table = tables->Ours();
    grid::CGridCtrl& grid = table.Grid();
    std::vector<int32_t> widths;
    for (int32_t column = 0; column < kColumnCount; ++column) {
        widths.push_back(grid.GetColumnWidth(column));
    }
    const auto restore = [&] {
        for (int32_t column = 0; column < kColumnCount; ++column) {
            grid.SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
        }
    };
    TimeActions(
        state, table,
        [&] {
            restore();
            table.ScrollToRow(1);
            ClickCell(table);
        },
        [&] { SendKey(table.Widget(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); });
    if (grid.GetColumnWidth(kFitColumn) == widths[kFitColumn]) {
        state.SkipWithError("Ctrl+keypad plus did not fit the columns");
    }
    restore();
}

// --- the peer: the same actions -------------------------------------------------

void ClickCell(PeerTable& table) {
    const int current = table.View().currentIndex().row();
    const int row = current == kClickRow - 1 ? kClickRow : kClickRow - 1;
    Click(table.View().viewport(), table.CellCentre(row, kClickColumn - 1));
}

void SelectAll(PeerTable& table) {
    SendKey(&table.View(), Qt::Key_A, Qt::ControlModifier);
}

bool SelectionReachesLastRow(PeerTable& table) {
    return table.View().selectionModel()->isSelected(table.Model().index(kRowCount - 2, 0));
}

bool SelectionIsAtMostOneCell(PeerTable& table) {
    return table.View().selectionModel()->selectedIndexes().size() <= 1;
}

void BM_PeerHeadingDragMove(benchmark::State& state) {
    PeerTable& table = tables->Peer();
    QWidget* heading = table.Heading().viewport();
    const QPoint start = table.HeadingCentre(0);
    SendMouse(heading, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    DeliverFrame();
    int64_t step = 0;
    TimeActions(
        state, table, [] {},
        [&] { DragTo(heading, table.HeadingCentre(DragColumn(step++, 0, kColumnCount - 2))); });
    SendMouse(heading, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    DeliverFrame();
}

void BM_PeerDownFromFarFocus(benchmark::State& state) {
    PeerTable& table = tables->Peer();
    TimeActions(
        state, table,
        [&] {
            table.ScrollToRow(0);
            ClickCell(table);
            table.ScrollToRow(kFarRow);
        },
        [&] { SendKey(&table.View(), Qt::Key_Down); });
    Settle();
    const QRect focus = table.View().visualRect(table.View().currentIndex());
    if (!table.View().viewport()->rect().intersects(focus)) {
        state.SkipWithError("Down left the current cell out of view");
    }
}

void BM_PeerScrollLastRowIntoView(benchmark::State& state) {
    PeerTable& table = tables->Peer();
    TimeActions(
        state, table, [&] { table.ScrollToRow(0); },
        [&] { table.View().scrollTo(table.Model().index(kRowCount - 2, 0)); });
    if (table.View().rowAt(table.View().viewport()->height() - 1) < kRowCount - 3) {
        state.SkipWithError("the last row is not shown");
    }
}

void BM_PeerFitColumnByDoubleClick(benchmark::State& state) {
    PeerTable& table = tables->Peer();
    QHeaderView& heading = table.Heading();
    const int column = kFitColumn - 1;
    const int width = heading.sectionSize(column);
    TimeActions(
        state, table,
        [&] {
            heading.resizeSection(column, width);
            table.ScrollToRow(0);
        },
        [&] { DoubleClick(heading.viewport(), table.ColumnBorder(column)); });
    if (heading.sectionSize(column) == width) {
        state.SkipWithError("the double click did not fit the column");
    }
    heading.resizeSection(column, width);
}

// The view has no key for it; its call is what an application would bind.
void BM_PeerFitAllColumns(benchmark::State& state) {
    PeerTable& table = tables->Peer();
    QHeaderView& heading = table.Heading();
    const int width = heading.defaultSectionSize();
    TimeActions(
        state, table,
        [&] {
            for (int column = 0; column < kColumnCount - 1; ++column) {
                heading.resizeSection(column, width);
            }
        },
        [&] { table.View().resizeColumnsToContents(); });
}

// --- actions both tables share ----------------------------------------------------------

// The first select all on a table, with the memory it adds and the memory
// still held once a click has cleared it (as left, and after the heap is trimmed).
template <typename Table>
void BM_SelectAllFirst(benchmark::State& state) {
    double added = 0;
    double kept = 0;
    double keptTrimmed = 0;
    int paints = 0;
    ActionTimer timer;
    for (auto _ : state) {
        Table& table = tables->Fresh<Table>();
        ClickCell(table);
        DeliverFrame();
        Settle();
        malloc_trim(0);
        const int64_t before = ResidentBytes();
        const int paintsBefore = table.Paints();
        timer.Start();
        SelectAll(table);
        DeliverFrame();
        timer.Stop(state);
        paints += table.Paints() - paintsBefore;
        added += Megabytes(ResidentBytes() - before);
        if (!SelectionReachesLastRow(table)) {
            state.SkipWithError("select all did not reach the last row");
            return;
        }
        ClickCell(table);
        DeliverFrame();
        Settle();
        if (!SelectionIsAtMostOneCell(table)) {
            state.SkipWithError("the click left the selection");
            return;
        }
        kept += Megabytes(ResidentBytes() - before);
        malloc_trim(0);
        keptTrimmed += Megabytes(ResidentBytes() - before);
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["paints"] = benchmark::Counter(paints, average);
    state.counters["added_MB"] = benchmark::Counter(added, average);
    state.counters["kept_MB"] = benchmark::Counter(kept, average);
    state.counters["kept_trimmed_MB"] = benchmark::Counter(keptTrimmed, average);
}

template <typename Table>
void BM_SelectAllLater(benchmark::State& state) {
    Table& table = tables->Current<Table>();
    double added = 0;
    int64_t before = 0;
    TimeActions(
        state, table,
        [&] {
            ClickCell(table);
            DeliverFrame();
            Settle();
            before = ResidentBytes();
        },
        [&] {
            SelectAll(table);
            DeliverFrame();
            added += Megabytes(ResidentBytes() - before);
        });
    state.counters["added_MB"] = benchmark::Counter(added, benchmark::Counter::kAvgIterations);
}

// A click on a cell while everything is selected: the selection goes.
template <typename Table>
void BM_ClearByClick(benchmark::State& state) {
    Table& table = tables->Current<Table>();
    TimeActions(
        state, table,
        [&] {
            ClickCell(table);
            SelectAll(table);
            DeliverFrame();
        },
        [&] { ClickCell(table); });
    if (!SelectionIsAtMostOneCell(table)) {
        state.SkipWithError("the click left the selection");
    }
}

template <typename Table, bool SelectAllFirst>
void BM_Destroy(benchmark::State& state) {
    ActionTimer timer;
    for (auto _ : state) {
        Table& table = tables->Fresh<Table>();
        if (SelectAllFirst) {
            ClickCell(table);
            SelectAll(table);
            DeliverFrame();
            Settle();
        }
        std::unique_ptr<Table> taken = tables->Take<Table>();
        timer.Start();
        taken.reset();
        timer.Stop(state);
    }
    tables->Free();
}

// --- floors ----------------------------------------------------------------------------

// Measuring every text of a column with the grid's font, one call per text:
// what fitting a column cannot avoid unless it measures less.
double MeasureColumn(const QFontMetrics& metrics, int32_t column) {
    CellTextMaker maker;
    int widest = 0;
    for (int32_t row = 0; row < kRowCount; ++row) {
        maker.StartRow(row);
        const std::u16string_view text = maker.ForColumn(column);
        const QString view = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                                  static_cast<qsizetype>(text.size()));
        widest = std::max(widest, metrics.horizontalAdvance(view));
    }
    return widest;
}

// The same with one advance per character from a table: a floor for a fit
// that knows its texts are plain.
double MeasureColumnByCharacters(const std::array<int, 128>& advances, int32_t column) {
    CellTextMaker maker;
    int widest = 0;
    for (int32_t row = 0; row < kRowCount; ++row) {
        maker.StartRow(row);
        int width = 0;
        for (const char16_t unit : maker.ForColumn(column)) {
            width += advances[unit & 0x7F];
        }
        widest = std::max(widest, width);
    }
    return widest;
}

template <int Columns>
void BM_FloorFitColumns(benchmark::State& state) {
    const QFontMetrics metrics(tables->GridFont());
    tables->Free();
    ActionTimer timer;
    for (auto _ : state) {
        timer.Start();
        for (int32_t column = 0; column < Columns; ++column) {
            benchmark::DoNotOptimize(MeasureColumn(metrics, kFitColumn + column % 2));
        }
        timer.Stop(state);
    }
}

template <int Columns>
void BM_FloorFitColumnsByCharacters(benchmark::State& state) {
    const QFontMetrics metrics(tables->GridFont());
    tables->Free();
    std::array<int, 128> advances{};
    for (std::size_t unit = 0; unit < advances.size(); ++unit) {
        advances[unit] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(unit)));
    }
    ActionTimer timer;
    for (auto _ : state) {
        timer.Start();
        for (int32_t column = 0; column < Columns; ++column) {
            benchmark::DoNotOptimize(MeasureColumnByCharacters(advances, kFitColumn + column % 2));
        }
        timer.Stop(state);
    }
}

// Freeing the same texts held as a bare vector of strings.
void BM_FloorDestroy(benchmark::State& state) {
    tables->Free();
    ActionTimer timer;
    for (auto _ : state) {
        auto texts = std::make_unique<std::vector<std::u16string>>();
        texts->reserve(static_cast<std::size_t>(kRowCount) * kColumnCount);
        CellTextMaker maker;
        for (int32_t row = 0; row < kRowCount; ++row) {
            maker.StartRow(row);
            for (int32_t column = 0; column < kColumnCount; ++column) {
                texts->emplace_back(maker.ForColumn(column));
            }
        }
        timer.Start();
        texts.reset();
        timer.Stop(state);
    }
    malloc_trim(0);
}

void Iterated(benchmark::internal::Benchmark* bench, int iterations) {
    bench->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
}

#define ACTION(function, iterations) \
    BENCHMARK(function)->Apply([](auto* bench) { Iterated(bench, iterations); })
#define NAMED_ACTION(function, name, iterations) \
    BENCHMARK(function)->Name(name)->Apply([](auto* bench) { Iterated(bench, iterations); })

NAMED_ACTION((BM_SelectAllFirst<OurTable>), "BM_OursSelectAllFirst", kFreshIterations);
NAMED_ACTION((BM_SelectAllLater<OurTable>), "BM_OursSelectAllLater", kSelectedIterations);
NAMED_ACTION((BM_ClearByClick<OurTable>), "BM_OursClearByClick", kSelectedIterations);
ACTION(BM_OursHeadingDragMove, kDragMoves);
ACTION(BM_OursDownFromFarFocus, kQuickIterations);
ACTION(BM_OursScrollLastRowIntoView, kQuickIterations);
ACTION(BM_OursFitColumnByDoubleClick, kSlowIterations);
ACTION(BM_OursFitAllColumns, kFitAllIterations);
NAMED_ACTION((BM_Destroy<OurTable, false>), "BM_OursDestroy", kFreshIterations);
NAMED_ACTION((BM_Destroy<OurTable, true>), "BM_OursDestroySelected", kFreshIterations);
NAMED_ACTION(BM_FloorFitColumns<1>, "BM_FloorFitColumn", kSlowIterations);
NAMED_ACTION(BM_FloorFitColumnsByCharacters<1>, "BM_FloorFitColumnByCharacters", kSlowIterations);
NAMED_ACTION(BM_FloorFitColumnsByCharacters<kColumnCount>, "BM_FloorFitAllColumnsByCharacters",
             kFitAllIterations);
ACTION(BM_FloorDestroy, kFreshIterations);
NAMED_ACTION((BM_SelectAllFirst<PeerTable>), "BM_PeerSelectAllFirst", kFreshIterations);
NAMED_ACTION((BM_SelectAllLater<PeerTable>), "BM_PeerSelectAllLater", kSelectedIterations);
NAMED_ACTION((BM_ClearByClick<PeerTable>), "BM_PeerClearByClick", kSelectedIterations);
ACTION(BM_PeerHeadingDragMove, kDragMoves);
ACTION(BM_PeerDownFromFarFocus, kQuickIterations);
ACTION(BM_PeerScrollLastRowIntoView, kQuickIterations);
ACTION(BM_PeerFitColumnByDoubleClick, kSlowIterations);
ACTION(BM_PeerFitAllColumns, kFitAllIterations);
NAMED_ACTION((BM_Destroy<PeerTable, false>), "BM_PeerDestroy", kFreshIterations);
NAMED_ACTION((BM_Destroy<PeerTable, true>), "BM_PeerDestroySelected", kFreshIterations);

// --- summary -------------------------------------------------------------------------

struct Figures {
    double seconds = 0;
    std::map<std::string, double> counters;
};

struct Row {
    const char* label;
    const char* ours;
    const char* peer;   // none when null
    const char* floor;  // none when null
    double aimMs;
};

constexpr Row kRows[] = {
    {"Ctrl+A, first", "BM_OursSelectAllFirst", "BM_PeerSelectAllFirst", nullptr, kActionAimMs},
    {"Ctrl+A, later", "BM_OursSelectAllLater", "BM_PeerSelectAllLater", nullptr, kActionAimMs},
    {"click clearing select all", "BM_OursClearByClick", "BM_PeerClearByClick", nullptr,
     kActionAimMs},
    {"heading drag, per move", "BM_OursHeadingDragMove", "BM_PeerHeadingDragMove", nullptr,
     kActionAimMs},
    {"Down, focus far out of view", "BM_OursDownFromFarFocus", "BM_PeerDownFromFarFocus", nullptr,
     kActionAimMs},
    {"scroll last row into view", "BM_OursScrollLastRowIntoView", "BM_PeerScrollLastRowIntoView",
     nullptr, kActionAimMs},
    {"fit one column (dbl-click)", "BM_OursFitColumnByDoubleClick", "BM_PeerFitColumnByDoubleClick",
     "BM_FloorFitColumnByCharacters", kFitColumnAimMs},
    {"fit all columns (Ctrl+num+)", "BM_OursFitAllColumns", "BM_PeerFitAllColumns",
     "BM_FloorFitAllColumnsByCharacters", kFitAllAimMs},
    {"destroy", "BM_OursDestroy", "BM_PeerDestroy", "BM_FloorDestroy", 0},
    {"destroy after select all", "BM_OursDestroySelected", "BM_PeerDestroySelected",
     "BM_FloorDestroy", 0},
};

// The console output as usual, then one line per action: ours, the peer, the
// floor and their ratios, and the memory select all costs.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so that saved output stays plain text.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            Figures& figures = figures_[run.run_name.function_name];
            figures.seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) {
                figures.counters[name] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const {
        std::printf(
            "\n1,000,000 x 13, window %dx%d, ms per action including its frame "
            "(real / cpu)\n",
            kWindowWidth, kWindowHeight);
        std::printf("  %-28s %17s %17s %17s %9s %10s %s\n", "", "ours", "peer", "floor",
                    "ours/peer", "ours/floor", "aim");
        for (const Row& row : kRows) {
            const Figures* ours = Find(row.ours);
            if (ours == nullptr) {
                continue;
            }
            const Figures* peer = Find(row.peer);
            const Figures* floor = Find(row.floor);
            std::printf("  %-28s %17s %17s %17s %9s %10s", row.label, Times(ours).c_str(),
                        Times(peer).c_str(), Times(floor).c_str(),
                        Cell(peer, [&] { return Cpu(*ours) / Cpu(*peer); }).c_str(),
                        Cell(floor, [&] { return Cpu(*ours) / Cpu(*floor); }).c_str());
            if (row.aimMs > 0) {
                std::printf(" %.0f %s", row.aimMs, Cpu(*ours) <= row.aimMs ? "met" : "missed");
            }
            std::printf("\n");
        }
        std::printf("  ratios and aims on cpu time\n");
        std::printf(
            "\nresident memory, MB (kept: after a click cleared it; trimmed: after "
            "malloc_trim)\n");
        std::printf("  %-30s %10s %10s\n", "", "ours", "peer");
        const std::pair<const char*, const char*> memory[] = {
            {"Ctrl+A first, added", "added_MB"},
            {"  kept after clearing", "kept_MB"},
            {"  kept, trimmed", "kept_trimmed_MB"},
        };
        for (const auto& [label, counter] : memory) {
            std::printf("  %-30s %10s %10s\n", label,
                        CounterCell("BM_OursSelectAllFirst", counter).c_str(),
                        CounterCell("BM_PeerSelectAllFirst", counter).c_str());
        }
        std::printf("  %-30s %10s %10s\n", "Ctrl+A later, added",
                    CounterCell("BM_OursSelectAllLater", "added_MB").c_str(),
                    CounterCell("BM_PeerSelectAllLater", "added_MB").c_str());
        std::printf("  aim: select all adds at most %.0f MB\n", kSelectAllMemoryAimMb);
        std::printf(
            "\nfloors: fit = adding up per-character advances of every text (no shaping);\n"
            "one column measured text by text with QFontMetrics: %s ms;\n"
            "destroy = freeing a vector of the same texts.\n",
            Times(Find("BM_FloorFitColumn")).c_str());
    }

  private:
    static double Ms(const Figures& figures) { return figures.seconds * kMillisecondsPerSecond; }
    static double Cpu(const Figures& figures) {
        const auto found = figures.counters.find("cpu_ms");
        return found == figures.counters.end() ? 0 : found->second;
    }
    static std::string Times(const Figures* figures) {
        if (figures == nullptr) {
            return "-";
        }
        std::array<char, 48> text{};
        std::snprintf(text.data(), text.size(), "%.1f / %.1f", Ms(*figures), Cpu(*figures));
        return text.data();
    }

    template <typename Value>
    static std::string Cell(const Figures* figures, Value value) {
        if (figures == nullptr) {
            return "-";
        }
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.2f", value());
        return text.data();
    }

    const Figures* Find(const char* name) const {
        if (name == nullptr) {
            return nullptr;
        }
        const auto found = figures_.find(name);
        return found == figures_.end() ? nullptr : &found->second;
    }

    std::string CounterCell(const char* benchmark, const char* counter) const {
        const Figures* figures = Find(benchmark);
        if (figures == nullptr) {
            return "-";
        }
        const auto found = figures->counters.find(counter);
        return found == figures->counters.end() ? "-"
                                                : Cell(figures, [&] { return found->second; });
    }

    std::map<std::string, Figures> figures_;
};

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

    SummaryReporter reporter;
    {
        Tables held;
        tables = &held;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        tables = nullptr;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
