/*
 * Feeds a grid control synthetic keys, mouse events, resizes and setting changes on a headless
 * platform, and checks after each step that its state still holds together. A Driver sets up
 * either a sheet view with its grid or a plain grid in a host window, and then works on both
 * through one grid pointer. RandomStep only proposes a Step from the grid's present state; Apply
 * carries it out and CheckInvariants reports the first broken rule as text. A recorded list of
 * steps can therefore be run again by RunSteps without a random generator. The flag for a held
 * mouse button links the three: it steers the choice of steps, the flags sent with moves and the
 * rules on timer and capture. Calls that windows post stay queued until a Pump step, so the rules
 * must also hold while work is pending.
 */
#include "tests/unit/RandomInputDriver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/HeadlessPlatform.h"
#include "platform/InputFlags.h"
#include "platform/TextConversion.h"
#include "platform/VirtualKeys.h"

namespace randomtest {

namespace {

using platform::Point;
using platform::Rect;
using platform::ScrollBarKind;

constexpr Rect kStartRect{0, 0, 640, 400};
constexpr int32_t kPlainRows = 30;
constexpr int32_t kPlainColumns = 10;
// CheckCells visits each cell after each step, so this limit and kMaxColumns set the cost of a
// check: at most 120 * 24 = 2880 cells for counts chosen by RandomStep.
constexpr int32_t kMaxRows = 120;
constexpr int32_t kMaxColumns = 24;
constexpr int32_t kMaxFixed = 3;
// Bounds random window sides, and also how far along a heading BorderPoint may go when that
// heading is huge.
constexpr int32_t kMaxWindowSide = 1400;
constexpr int32_t kWheelNotch = 120;
// Turns a letter's key code into its control character: 'C' is 0x43, and 0x43 & 0x1F is 3.
constexpr uint32_t kControlCodeMask = 0x1F;
constexpr int32_t kMaxTextLength = 40;
constexpr int32_t kBorderReach = 4;
// How far past the client area a random point may fall, and how far past it a border may lie
// before BorderPoint gives it up.
constexpr int32_t kOutsideMargin = 30;

// Two rows of this height already overflow int32_t when added, so these sizes put the grid's
// summing of positions to the test.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
// Sizes a row or column may be given, the ordinary ones and those at the limit.
constexpr std::array<int32_t, 16> kSizes = {
    0,        1, 2, 3, 5, 17, 25, 40, 80, 300, 1000, 40000, 1 << 20, kInt32Max / 2, kInt32Max - 1,
    kInt32Max};

// The text must match the enumerator's spelling, because Describe prints it as source code. There
// is no default label, so a compiler that warns about unhandled enumerators can point at a new
// action that lacks a name; a value outside the enumeration gives "?".
const char* ActionName(Action action) {
    switch (action) {
        case Action::Key:
            return "Key";
        case Action::Press:
            return "Press";
        case Action::Move:
            return "Move";
        case Action::Release:
            return "Release";
        case Action::DoubleClick:
            return "DoubleClick";
        case Action::SecondClick:
            return "SecondClick";
        case Action::RightClick:
            return "RightClick";
        case Action::Wheel:
            return "Wheel";
        case Action::Timer:
            return "Timer";
        case Action::Scroll:
            return "Scroll";
        case Action::Resize:
            return "Resize";
        case Action::Font:
            return "Font";
        case Action::RowCount:
            return "RowCount";
        case Action::ColumnCount:
            return "ColumnCount";
        case Action::FixedRows:
            return "FixedRows";
        case Action::FixedColumns:
            return "FixedColumns";
        case Action::CellType:
            return "CellType";
        case Action::ColumnWidth:
            return "ColumnWidth";
        case Action::RowHeight:
            return "RowHeight";
        case Action::Text:
            return "Text";
        case Action::ReadOnly:
            return "ReadOnly";
        case Action::ListPick:
            return "ListPick";
        case Action::ListCancel:
            return "ListCancel";
        case Action::FocusAway:
            return "FocusAway";
        case Action::CaptureLost:
            return "CaptureLost";
        case Action::Paint:
            return "Paint";
        case Action::Pump:
            return "Pump";
    }
    return "?";
}

// Gives 0 to bound - 1. A bound of zero or less gives 0 without drawing from the generator, so
// callers may pass the count of an empty grid, but must not take the result for a valid index
// then.
int32_t Below(std::mt19937& random, int32_t bound) {
    return bound <= 0 ? 0 : std::uniform_int_distribution<int32_t>(0, bound - 1)(random);
}

// Both ends are included. A high below low is raised to low, since the distribution requires an
// ordered range.
int32_t Between(std::mt19937& random, int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, std::max(low, high))(random);
}

template <class T, std::size_t N>
T Pick(std::mt19937& random, const std::array<T, N>& options) {
    return options[static_cast<std::size_t>(Below(random, static_cast<int32_t>(N)))];
}

// Translates a step's own modifier bits into the flags that a mouse message carries; the button's
// flag is not included.
uint32_t MouseFlags(int32_t modifiers) {
    uint32_t flags = 0;
    if ((modifiers & kShift) != 0) {
        flags |= platform::MK_SHIFT;
    }
    if ((modifiers & kControl) != 0) {
        flags |= platform::MK_CONTROL;
    }
    return flags;
}

// A window may be deleted by a call made on another; these tell whether it still exists.
template <class Control>
Control* Find(const std::vector<Control*>& controls, const platform::Window* window) {
    // Only addresses are compared and the window is not dereferenced, so the caller can ask about
    // a pointer whose object may be gone.
    const auto found = std::find(controls.begin(), controls.end(), window);
    return found != controls.end() ? *found : nullptr;
}

// Any kind other than 1 or 2 means the plain cell; RandomStep draws 0 to 2.
const platform::CRuntimeClass* CellClass(int32_t kind) {
    switch (kind) {
        case 1:
            return grid::CGridCellCheck::RuntimeClass();
        case 2:
            return grid::CGridCellCombo::RuntimeClass();
        default:
            return grid::CGridCell::RuntimeClass();
    }
}

}  // namespace

