#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/FontObject.h"
#include "sheet/TabulaDoc.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"

namespace randomtest {

// What a random run drives: the statement sheet as a new document lays it
// out, or a plain grid in a host window.
enum class Target { Sheet, PlainGrid };

// One input of a run. Its fields mean what the action says; a step prints as
// the C++ initializer that makes it again, so a failing run becomes a case.
enum class Action : uint8_t {
    Key,           // a: virtual key, b: typed character or 0, c: kShift | kControl
    Press,         // a, b: point; c: kShift | kControl
    Move,          // a, b: point
    Release,       // a, b: point
    DoubleClick,   // a, b: point (press, release, double click, release)
    SecondClick,   // a, b: point; the double click and its release alone, as when an
                   // open list's popup took the first click
    RightClick,    // a, b: point
    Wheel,         // a: delta
    Timer,         // a, b: pointer position; a tick when the timer runs
    Scroll,        // a: 0 horizontal, 1 vertical; b: scroll code; c: thumb position
    Resize,        // a: width, b: height of the grid's window (the view's for the sheet)
    Font,          // a: font height
    RowCount,      // a: count
    ColumnCount,   // a: count
    FixedRows,     // a: count
    FixedColumns,  // a: count
    CellType,      // a: row, b: column, c: 0 text, 1 check box, 2 list
    ColumnWidth,   // a: column, b: width
    RowHeight,     // a: row, b: height
    Text,          // a: row, b: column, c: text length
    ReadOnly,      // a: row, b: column: toggles the read-only bit
    ListPick,      // a: option index, picked from the open list
    ListCancel,    // the open list closes without a pick
    FocusAway,     // another window takes the keyboard focus
    CaptureLost,   // another window takes the mouse
    Paint,         // the whole grid window paints
    Pump,          // posted calls and deferred window deletes run
};

inline constexpr int32_t kShift = 1;
inline constexpr int32_t kControl = 2;

struct Step {
    Action action;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

std::string Describe(const Step& step);
std::string Describe(const std::vector<Step>& steps);

// A grid on the fake platform that takes steps and says whether the grid
// still keeps its promises.
class Driver {
  public:
    explicit Driver(Target target);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void Apply(const Step& step);
    // The first broken promise, or empty when all hold.
    std::string CheckInvariants();
    // A step chosen from the grid's present state.
    Step RandomStep(std::mt19937& random);

    grid::CGridCtrl& Grid() const { return *grid_; }

  private:
    fake::FakeWindow& GridWindow() const;
    platform::Window* FocusTarget() const;
    void SendKey(uint32_t key, uint32_t character);
    void PumpAll();
    platform::Point RandomPoint(std::mt19937& random);
    platform::Point BorderPoint(std::mt19937& random, bool columns);
    std::string CheckCells();
    std::string CheckEditors();
    std::string CheckScrolling();

    // Declared first: every window and editor goes before the platform does.
    fake::FakePlatform platform_;
    Target target_;
    platform::WindowSink hostSink_;
    std::unique_ptr<platform::Window> host_;
    sheet::CTabulaDoc document_;
    std::unique_ptr<sheet::CTabulaView> view_;
    std::unique_ptr<grid::CGridCtrl> plainGrid_;
    grid::CGridCtrl* grid_ = nullptr;
    platform::FontObject font_;
    bool buttonDown_ = false;
};

// Runs the steps from a fresh driver, checking after each one; returns the
// first failure with the index of its step, or empty.
std::string RunSteps(Target target, const std::vector<Step>& steps);

}  // namespace randomtest
