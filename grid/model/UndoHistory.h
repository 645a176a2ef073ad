#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace grid {

// A cell as a place a change may hold the state of.
inline uint64_t UndoPlaceKey(int32_t row, int32_t column) {
    return (uint64_t{static_cast<uint32_t>(row)} << 32) | static_cast<uint32_t>(column);
}

// One recorded change. Applying it exchanges the state it holds with the
// state now in place, so the same call takes it back and brings it again, and
// a step never holds more than what it replaced.
class UndoChange {
  public:
    virtual ~UndoChange() = default;
    virtual void Exchange() = 0;
    // Bytes the change keeps alive, for the history's memory limit.
    virtual size_t Bytes() const = 0;
    // Gives back room kept for growth, once its step is done.
    virtual void Compact() {}
    // Whether taking the change back now would leave everything the user sees
    // as it is; false when the change cannot tell, so that its step is kept.
    // Asked in the order the changes were recorded, at the end of their step:
    // `earlier` holds the places (cells, by UndoPlaceKey) whose state from
    // before the step an earlier change holds; a change adds its own and
    // passes over those, of which it holds only a state the step went through.
    virtual bool ChangesNothing(std::unordered_set<uint64_t>& /*earlier*/) const { return false; }
};

// Where the user was when a step began or ended (selection, focus, scroll);
// brought back after the step is undone or redone.
class UndoPlace {
  public:
    virtual ~UndoPlace() = default;
    virtual void Restore() const = 0;
    virtual size_t Bytes() const = 0;
};

// The steps a user can take back and bring again, oldest first. A step is
// one user action: everything recorded between the outermost BeginStep and
// its EndStep. Memory, not a count of steps, bounds the history: past the
// limit the oldest steps are dropped.
class UndoHistory {
  public:
    static constexpr size_t kDefaultByteLimit = size_t{64} << 20;

    explicit UndoHistory(size_t byteLimit = kDefaultByteLimit) : byteLimit_(byteLimit) {}
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Steps nest: an action made of actions is one step, named by the outermost.
    void BeginStep(std::u16string name, std::unique_ptr<UndoPlace> before);
    // A change outside any step is not recorded, and neither is one made while
    // the history itself is undoing or redoing.
    void Record(std::unique_ptr<UndoChange> change);
    // The change recorded last in the open step, which may take more of the
    // same kind; null when nothing records.
    UndoChange* LastRecorded() const;
    // A step that recorded nothing, or whose changes all ended where they
    // began, is forgotten; any other takes the redo steps away.
    void EndStep(std::unique_ptr<UndoPlace> after);
    bool IsRecording() const { return depth_ > 0 && !replaying_; }
    bool IsReplaying() const { return replaying_; }

    bool CanUndo() const { return !done_.empty() && depth_ == 0; }
    bool CanRedo() const { return !undone_.empty() && depth_ == 0; }
    // Names of the steps Undo and Redo would take; empty when there is none.
    std::u16string UndoName() const;
    std::u16string RedoName() const;
    bool Undo();
    bool Redo();

    // The state now in place is the one in the file.
    void MarkSaved();
    // Whether the state now in place is the one last marked saved; false once
    // that state can no longer be reached (its steps dropped or replaced).
    bool IsAtSavedState() const;
    // Something changed that no step holds: no undo or redo reaches the
    // saved state again, only a new MarkSaved.
    void NoteUnrecordedChange() { savedPosition_ = kUnreachable; }

    void Clear();
    void SetByteLimit(size_t bytes);
    size_t Bytes() const { return bytes_; }
    size_t UndoCount() const { return done_.size(); }
    size_t RedoCount() const { return undone_.size(); }

  private:
    struct Step {
        std::u16string name;
        std::vector<std::unique_ptr<UndoChange>> changes;
        std::unique_ptr<UndoPlace> before;
        std::unique_ptr<UndoPlace> after;
        size_t bytes = 0;
    };
    static size_t BytesOf(const Step& step);
    void Recount(Step& step);
    void DropRedo();
    // Which step past the limit is still kept: the one just taken or just
    // undone, so that the last action can always be taken back, whatever its size.
    enum class Spare { None, LastDone, LastUndone };
    void Trim(Spare spare);
    // Position of the state in place, counted in steps from the first ever taken.
    int64_t Position() const { return dropped_ + static_cast<int64_t>(done_.size()); }

    size_t byteLimit_;
    std::deque<Step> done_;
    std::vector<Step> undone_;
    Step open_;
    int depth_ = 0;
    bool replaying_ = false;
    size_t bytes_ = 0;
    int64_t dropped_ = 0;
    // The saved state's position; kUnreachable once it cannot come back.
    static constexpr int64_t kUnreachable = -1;
    int64_t savedPosition_ = 0;
};

}  // namespace grid