// Writes the step as a C++ initializer, for example {Action::Press, 12, 40, 0}, so that a failing
// step can be copied into a test.
std::string Describe(const Step& step) {
    std::ostringstream out;
    out << "{Action::" << ActionName(step.action) << ", " << step.a << ", " << step.b << ", "
        << step.c << "}";
    return out.str();
}

// One indented initializer per line, each with a trailing comma, ready to stand inside a braced
// list.
std::string Describe(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) {
        text += "    " + Describe(step) + ",\n";
    }
    return text;
}

// In both modes grid_ only refers to the grid: the view supplies it for a sheet, while plainGrid_
// owns it otherwise. view_ stays null for a plain grid, and the other methods test it to tell the
// two modes apart.
Driver::Driver(Target target) : target_(target) {
    if (target_ == Target::Sheet) {
        document_.OnNewDocument();
        view_ = std::make_unique<sheet::CTabulaView>(document_);
        view_->Create(nullptr, kStartRect, 1);
        view_->OnInitialUpdate();
        grid_ = view_->Grid();
        return;
    }
    host_ = platform_.CreateChildWindow(hostSink_, nullptr, kStartRect, platform::WS_VISIBLE, 1);
    plainGrid_ = std::make_unique<grid::CGridCtrl>();
    plainGrid_->Create(kStartRect, host_.get());
    plainGrid_->SetRowCount(kPlainRows);
    plainGrid_->SetColumnCount(kPlainColumns);
    // The totals are set before the fixed counts so that the one heading row and column lie inside
    // the grid.
    plainGrid_->SetFixedRowCount(1);
    plainGrid_->SetFixedColumnCount(1);
    for (int32_t row = 0; row < kPlainRows; ++row) {
        for (int32_t column = 0; column < kPlainColumns; ++column) {
            // Each cell's text tells where it began, headings included: row 2, column 3 holds
            // "r2c3".
            plainGrid_->SetItemText(
                row, column, u"r" + platform::ToDecimal(row) + u"c" + platform::ToDecimal(column));
        }
    }
    grid_ = plainGrid_.get();
}

Driver::~Driver() = default;

// The cast relies on the headless platform making the grid's window as a FakeWindow. The grid must
// already have been created, since the pointer is dereferenced unchecked.
fake::FakeWindow& Driver::GridWindow() const {
    return *static_cast<fake::FakeWindow*>(grid_->GetGridWindow());
}

// A window outside the grid that can take the focus away from the grid or its editor: the view's
// for a sheet, the host's for a plain grid.
platform::Window* Driver::FocusTarget() const {
    return view_ ? view_->GetViewWindow() : host_.get();
}

// Routes a key by the current focus: to an open edit control, else to an open combo, else straight
// to the grid, whichever other window has the focus. A character of 0 means that the key types
// nothing. A combo gets the key press and release but no character.
void Driver::SendKey(uint32_t key, uint32_t character) {
    std::vector<uint32_t> characters;
    if (character != 0) {
        characters.push_back(character);
    }
    platform::Window* focus = platform_.focus;
    if (fake::FakeEditControl* edit = Find(platform_.Edits(), focus)) {
        edit->PressKey(key, characters);
        return;
    }
    if (fake::FakeComboControl* combo = Find(platform_.Combos(), focus)) {
        combo->PressKey(key);
        // The list may have ended and gone with the key.
        if (Find(platform_.Combos(), combo) != nullptr) {
            combo->ReleaseKey(key);
        }
        return;
    }
    // Keys go to the grid when no editor has the focus: one event, down then character.
    grid_->OnKeyDown(key, 1, 0);
    // The character goes to the grid even if OnKeyDown has just opened an editor and moved the
    // focus, because both belong to one key event.
    for (uint32_t typed : characters) {
        grid_->OnChar(typed, 1, 0);
    }
}

