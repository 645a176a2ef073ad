/*
 * Keeps the steps that can be undone and redone, and knows which state is the saved one. Changes
 * gather in the open step until the outermost EndStep moves it to the done steps; Undo and Redo
 * then pass steps between the done and undone lists, exchanging their state on the way. The byte
 * total follows every such move, and Trim holds it to the limit. States are numbered by position,
 * so the saved one is found again by comparing numbers.
 */
#include "grid/model/UndoHistory.h"

#include <algorithm>
#include <utility>

#include "grid/FlagScope.h"

namespace grid {

void UndoHistory::BeginStep(std::u16string name, std::unique_ptr<UndoPlace> before) {
    // EndStep ignores calls during a replay as well, so the depth stays balanced.
    if (replaying_) {
        return;
    }
    if (depth_++ == 0) {
        open_ = Step{};
        open_.name = std::move(name);
        open_.before = std::move(before);
    }
}

void UndoHistory::Record(std::unique_ptr<UndoChange> change) {
    if (!IsRecording() || change == nullptr) {
        return;
    }
    open_.changes.push_back(std::move(change));
}

UndoChange* UndoHistory::LastRecorded() const {
    return IsRecording() && !open_.changes.empty() ? open_.changes.back().get() : nullptr;
}

void UndoHistory::EndStep(std::unique_ptr<UndoPlace> after) {
    // A depth of 0 also occurs when Clear ran inside an open step; the EndStep calls still to come
    // then do nothing.
    if (replaying_ || depth_ == 0 || --depth_ > 0) {
        return;
    }
    // Undo must never seem to do nothing (an edit the host refused, a rule
    // that laid a row out as it already was).
    std::unordered_set<uint64_t> earlier;
    // The changes are asked in recorded order, as `earlier` builds up from one to the next. An
    // empty list counts as changing nothing.
    const bool changedNothing = std::all_of(open_.changes.begin(), open_.changes.end(),
                                            [&earlier](const std::unique_ptr<UndoChange>& change) {
                                                return change->ChangesNothing(earlier);
                                            });
    if (changedNothing) {
        open_ = Step{};
        return;
    }
    open_.after = std::move(after);
    for (const auto& change : open_.changes) {
        change->Compact();
    }
    open_.bytes = BytesOf(open_);
    // Must run before the new step is added. With 3 steps done and the saved state at 4, a push
    // first would make the position 4, and the new state would pass for the saved one.
    DropRedo();
    bytes_ += open_.bytes;
    done_.push_back(std::exchange(open_, Step{}));
    Trim(Spare::LastDone);
}

std::u16string UndoHistory::UndoName() const {
    return CanUndo() ? done_.back().name : std::u16string();
}

std::u16string UndoHistory::RedoName() const {
    return CanRedo() ? undone_.back().name : std::u16string();
}

bool UndoHistory::Undo() {
    if (!CanUndo()) {
        return false;
    }
    Step step = std::move(done_.back());
    done_.pop_back();
    {
        const FlagScope replaying(replaying_);
        // Backwards, because a later change holds the state that the earlier ones had led to.
        for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
            (*change)->Exchange();
        }
        if (step.before != nullptr) {
            step.before->Restore();
        }
    }
    // The step is in neither list here, but its old size is still part of the total.
    Recount(step);
    undone_.push_back(std::move(step));
    Trim(Spare::LastUndone);
    return true;
}

bool UndoHistory::Redo() {
    if (!CanRedo()) {
        return false;
    }
    Step step = std::move(undone_.back());
    undone_.pop_back();
    {
        const FlagScope replaying(replaying_);
        for (auto& change : step.changes) {
            change->Exchange();
        }
        if (step.after != nullptr) {
            step.after->Restore();
        }
    }
    Recount(step);
    done_.push_back(std::move(step));
    Trim(Spare::LastDone);
    return true;
}

void UndoHistory::MarkSaved() {
    savedPosition_ = Position();
}

bool UndoHistory::IsAtSavedState() const {
    // Positions start at 0 and do not go negative, so kUnreachable matches none of them.
    return savedPosition_ == Position();
}

void UndoHistory::Clear() {
    // The state in place stays the one it was; only the way back is gone.
    const bool atSaved = IsAtSavedState();
    done_.clear();
    undone_.clear();
    open_ = Step{};
    depth_ = 0;
    bytes_ = 0;
    dropped_ = 0;
    savedPosition_ = atSaved ? 0 : kUnreachable;
}

void UndoHistory::SetByteLimit(size_t bytes) {
    byteLimit_ = bytes;
    Trim(Spare::None);
}

// Exchanging may change what a change holds (the text it put back out).
void UndoHistory::Recount(Step& step) {
    bytes_ -= step.bytes;
    step.bytes = BytesOf(step);
    bytes_ += step.bytes;
}

size_t UndoHistory::BytesOf(const Step& step) {
    size_t bytes = sizeof(Step) + step.name.capacity() * sizeof(char16_t);
    for (const auto& change : step.changes) {
        bytes += sizeof(change) + change->Bytes();
    }
    if (step.before != nullptr) {
        bytes += step.before->Bytes();
    }
    if (step.after != nullptr) {
        bytes += step.after->Bytes();
    }
    return bytes;
}

void UndoHistory::DropRedo() {
    if (undone_.empty()) {
        return;
    }
    // A saved state among the steps thrown away can never come back.
    if (savedPosition_ > Position()) {
        savedPosition_ = kUnreachable;
    }
    for (const Step& step : undone_) {
        bytes_ -= step.bytes;
    }
    undone_.clear();
}

void UndoHistory::Trim(Spare spare) {
    const size_t keptUndone = spare == Spare::LastUndone ? 1 : 0;
    const size_t keptDone = spare == Spare::LastDone ? 1 : 0;
    // Redo steps go first: they are the furthest from the state in place.
    while (bytes_ > byteLimit_ && undone_.size() > keptUndone) {
        bytes_ -= undone_.front().bytes;
        undone_.erase(undone_.begin());
    }
    while (bytes_ > byteLimit_ && done_.size() > keptDone) {
        bytes_ -= done_.front().bytes;
        done_.pop_front();
        // Keeps the position unchanged: 0 dropped and 5 done become 1 dropped and 4 done, still 5.
        // A saved state at 0 is then below the dropped count and out of reach.
        ++dropped_;
    }
    if (savedPosition_ != kUnreachable &&
        (savedPosition_ < dropped_ ||
         savedPosition_ > Position() + static_cast<int64_t>(undone_.size()))) {
        savedPosition_ = kUnreachable;
    }
}

}  // namespace grid
