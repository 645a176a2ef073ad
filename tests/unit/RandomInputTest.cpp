// Seeded random input over the statement sheet and a plain grid, with the
// grid's promises checked after every step, and the failures such runs found
// kept as short explicit cases.
//
// TABULA_RANDOM_STEPS  steps per target (default a few seconds' worth)
// TABULA_RANDOM_SEED   first seed (default 1); each run of kRunLength steps
//                      takes the next seed
// TABULA_RANDOM_SHRINK 1: run each run in a child process first and, when it
//                      fails or crashes, print the shortest failing sequence
//                      found, ready to paste into a case below

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "tests/unit/RandomInputDriver.h"

namespace {

using randomtest::Action;
using randomtest::Step;
using randomtest::Target;

constexpr int64_t kDefaultSteps = 6000;
constexpr int64_t kRunLength = 400;
constexpr int32_t kHalfRange = 1 << 30;

int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::strtoll(text, nullptr, 10);
}

// Generates and runs one run in a child process, which hands each step over
// before taking it; so a run that crashes still yields its steps. Returns
// whether the run failed.
bool RecordRunInChild(Target target, uint32_t seed, int64_t length, std::vector<Step>& steps) {
    int channel[2];
    if (pipe(channel) != 0) {
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (std::freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(2);
        }
        std::mt19937 random(seed);
        randomtest::Driver driver(target);
        for (int64_t i = 0; i < length; ++i) {
            const Step step = driver.RandomStep(random);
            if (write(channel[1], &step, sizeof step) != static_cast<ssize_t>(sizeof step)) {
                _exit(2);
            }
            driver.Apply(step);
            if (!driver.CheckInvariants().empty()) {
                _exit(1);
            }
        }
        _exit(0);
    }
    close(channel[1]);
    Step step{};
    while (read(channel[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) {
        steps.push_back(step);
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Whether the steps break a promise or crash, judged in a child process so a
// sanitizer's abort does not end the search.
bool FailsInChild(Target target, const std::vector<Step>& steps) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The sanitizers' reports of each try would bury the result.
        if (std::freopen("/dev/null", "w", stderr) == nullptr ||
            std::freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(2);
        }
        _exit(randomtest::RunSteps(target, steps).empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Drops chunks of steps, halving the chunk, while the rest still fails.
std::vector<Step> Shrink(Target target, std::vector<Step> steps) {
    for (std::size_t chunk = steps.size() / 2; chunk > 0; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= steps.size();) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(start),
                          shorter.begin() + static_cast<std::ptrdiff_t>(start + chunk));
            if (FailsInChild(target, shorter)) {
                steps = std::move(shorter);
            } else {
                start += chunk;
            }
        }
    }
    return steps;
}

void RandomRuns(Target target) {
    const int64_t total = EnvNumber("TABULA_RANDOM_STEPS", kDefaultSteps);
    const auto firstSeed = static_cast<uint32_t>(EnvNumber("TABULA_RANDOM_SEED", 1));
    const bool shrink = EnvNumber("TABULA_RANDOM_SHRINK", 0) != 0;
    for (int64_t done = 0, run = 0; done < total; done += kRunLength, ++run) {
        const uint32_t seed = firstSeed + static_cast<uint32_t>(run);
        if (shrink) {
            std::vector<Step> steps;
            if (RecordRunInChild(target, seed, std::min(kRunLength, total - done), steps)) {
                const std::vector<Step> shortest = Shrink(target, steps);
                // Shown before it is run here: a crash then follows its own sequence.
                std::printf("seed %u fails; shortest sequence found:\n%s", seed,
                            randomtest::Describe(shortest).c_str());
                std::fflush(stdout);
                ADD_FAILURE() << "seed " << seed
                              << " fails: " << randomtest::RunSteps(target, shortest);
                return;
            }
            continue;
        }
        std::mt19937 random(seed);
        randomtest::Driver driver(target);
        std::vector<Step> steps;
        for (int64_t i = 0; i < kRunLength && done + i < total; ++i) {
            steps.push_back(driver.RandomStep(random));
            driver.Apply(steps.back());
            if (std::string broken = driver.CheckInvariants(); !broken.empty()) {
                ADD_FAILURE() << "seed " << seed << ", step " << i << " "
                              << randomtest::Describe(steps.back()) << ": " << broken
                              << "\nRun again with TABULA_RANDOM_SEED=" << seed
                              << " TABULA_RANDOM_STEPS=" << kRunLength
                              << " TABULA_RANDOM_SHRINK=1 for the shortest sequence.";
                return;
            }
        }
    }
}

TEST(RandomInput, TheSheetKeepsItsPromises) {
    RandomRuns(Target::Sheet);
}

TEST(RandomInput, APlainGridKeepsItsPromises) {
    RandomRuns(Target::PlainGrid);
}

// --- what random runs found -------------------------------------------------------------------

struct FoundCase {
    const char* name;
    Target target;
    std::vector<Step> steps;
};

// Every row fixed, then a right click on a heading: the focus was raised to
// the row after the last and stayed there, outside the grid, and became a
// focus without its mark once rows were added.
const FoundCase kRightClickWithEveryRowFixed = {
    "RightClickWithEveryRowFixed",
    Target::PlainGrid,
    {
        {Action::FixedRows, 30},
        {Action::RightClick, 150, 33},
        {Action::RowCount, 40},
    },
};

// A dragged thumb left the position inside a row half the int32 range high;
// Ctrl+End then scrolled the last row into view a line at a time, and each
// line down added only the next row's height: tens of millions of steps, a
// hang. A line down now always reaches the start of the next row.
const FoundCase kLineDownInsideAHugeRow = {
    "LineDownInsideAHugeRow",
    Target::PlainGrid,
    {
        {Action::Press, 150, 335},
        {Action::Release, 150, 335},
        {Action::RowHeight, 2, kHalfRange},
        {Action::Scroll, 1, platform::SB_THUMBTRACK, 3000},
        {Action::Key, platform::VK_END, 0, randomtest::kControl},
    },
};

// Only the heading column left and a window narrower than it plus the
// vertical bar: the horizontal bar was shown with a maximum of -1, with
// nothing to scroll.
const FoundCase kNoColumnsToScrollInANarrowWindow = {
    "NoColumnsToScrollInANarrowWindow",
    Target::Sheet,
    {
        {Action::ColumnCount, 1},
        {Action::Resize, 56, 1038},
    },
};

// A Category list opened over a row half the int32 range high: the room
// below it for the dropped list overflowed (UndefinedBehaviorSanitizer).
const FoundCase kListOverAHugeRow = {
    "ListOverAHugeRow",
    Target::Sheet,
    {
        {Action::ColumnWidth, 3, 40000},
        {Action::RowHeight, 11, kHalfRange - 1},
        {Action::DoubleClick, 305, 664},
    },
};

// A Category cell's list is open; a double click whose first click the list's
// popup took lands in the Type cell beside it. Opening the text editor takes
// the focus from the list, whose end runs the row rules, which replace the
// very cell being opened: its edit state is written into a freed cell
// (heap-use-after-free under AddressSanitizer) before the editor learnt to end
// the other editor first and look the cell up afterwards.
const FoundCase kEditorOpensOverTheCellTheListsEndReplaced = {
    "EditorOpensOverTheCellTheListsEndReplaced",
    Target::Sheet,
    {
        {Action::Press, 200, 30},
        {Action::Release, 200, 30},
        {Action::Press, 255, 30},
        {Action::Release, 255, 30},
        {Action::SecondClick, 300, 30},
        {Action::Pump},
    },
};

// The same fault as the random run found it, reaching the list by the keyboard.
const FoundCase kEditorOpensOverTheCellTheListsEndReplacedByKeys = {
    "EditorOpensOverTheCellTheListsEndReplacedByKeys",
    Target::Sheet,
    {
        {Action::Press, 160, 10},
        {Action::CaptureLost},
        {Action::Resize, 1330, 84},
        {Action::ColumnWidth, 2, 40000},
        {Action::RightClick, 282, 29},
        {Action::Key, platform::VK_RIGHT},
        {Action::Key, platform::VK_SPACE, platform::VK_SPACE},
        {Action::SecondClick, 549, 30},
    },
};

// The same fault reached through a parameter cell; without the sanitizer it
// shows as a cell left pointing at a destroyed editor.
const FoundCase kEditorOpensOverAParameterCellTheListsEndReplaced = {
    "EditorOpensOverAParameterCellTheListsEndReplaced",
    Target::Sheet,
    {
        {Action::RowHeight, 13, 40000},
        {Action::DoubleClick, 241, 335},
        {Action::SecondClick, 522, 296},
        {Action::Key, platform::VK_DOWN, 0, randomtest::kShift | randomtest::kControl},
    },
};

const std::vector<FoundCase>& FoundCases() {
    static const std::vector<FoundCase> cases = {
        kListOverAHugeRow,
        kRightClickWithEveryRowFixed,
        kLineDownInsideAHugeRow,
        kNoColumnsToScrollInANarrowWindow,
        kEditorOpensOverTheCellTheListsEndReplaced,
        kEditorOpensOverTheCellTheListsEndReplacedByKeys,
        kEditorOpensOverAParameterCellTheListsEndReplaced,
    };
    return cases;
}

TEST(RandomInput, FoundSequencesKeepThePromises) {
    for (const FoundCase& c : FoundCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(randomtest::RunSteps(c.target, c.steps), "");
    }
}

}  // namespace