// Runs rounds of deferred deletes and posted calls until a round finds nothing to do. The limit of
// 100 rounds ends the loop even if calls keep posting new ones.
void Driver::PumpAll() {
    // Posted calls may post more, destroy windows and delete editors: go on until quiet.
    for (int round = 0; round < 100; ++round) {
        int ran = platform_.DeliverDeferredDeletes();
        // Posted calls can create or destroy windows, so the loop below walks a copy of the list.
        // Each entry carries a weak reference to the window's life flag, which can be asked
        // without touching a window that may be gone.
        std::vector<std::pair<fake::FakeWindow*, std::weak_ptr<bool>>> windows;
        for (fake::FakeWindow* window : platform_.Windows()) {
            windows.emplace_back(window, window->Life());
        }
        for (const auto& [window, life] : windows) {
            const std::shared_ptr<bool> alive = life.lock();
            // A window is skipped both when its flag no longer exists and when the flag still
            // exists but says false.
            if (alive && *alive) {
                ran += window->PumpPosted();
            }
        }
        // Deletes requested by the calls just run are carried out in this same round, and count as
        // work, so another round follows them.
        ran += platform_.DeliverDeferredDeletes();
        if (ran == 0) {
            return;
        }
    }
}

// The meaning of a, b and c depends on the action: a point for the mouse, a key and its character,
// a row and column, or a bar, scroll code and position. An action whose condition is not met, such
// as a list pick with no list, does nothing, so a recorded list still runs after some of its steps
// have been removed.
void Driver::Apply(const Step& step) {
    fake::FakeWindow& window = GridWindow();
    const Point point{step.a, step.b};
    switch (step.action) {
        case Action::Key:
            // The modifiers are set only for the length of the call and cleared after it;
            // otherwise a Shift held for this key would still count in later steps.
            platform_.modifiers.shift = (step.c & kShift) != 0;
            platform_.modifiers.control = (step.c & kControl) != 0;
            SendKey(static_cast<uint32_t>(step.a), static_cast<uint32_t>(step.b));
            platform_.modifiers = {};
            break;
        case Action::Press:
            // The pointer is placed before the handler runs, so code that asks the window for the
            // position gets the same point as the message.
            window.SetPointer(point);
            platform_.modifiers.shift = (step.c & kShift) != 0;
            platform_.modifiers.control = (step.c & kControl) != 0;
            grid_->OnLButtonDown(MouseFlags(step.c), point);
            platform_.modifiers = {};
            // This is the driver's own record of the button, apart from what the grid believes.
            // CheckEditors compares the grid's timer and capture with it.
            buttonDown_ = true;
            break;
        case Action::Move:
            window.SetPointer(point);
            grid_->OnMouseMove(buttonDown_ ? platform::MK_LBUTTON : 0, point);
            break;
        case Action::Release:
            window.SetPointer(point);
            buttonDown_ = false;
            grid_->OnLButtonUp(0, point);
            break;
        case Action::DoubleClick:
            window.SetPointer(point);
            // A double click arrives as a full click followed by the second press and its release,
            // so the grid sees four events in this order.
            grid_->OnLButtonDown(0, point);
            grid_->OnLButtonUp(0, point);
            grid_->OnLButtonDblClk(0, point);
            grid_->OnLButtonUp(0, point);
            buttonDown_ = false;
            break;
        case Action::SecondClick:
            // Only the second half of a double click, as when the first click did not reach the
            // grid. RandomStep chooses it only while a combo exists.
            window.SetPointer(point);
            grid_->OnLButtonDblClk(0, point);
            grid_->OnLButtonUp(0, point);
            buttonDown_ = false;
            break;
        case Action::RightClick:
            window.SetPointer(point);
            grid_->OnRButtonUp(0, point);
            break;
        case Action::Wheel:
            // The wheel handler takes a screen position, unlike the other mouse calls here, so the
            // client origin is converted. Random turns reach at most 3 * 120 = 360, well within 16
            // bits.
            grid_->OnMouseWheel(0, static_cast<int16_t>(step.a), window.ClientToScreen({0, 0}));
            break;
        case Action::Timer:
            window.SetPointer(point);
            // The timer fires only if the grid has started it; otherwise the step just moves the
            // pointer.
            if (window.Timers().count(grid::kAutoScrollTimerId) != 0) {
                grid_->OnTimer(grid::kAutoScrollTimerId);
            }
            break;
        case Action::Scroll: {
            const ScrollBarKind bar =
                step.a != 0 ? ScrollBarKind::Vertical : ScrollBarKind::Horizontal;
            // The bar's track position is set before the call, so a handler that reads it from the
            // bar and one that uses the argument see the same value.
            window.ScrollBar(bar).trackPosition = step.c;
            if (bar == ScrollBarKind::Vertical) {
                grid_->OnVScroll(static_cast<uint32_t>(step.b), step.c);
            } else {
                grid_->OnHScroll(static_cast<uint32_t>(step.b), step.c);
            }
            break;
        }
        case Action::Resize: {
            const Rect rect{0, 0, step.a, step.b};
            // For a sheet the view's window is resized and the grid has to follow; a plain grid's
            // own window is resized directly.
            if (view_) {
                view_->GetViewWindow()->MoveWindow(rect, true);
            } else {
                window.MoveWindow(rect, true);
            }
            break;
        }
        case Action::Font: {
            platform::LOGFONT description = platform::ClassicMessageFont();
            // A negative height asks for a character height rather than a cell height, so a step
            // value of 12 becomes -12.
            description.lfHeight = -step.a;
            font_.Create(description);
            grid_->OnSetFont(&font_, true);
            break;
        }
        case Action::RowCount:
            grid_->SetRowCount(step.a);
            break;
        case Action::ColumnCount:
            grid_->SetColumnCount(step.a);
            break;
        case Action::FixedRows:
            grid_->SetFixedRowCount(step.a);
            break;
        case Action::FixedColumns:
            grid_->SetFixedColumnCount(step.a);
            break;
        case Action::CellType:
            // Choices are filled in only when the type change succeeded and the cell now is a
            // combo, so that a later ListPick has entries to choose from.
            if (grid_->SetCellType(step.a, step.b, CellClass(step.c))) {
                if (auto* list =
                        dynamic_cast<grid::CGridCellCombo*>(grid_->GetCell(step.a, step.b))) {
                    list->SetChoiceList({u"One", u"Two", u"Three"});
                }
            }
            break;
        case Action::ColumnWidth:
            grid_->SetColumnWidth(step.a, step.b);
            break;
        case Action::RowHeight:
            grid_->SetRowHeight(step.a, step.b);
            break;
        case Action::Text:
            // A negative length is raised to 0 before the cast, since it would otherwise turn into
            // an enormous unsigned size.
            grid_->SetItemText(step.a, step.b,
                               std::u16string(static_cast<std::size_t>(std::max(step.c, 0)), u'w'));
            break;
        case Action::ReadOnly:
            // Flips the read-only bit and hands back the other bits as they were read, so applying
            // the same step twice restores the bit.
            grid_->SetItemState(step.a, step.b,
                                grid_->GetItemState(step.a, step.b) ^ grid::StateReadOnly);
            break;
        case Action::ListPick:
            if (fake::FakeComboControl* combo = platform_.LastCombo(); combo && combo->IsWindow()) {
                platform::WindowSink* sink = combo->GetSink();
                if (sink != nullptr) {
                    // The drop-down notice is sent first, as when a user opens the list. The
                    // handler may end the list, so the combo is looked up again afterwards.
                    sink->OnCommand(combo->GetId(), platform::CBN_DROPDOWN, combo);
                }
                // The lookup must come before IsWindow: it compares addresses only, while IsWindow
                // would call into an object that may be deleted.
                if (Find(platform_.Combos(), combo) != nullptr && combo->IsWindow()) {
                    combo->ShowDropDown(true);
                    // The remainder keeps the index within the list: with three choices, a value
                    // of 7 picks index 1. An empty list gets -1, which also avoids dividing by
                    // zero.
                    combo->Pick(combo->GetCount() > 0 ? step.a % combo->GetCount() : -1);
                }
            }
            break;
        case Action::ListCancel:
            // The list is closed before the cancel notice goes out, and the sink is fetched only
            // after closing.
            if (fake::FakeComboControl* combo = platform_.LastCombo(); combo && combo->IsWindow()) {
                combo->ShowDropDown(false);
                if (platform::WindowSink* sink = combo->GetSink()) {
                    sink->OnCommand(combo->GetId(), platform::CBN_SELENDCANCEL, combo);
                }
            }
            break;
        case Action::FocusAway:
            if (platform::Window* other = FocusTarget()) {
                other->SetFocus();
            }
            break;
        case Action::CaptureLost:
            // Only a capture held by the grid's window can be lost. It is cleared before the grid
            // is told, so the handler already sees it gone. buttonDown_ stays set, so a Release
            // can still follow.
            if (platform_.capture == &window) {
                platform_.capture = nullptr;
                grid_->OnCaptureChanged(nullptr);
            }
            break;
        case Action::Paint:
            window.Paint();
            break;
        case Action::Pump:
            PumpAll();
            break;
    }
    // Nothing reads the drawing records; a long run must not pile them up.
    for (fake::FakeWindow* each : platform_.Windows()) {
        each->ClearRecords();
    }
    for (fake::FakeEditControl* edit : platform_.Edits()) {
        edit->Window().ClearRecords();
    }
    for (fake::FakeComboControl* combo : platform_.Combos()) {
        combo->Window().ClearRecords();
    }
}

