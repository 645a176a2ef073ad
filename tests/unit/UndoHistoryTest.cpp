#include "grid/model/UndoHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using grid::UndoChange;
using grid::UndoHistory;
using grid::UndoPlace;

// A document of named texts; a change swaps one slot's text with its own.
struct Texts {
    std::vector<std::u16string> slots = std::vector<std::u16string>(4);
    std::vector<std::u16string> places;  // places restored, in order
};

class SlotChange : public UndoChange {
  public:
    SlotChange(Texts& texts, size_t slot, std::u16string other)
        : texts_(texts), slot_(slot), other_(std::move(other)) {}
    void Exchange() override { std::swap(texts_.slots[slot_], other_); }
    size_t Bytes() const override { return other_.size() * sizeof(char16_t); }

    // Whether the slot holds what the change would put back.
    bool HoldsWhatIsInPlace() const { return texts_.slots[slot_] == other_; }

  private:
    Texts& texts_;
    size_t slot_;
    std::u16string other_;
};

// A slot change that can tell when it changes nothing.
class KnowingSlotChange : public SlotChange {
  public:
    using SlotChange::SlotChange;
    bool ChangesNothing(std::unordered_set<uint64_t>& /*earlier*/) const override {
        return HoldsWhatIsInPlace();
    }
};

class NamedPlace : public UndoPlace {
  public:
    NamedPlace(Texts& texts, std::u16string name) : texts_(texts), name_(std::move(name)) {}
    void Restore() const override { texts_.places.push_back(name_); }
    size_t Bytes() const override { return 0; }

  private:
    Texts& texts_;
    std::u16string name_;
};

// Sets a slot the way an action of the program would: the old text goes to the history.
void Set(UndoHistory& history, Texts& texts, size_t slot, const std::u16string& text) {
    history.Record(std::make_unique<SlotChange>(texts, slot, texts.slots[slot]));
    texts.slots[slot] = text;
}

void Act(UndoHistory& history, Texts& texts, const std::u16string& name,
         const std::vector<std::pair<size_t, std::u16string>>& sets) {
    history.BeginStep(name, std::make_unique<NamedPlace>(texts, name + u" before"));
    for (const auto& [slot, text] : sets) {
        Set(history, texts, slot, text);
    }
    history.EndStep(std::make_unique<NamedPlace>(texts, name + u" after"));
}

TEST(UndoHistory, UndoAndRedoWalkTheStepsBackAndForthWithTheirPlaces) {
    UndoHistory history;
    Texts texts;
    Act(history, texts, u"Typing", {{0, u"a"}});
    Act(history, texts, u"Paste", {{0, u"b"}, {1, u"c"}, {0, u"d"}});
    EXPECT_EQ(history.UndoName(), u"Paste");
    EXPECT_EQ(history.RedoName(), u"");

    ASSERT_TRUE(history.Undo());
    // The same slot changed twice in one step comes back to its first text.
    EXPECT_EQ(texts.slots, (std::vector<std::u16string>{u"a", u"", u"", u""}));
    EXPECT_EQ(history.UndoName(), u"Typing");
    EXPECT_EQ(history.RedoName(), u"Paste");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(texts.slots, (std::vector<std::u16string>(4)));
    EXPECT_FALSE(history.Undo());

    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(texts.slots, (std::vector<std::u16string>{u"d", u"c", u"", u""}));
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(texts.places, (std::vector<std::u16string>{u"Paste before", u"Typing before",
                                                         u"Typing after", u"Paste after"}));
}

TEST(UndoHistory, NestedStepsAreOneAndEmptyStepsAreNone) {
    UndoHistory history;
    Texts texts;
    history.BeginStep(u"Pick", nullptr);
    Set(history, texts, 0, u"Math");
    Act(history, texts, u"Row rules", {{1, u"Add"}, {2, u"x"}});
    EXPECT_FALSE(history.CanUndo());  // not while a step is open
    history.EndStep(nullptr);
    Act(history, texts, u"Nothing", {});

    EXPECT_EQ(history.UndoCount(), 1U);
    EXPECT_EQ(history.UndoName(), u"Pick");
    history.Undo();
    EXPECT_EQ(texts.slots, (std::vector<std::u16string>(4)));
}

TEST(UndoHistory, AStepWhoseChangesAllEndWhereTheyBeganIsForgotten) {
    Texts texts;
    UndoHistory history;
    const auto actKnowing = [&](const std::u16string& name,
                                const std::vector<std::pair<size_t, std::u16string>>& sets) {
        history.BeginStep(name, nullptr);
        for (const auto& [slot, text] : sets) {
            history.Record(std::make_unique<KnowingSlotChange>(texts, slot, texts.slots[slot]));
            texts.slots[slot] = text;
        }
        history.EndStep(nullptr);
    };
    actKnowing(u"first", {{0, u"a"}});
    actKnowing(u"second", {{1, u"b"}});
    ASSERT_TRUE(history.Undo());
    // Setting texts to what they are: nothing to undo, and the redo step stays.
    actKnowing(u"same", {{0, u"a"}, {1, u""}});
    EXPECT_EQ(history.UndoName(), u"first");
    EXPECT_EQ(history.RedoName(), u"second");
    // One real change among them keeps the step.
    actKnowing(u"mixed", {{0, u"a"}, {2, u"c"}});
    EXPECT_EQ(history.UndoName(), u"mixed");
    EXPECT_FALSE(history.CanRedo());
    // A change that cannot tell keeps its step too.
    Act(history, texts, u"unknown", {{2, u"c"}});
    EXPECT_EQ(history.UndoName(), u"unknown");
}

