#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "grid/CellId.h"

namespace grid {

// What an in-place editor reports once it has stopped taking input.
struct EditEnd {
    CCellID cell;
    std::u16string text;
    // The key that ended the edit; 0 when the editor lost the focus.
    uint32_t key = 0;
};

// The grid's open in-place editor: the cell it edits, and while its end is
// being committed, the key that ended it. The editor itself belongs to its
// window; this only remembers where it is.
class EditSession {
  public:
    // Holds an end's key for as long as its commit runs, then brings back
    // the key of any end whose commit this one interrupted.
    class Committing {
      public:
        Committing(EditSession& session, uint32_t key)
            : session_(session), outer_(std::exchange(session.endKey_, key)) {}
        ~Committing() { session_.endKey_ = outer_; }
        Committing(const Committing&) = delete;
        Committing& operator=(const Committing&) = delete;

      private:
        EditSession& session_;
        std::optional<uint32_t> outer_;
    };

    CCellID OpenCell() const { return open_; }
    void Opened(const CCellID& cell) { open_ = cell; }
    // Forgets the open editor and returns the cell it edits.
    CCellID Forget() { return std::exchange(open_, CCellID()); }
    void Ended(const CCellID& cell) {
        if (open_ == cell) {
            open_ = CCellID();
        }
    }
    std::optional<uint32_t> EndKey() const { return endKey_; }

  private:
    CCellID open_;
    std::optional<uint32_t> endKey_;
};

}  // namespace grid