// --- invariants ---------------------------------------------------------------------------

std::string Driver::CheckInvariants() {
    // Returns the first broken rule as text, or an empty string if all hold. The counts are
    // checked first because the later checks, which walk the cells by those counts, build on them.
    const grid::CGridCtrl& grid = *grid_;
    std::ostringstream out;
    const int32_t rows = grid.GetRowCount();
    const int32_t columns = grid.GetColumnCount();
    if (grid.GetFixedRowCount() < 0 || grid.GetFixedRowCount() > rows ||
        grid.GetFixedColumnCount() < 0 || grid.GetFixedColumnCount() > columns) {
        out << "fixed counts " << grid.GetFixedRowCount() << "x" << grid.GetFixedColumnCount()
            << " outside the grid's " << rows << "x" << columns;
        return out.str();
    }
    // Probes both sides of the end of the stored sizes. With 30 rows, index 30 must give -1 and
    // index 29 a height of zero or more; an empty grid has only the first half to meet.
    if (grid.GetRowHeight(rows) != -1 || grid.GetColumnWidth(columns) != -1 ||
        (rows > 0 && grid.GetRowHeight(rows - 1) < 0) ||
        (columns > 0 && grid.GetColumnWidth(columns - 1) < 0)) {
        out << "sizes stored for other counts than " << rows << "x" << columns;
        return out.str();
    }
    const grid::CCellID focus = grid.GetFocusedCell();
    // The pair (-1, -1) stands for no focus cell and is the only position allowed outside the
    // grid.
    if (!(focus == grid::CCellID(-1, -1)) && !grid.IsValid(focus)) {
        out << "focus cell (" << focus.row << "," << focus.col << ") outside the " << rows << "x"
            << columns << " grid";
        return out.str();
    }
    // Covers one direction, that the focus cell has the bit; CheckCells covers the other, that no
    // other cell has it.
    if (grid.IsValid(focus) &&
        (grid.GetItemState(focus.row, focus.col) & grid::StateFocused) == 0) {
        out << "focus cell (" << focus.row << "," << focus.col << ") without its focus bit";
        return out.str();
    }
    // The blocks are checked on their own because the walk over the cells cannot notice a block
    // that reaches beyond the grid.
    for (const grid::CellRange& block : grid.GetSelectedCellMap().Blocks()) {
        if (!grid.IsValid(block)) {
            out << "selected block (" << block.minRow << "," << block.minCol << ")-("
                << block.maxRow << "," << block.maxCol << ") outside the grid";
            return out.str();
        }
    }
    if (std::string cells = CheckCells(); !cells.empty()) {
        return cells;
    }
    if (std::string scrolling = CheckScrolling(); !scrolling.empty()) {
        return scrolling;
    }
    return CheckEditors();
}