TEST(UndoHistory, ChangesOutsideStepsOrWhileReplayingAreNotRecorded) {
    UndoHistory history;
    Texts texts;
    Set(history, texts, 0, u"loose");
    EXPECT_FALSE(history.CanUndo());

    // A change that itself changes the document during undo must not become a step.
    class Echo : public UndoChange {
      public:
        Echo(UndoHistory& history, Texts& texts) : history_(history), texts_(texts) {}
        void Exchange() override { Set(history_, texts_, 3, texts_.slots[3] + u"!"); }
        size_t Bytes() const override { return 0; }

      private:
        UndoHistory& history_;
        Texts& texts_;
    };
    history.BeginStep(u"Echo", nullptr);
    history.Record(std::make_unique<Echo>(history, texts));
    history.EndStep(nullptr);
    history.Undo();
    EXPECT_EQ(history.UndoCount(), 0U);
    EXPECT_EQ(history.RedoCount(), 1U);
}

TEST(UndoHistory, ANewStepTakesTheRedoStepsAway) {
    UndoHistory history;
    Texts texts;
    Act(history, texts, u"One", {{0, u"1"}});
    Act(history, texts, u"Two", {{0, u"2"}});
    history.Undo();
    Act(history, texts, u"Three", {{1, u"3"}});
    EXPECT_FALSE(history.CanRedo());
    history.Undo();
    history.Undo();
    EXPECT_EQ(texts.slots, (std::vector<std::u16string>(4)));
}

TEST(UndoHistory, TheSavedMarkFollowsTheState) {
    struct Case {
        const char* what;
        std::vector<char> moves;  // 'a' act, 'u' undo, 'r' redo, 's' save
        bool atSaved;
    };
    const std::vector<Case> cases = {
        {"fresh", {}, true},
        {"one action", {'a'}, false},
        {"acted and undone", {'a', 'u'}, true},
        {"undone and redone", {'a', 'u', 'r'}, false},
        {"saved after an action", {'a', 's'}, true},
        {"undone past the save", {'a', 's', 'u'}, false},
        {"redone back to the save", {'a', 's', 'u', 'r'}, true},
        {"saved state replaced by a new branch", {'a', 's', 'u', 'a'}, false},
        {"... and undone to the branch point", {'a', 's', 'u', 'a', 'u'}, false},
        {"saved, undone, saved again", {'a', 'a', 's', 'u', 's'}, true},
    };
    for (const Case& c : cases) {
        UndoHistory history;
        Texts texts;
        int count = 0;
        for (char move : c.moves) {
            switch (move) {
                case 'a':
                    Act(history, texts, u"Act", {{0, std::u16string(1, u'a' + count++)}});
                    break;
                case 'u':
                    history.Undo();
                    break;
                case 'r':
                    history.Redo();
                    break;
                case 's':
                    history.MarkSaved();
                    break;
            }
        }
        EXPECT_EQ(history.IsAtSavedState(), c.atSaved) << c.what;
    }
}

TEST(UndoHistory, MemoryNotCountBoundsTheHistoryAndTheOldestGoFirst) {
    const std::u16string big(1000, u'x');
    UndoHistory history(10'000);
    Texts texts;
    texts.slots[0] = big;
    history.MarkSaved();
    for (int step = 0; step < 50; ++step) {
        Act(history, texts, u"Step", {{0, big}});
    }
    EXPECT_LE(history.Bytes(), 10'000U);
    EXPECT_GT(history.UndoCount(), 2U);
    EXPECT_LT(history.UndoCount(), 50U);
    // The saved state's steps are gone: undoing all the way cannot reach it.
    while (history.Undo()) {
    }
    EXPECT_FALSE(history.IsAtSavedState());

    // Many small steps fit where a few large ones do not.
    UndoHistory small(10'000);
    for (int step = 0; step < 50; ++step) {
        Act(small, texts, u"Step", {{1, u"y"}});
    }
    EXPECT_EQ(small.UndoCount(), 50U);

    // Lowering the limit drops steps at once.
    small.SetByteLimit(0);
    EXPECT_EQ(small.UndoCount(), 0U);
    EXPECT_EQ(small.Bytes(), 0U);
}

// One action larger than the whole limit (Delete over a huge sheet) can
// still be taken back and brought again; everything older goes.
TEST(UndoHistory, TheLastStepIsKeptWhateverItsSize) {
    UndoHistory history(1'000);
    Texts texts;
    Act(history, texts, u"Small", {{1, u"s"}});
    texts.slots[0] = std::u16string(10'000, u'x');
    Act(history, texts, u"Huge", {{0, u""}});
    EXPECT_EQ(history.UndoCount(), 1U);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(texts.slots[0], std::u16string(10'000, u'x'));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(texts.slots[0], u"");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(texts.slots[0], std::u16string(10'000, u'x'));
    EXPECT_FALSE(history.CanUndo());
    // The next step leaves it behind as old.
    Act(history, texts, u"Small", {{1, u"t"}});
    EXPECT_EQ(history.RedoCount(), 0U);
    EXPECT_LE(history.Bytes(), 1'000U);
}

TEST(UndoHistory, AStepHoldsOnlyWhatItReplaced) {
    UndoHistory history;
    Texts texts;
    const std::u16string pasted(100'000, u'p');
    Act(history, texts, u"Paste", {{0, pasted}});  // replaced an empty text
    const size_t afterPaste = history.Bytes();
    EXPECT_LT(afterPaste, 1000U);
    history.Undo();  // now the step holds the pasted text, to bring it back
    EXPECT_GE(history.Bytes(), pasted.size() * sizeof(char16_t));
    history.Redo();
    EXPECT_EQ(history.Bytes(), afterPaste);
}

}  // namespace
