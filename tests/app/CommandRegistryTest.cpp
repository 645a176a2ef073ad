/*
 * Checks how a command registry answers queries and runs commands, first from its own entries and
 * then with a handler placed before them. The entries read flags of the fixture whenever they are
 * asked, so a test changes a flag and queries again without registering anew.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/CommandRegistry.h"

namespace {

constexpr uint32_t kPlain = 1;
constexpr uint32_t kMarked = 2;
constexpr uint32_t kUnknown = 3;

// A registry with one plain and one marked command, counting their runs.
struct Registry {
    // The lambdas hold this object's address, so it must stay where it was built. The plain
    // command has no checked function, which is why it is not checkable.
    Registry() {
        registry.Add(kPlain, {[this] { return plainEnabled; }, {}, [this] { ++plainRuns; }});
        registry.Add(kMarked, {[] { return true; }, [this] { return marked; }, [] {}});
    }
    app::CommandRegistry registry;
    bool plainEnabled = true;
    bool marked = false;
    int plainRuns = 0;
};

TEST(CommandRegistry, AnswersForItsEntriesAndLeavesOthersDisabled) {
    Registry r;
    struct Case {
        uint32_t id;
        bool plainEnabled;
        bool marked;
        bool enabled;
        bool checkable;
        bool checked;
    };
    const Case cases[] = {
        {kPlain, true, false, true, false, false},   {kPlain, false, false, false, false, false},
        {kMarked, true, false, true, true, false},   {kMarked, true, true, true, true, true},
        {kUnknown, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        r.plainEnabled = c.plainEnabled;
        r.marked = c.marked;
        const app::CommandState state = r.registry.Query(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
        EXPECT_EQ(state.checkable, c.checkable) << c.id;
        EXPECT_EQ(state.checked, c.checked) << c.id;
    }
    EXPECT_TRUE(r.registry.Run(kPlain));
    EXPECT_FALSE(r.registry.Run(kUnknown));
    EXPECT_EQ(r.plainRuns, 1);
}

TEST(CommandRegistry, TheFirstHandlerTakesTheCommandsItKnows) {
    Registry r;
    std::optional<uint32_t> ranFirst;
    // Knows the plain command only, and holds it disabled.
    r.registry.SetFirstHandler({[](uint32_t id) { return id == kPlain ? 0 : -1; },
                                [&ranFirst](uint32_t id) {
                                    ranFirst = id;
                                    return true;
                                }});
    // The handler's 0 disables the command although plainEnabled is true; its -1 leaves the marked
    // command to the registry's entry.
    EXPECT_FALSE(r.registry.Query(kPlain).enabled);
    EXPECT_TRUE(r.registry.Query(kMarked).checkable);
    // Run goes to the handler even for a command it holds disabled, and the entry's own action
    // stays uncalled.
    EXPECT_TRUE(r.registry.Run(kPlain));
    EXPECT_EQ(ranFirst, kPlain);
    EXPECT_EQ(r.plainRuns, 0);
}

}  // namespace