// Compares three views of each cell: the state stored in it, the state the grid reports for it,
// and the grid's counts, focus and selection from which that state should follow.
std::string Driver::CheckCells() {
    const grid::CGridCtrl& grid = *grid_;
    const grid::CCellID focus = grid.GetFocusedCell();
    const grid::CellSelection& selected = grid.GetSelectedCellMap();
    int64_t selectedBits = 0;
    std::ostringstream out;
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            const grid::CGridCellBase* cell = grid.GetCell(row, column);
            if (cell == nullptr) {
                out << "no cell at (" << row << "," << column << ")";
                return out.str();
            }
            // The grid keeps the selection; a cell never stores its bit.
            if ((cell->GetState() & grid::StateSelected) != 0) {
                out << "cell (" << row << "," << column << ") stores a selected bit";
                return out.str();
            }
            const uint32_t state = grid.GetItemState(row, column);
            if (((state & grid::StateSelected) != 0) != selected.Contains(row, column)) {
                out << "cell (" << row << "," << column << ") selected bit "
                    << ((state & grid::StateSelected) != 0) << " but in the selection "
                    << selected.Contains(row, column);
                return out.str();
            }
            // Counted in 64 bits and compared with the selection's size after the loop. This
            // catches cells counted twice: two 2x2 blocks that share one cell show 7 selected
            // bits, so a size of 8 would be reported.
            selectedBits += (state & grid::StateSelected) != 0 ? 1 : 0;
            if ((state & grid::StateFocused) != 0 && !(focus == grid::CCellID(row, column))) {
                out << "cell (" << row << "," << column << ") has the focus bit, focus is ("
                    << focus.row << "," << focus.col << ")";
                return out.str();
            }
            const bool fixedRow = row < grid.GetFixedRowCount();
            const bool fixedColumn = column < grid.GetFixedColumnCount();
            // The general fixed bit must be set exactly when either of the special ones is. With
            // one fixed row and column, cell (0,0) has all three bits, (0,5) the row bit and the
            // general one, and (3,4) none.
            if (((state & grid::StateFixedRow) != 0) != fixedRow ||
                ((state & grid::StateFixedColumn) != 0) != fixedColumn ||
                ((state & grid::StateFixed) != 0) != (fixedRow || fixedColumn)) {
                out << "cell (" << row << "," << column << ") fixed bits 0x" << std::hex
                    << (state & (grid::StateFixed | grid::StateFixedRow | grid::StateFixedColumn))
                    << std::dec << " with " << grid.GetFixedRowCount() << "x"
                    << grid.GetFixedColumnCount() << " fixed";
                return out.str();
            }
            if (platform::Window* editor = cell->GetEditorWindow()) {
                // The editor's address is looked up among the live controls, so a stale pointer is
                // found without being followed.
                if (Find(platform_.Edits(), editor) == nullptr &&
                    Find(platform_.Combos(), editor) == nullptr) {
                    out << "cell (" << row << "," << column << ") points at a destroyed editor";
                    return out.str();
                }
            }
        }
    }
    // One past the last row or column must give no cell. In a grid without rows this covers (0,0)
    // as well.
    if (grid.GetCell(grid.GetRowCount(), 0) != nullptr ||
        grid.GetCell(0, grid.GetColumnCount()) != nullptr) {
        return "a cell outside the counts";
    }
    if (selectedBits != selected.Size()) {
        out << selectedBits << " cells show the selected bit but the selection counts "
            << selected.Size();
        return out.str();
    }
    return {};
}

// Holds the grid's scroll state against the window's bars: the position must lie in range, and
// both sides must agree on the maximum and on whether the bar is shown.
std::string Driver::CheckScrolling() {
    const grid::CGridCtrl& grid = *grid_;
    fake::FakeWindow& window = GridWindow();
    std::ostringstream out;
    const struct {
        ScrollBarKind bar;
        int32_t maximum;
        uint32_t shownBit;
        const char* name;
    } bars[] = {
        {ScrollBarKind::Vertical, grid.Layout().ScrollMaximum(grid::Dimension::Rows),
         grid::kVerticalBarShown, "vertical"},
        {ScrollBarKind::Horizontal, grid.Layout().ScrollMaximum(grid::Dimension::Columns),
         grid::kHorizontalBarShown, "horizontal"},
    };
    for (const auto& bar : bars) {
        const int32_t position = grid.GetScrollPosition(bar.bar);
        // A maximum of 0 leaves 0 as the only valid position, which also catches a position left
        // behind when the content shrinks.
        if (bar.maximum < 0 || position < 0 || position > bar.maximum) {
            out << bar.name << " position " << position << " outside 0.." << bar.maximum;
            return out.str();
        }
        if (window.ScrollBar(bar.bar).maximum != bar.maximum) {
            out << bar.name << " bar maximum " << window.ScrollBar(bar.bar).maximum
                << " but the grid's " << bar.maximum;
            return out.str();
        }
        if (window.ScrollBar(bar.bar).shown !=
            ((grid.Layout().BarsVisible() & bar.shownBit) != 0)) {
            out << bar.name << " bar shown " << window.ScrollBar(bar.bar).shown
                << " but the grid thinks otherwise";
            return out.str();
        }
    }
    return {};
}

std::string Driver::CheckEditors() {
    const grid::CGridCtrl& grid = *grid_;
    std::ostringstream out;
    // A list's window goes after the event that ended it, so two may meet until the queue runs.
    if (GridWindow().PostedCount() == 0 && platform_.DeferredDeleteCount() == 0) {
        const std::size_t open = platform_.Edits().size() + platform_.Combos().size();
        // The count runs over edits and combos together, so one of each is also too many.
        if (open > 1) {
            out << open << " editors open at once";
            return out.str();
        }
    }
    // While the button is down a drag may use the timer and hold the capture, so both rules apply
    // only once it is up. The grid must therefore stop the timer and drop the capture within the
    // step that releases the button, not in a later posted call.
    if (!buttonDown_ && GridWindow().Timers().count(grid::kAutoScrollTimerId) != 0) {
        return "the auto-scroll timer runs with no button down";
    }
    if (!buttonDown_ && platform_.capture == grid.GetGridWindow()) {
        return "the grid holds the mouse with no button down";
    }
    return {};
}

// --- random steps ---------------------------------------------------------------------------

Point Driver::RandomPoint(std::mt19937& random) {
    // Two points in ten aim at a column border and two at a row border, since evenly spread points
    // would seldom hit the few pixels where sizing starts. The other six fall anywhere in the
    // client area or up to 30 pixels outside it.
    const int choice = Below(random, 10);
    if (choice < 2) {
        return BorderPoint(random, true);
    }
    if (choice < 4) {
        return BorderPoint(random, false);
    }
    const Rect client = GridWindow().GetClientRect();
    return {Between(random, -kOutsideMargin, client.right + kOutsideMargin),
            Between(random, -kOutsideMargin, client.bottom + kOutsideMargin)};
}

// A point near a heading border, where sizing starts.
Point Driver::BorderPoint(std::mt19937& random, bool columns) {
    grid::CGridCtrl& grid = *grid_;
    const int32_t count = columns ? grid.GetColumnCount() : grid.GetRowCount();
    const int32_t index = Below(random, count);
    Rect rect;
    // Below gives index 0 even for an empty grid, so the count is tested before a rectangle is
    // asked for. Without a rectangle the edge is taken as 0.
    const bool placed = count > 0 && (columns ? grid.GetCellRect(0, index, rect)
                                              : grid.GetCellRect(index, 0, rect));
    const int32_t edge = placed ? (columns ? rect.right : rect.bottom) : 0;
    // A pointer stays near the window: a border out of reach gives an ordinary point.
    const Rect client = GridWindow().GetClientRect();
    // With a client width of 640 the limit is 670: a border at 660 is still used, one at 700 is
    // not. Leaving here also keeps the addition below from overflowing when sizes near the int32_t
    // limit put the edge far out.
    if (edge > (columns ? client.right : client.bottom) + kOutsideMargin) {
        return {Between(random, 0, client.right), Between(random, 0, client.bottom)};
    }
    // Spreads the point over both sides of the border: an edge at 80 gives 76 to 84.
    const int32_t along = edge + Between(random, -kBorderReach, kBorderReach);
    // The heading itself may have been given a giant size, so the position across it is capped to
    // stay within 0 to 1399. A heading of no size counts as 1 and gives 0.
    const int32_t heading =
        std::max(1, columns ? grid.GetHeadingRowsHeight() : grid.GetHeadingColumnsWidth());
    const int32_t across = Below(random, std::min(heading, kMaxWindowSide));
    return columns ? Point{along, across} : Point{across, along};
}

// Chooses by a roll of 0 to 99 against rising limits, so each branch's share is the gap to the
// limit before it: 30 for keys, 25 for the mouse, 15 for pumping and 30 for the rest. A new branch
// must move the limits after it. The grid is only read here; nothing changes until Apply runs.
Step Driver::RandomStep(std::mt19937& random) {
    const grid::CGridCtrl& grid = *grid_;
    // An empty grid counts as one row or column here, so steps still aim at index 0 and test calls
    // on cells that do not exist.
    const int32_t rows = std::max(grid.GetRowCount(), 1);
    const int32_t columns = std::max(grid.GetColumnCount(), 1);
    static constexpr std::array<uint32_t, 22> kKeys = {platform::VK_LEFT,   platform::VK_RIGHT,
                                                       platform::VK_UP,     platform::VK_DOWN,
                                                       platform::VK_PRIOR,  platform::VK_NEXT,
                                                       platform::VK_HOME,   platform::VK_END,
                                                       platform::VK_TAB,    platform::VK_RETURN,
                                                       platform::VK_ESCAPE, platform::VK_F2,
                                                       platform::VK_DELETE, platform::VK_BACK,
                                                       platform::VK_SPACE,  platform::VK_A,
                                                       platform::VK_C,      platform::VK_V,
                                                       platform::VK_X,      platform::VK_INSERT,
                                                       platform::VK_ADD,    'M'};
    const int roll = Below(random, 100);
    if (roll < 30) {
        const uint32_t key = Pick(random, kKeys);
        int32_t modifiers = 0;
        // Seven keys in ten come without modifiers; Shift, Control and both together get one in
        // ten each.
        const int modifierRoll = Below(random, 10);
        if (modifierRoll == 0) {
            modifiers = kShift;
        } else if (modifierRoll == 1) {
            modifiers = kControl;
        } else if (modifierRoll == 2) {
            modifiers = kShift | kControl;
        }
        uint32_t character = 0;
        const bool letter = key >= 'A' && key <= 'Z';
        // For these keys the character has the same code as the key.
        if (key == platform::VK_TAB || key == platform::VK_RETURN || key == platform::VK_ESCAPE ||
            key == platform::VK_BACK || key == platform::VK_SPACE) {
            character = key;
        } else if (letter) {
            // Control wins over Shift. For 'M' (0x4D) this gives 0x0D with Control, the same
            // character as Return, 'M' with Shift alone and 'm' with neither.
            character = (modifiers & kControl) != 0 ? (key & kControlCodeMask)
                        : (modifiers & kShift) != 0 ? key
                                                    : key + ('a' - 'A');
        }
        return {Action::Key, static_cast<int32_t>(key), static_cast<int32_t>(character), modifiers};
    }
    if (roll < 55) {
        const Point p = RandomPoint(random);
        // The held button decides which events make sense: a second press cannot come before a
        // release, nor a release without a press. Six in ten of the steps during a drag are moves
        // and only one is a release, so drags last for several steps.
        if (buttonDown_) {
            const int mouse = Below(random, 10);
            if (mouse < 6) {
                return {Action::Move, p.x, p.y};
            }
            if (mouse < 8) {
                return {Action::Timer, p.x, p.y};
            }
            if (mouse == 8) {
                return {Action::CaptureLost};
            }
            return {Action::Release, p.x, p.y};
        }
        const int mouse = Below(random, 10);
        if (mouse < 4) {
            return {Action::Press, p.x, p.y, Below(random, 8) == 0 ? kControl : 0};
        }
        if (mouse < 7) {
            return {Action::Move, p.x, p.y};
        }
        if (mouse < 9) {
            // An open list makes half of the double clicks arrive as a second click only.
            const bool listOpen = !platform_.Combos().empty();
            return {listOpen && Below(random, 2) == 0 ? Action::SecondClick : Action::DoubleClick,
                    p.x, p.y};
        }
        return {Action::RightClick, p.x, p.y};
    }
    // Posted calls run only in these steps, so they often stay queued while other input arrives,
    // which tests the order of events.
    if (roll < 70) {
        return {Action::Pump};
    }
    if (roll < 74) {
        // The value may exceed the number of choices; Apply wraps it into the list.
        return {Action::ListPick, Below(random, 10)};
    }
    if (roll < 76) {
        return {Action::ListCancel};
    }
    if (roll < 78) {
        return {Action::FocusAway};
    }
    if (roll < 80) {
        return {Action::Paint};
    }
    if (roll < 82) {
        return {Action::Wheel,
                (Below(random, 2) == 0 ? 1 : -1) * kWheelNotch * Between(random, 1, 3)};
    }
    if (roll < 84) {
        // The track position is drawn without regard to the real maximum, so the grid has to bring
        // it into range itself.
        return {Action::Scroll, Below(random, 2),
                Between(random, platform::SB_LINEUP, platform::SB_ENDSCROLL),
                Between(random, 0, 5000)};
    }
    if (roll < 86) {
        // A side of 0 is included, which leaves the grid no room at all.
        return {Action::Resize, Between(random, 0, kMaxWindowSide),
                Between(random, 0, kMaxWindowSide)};
    }
    if (roll < 87) {
        return {Action::Font, Between(random, 1, 40)};
    }
    if (roll < 90) {
        const int kind = Below(random, 4);
        const Action action = kind == 0   ? Action::RowCount
                              : kind == 1 ? Action::ColumnCount
                              : kind == 2 ? Action::FixedRows
                                          : Action::FixedColumns;
        // The bound follows the kind, but not the present totals: three fixed rows may be asked
        // for in a grid of two, and the first rule in CheckInvariants then shows whether the grid
        // coped.
        const int32_t bound = kind == 0 ? kMaxRows : kind == 1 ? kMaxColumns : kMaxFixed;
        return {action, Between(random, 0, bound)};
    }
    if (roll < 92) {
        return {Action::CellType, Below(random, rows), Below(random, columns), Below(random, 3)};
    }
    if (roll < 95) {
        return {Action::ColumnWidth, Below(random, columns), Pick(random, kSizes)};
    }
    if (roll < 98) {
        return {Action::RowHeight, Below(random, rows), Pick(random, kSizes)};
    }
    if (roll < 99) {
        return {Action::Text, Below(random, rows), Below(random, columns),
                Below(random, kMaxTextLength)};
    }
    // Takes the last roll, 99, so that each roll yields a step.
    return {Action::ReadOnly, Below(random, rows), Below(random, columns)};
}

// Starts from a fresh Driver, so the result does not depend on earlier runs. It stops at the first
// step that breaks a rule and returns its zero-based index, the step and the rule; an empty string
// means that all steps passed.
std::string RunSteps(Target target, const std::vector<Step>& steps) {
    Driver driver(target);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        driver.Apply(steps[i]);
        if (std::string broken = driver.CheckInvariants(); !broken.empty()) {
            return "step " + std::to_string(i) + " " + Describe(steps[i]) + ": " + broken;
        }
    }
    return {};
}

}  // namespace randomtest
