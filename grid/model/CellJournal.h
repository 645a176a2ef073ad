#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "grid/Dimension.h"
#include "grid/cells/CellText.h"
#include "grid/cells/GridCellBase.h"
#include "grid/model/UndoHistory.h"

namespace grid {

class CellStore;

// What a change asks of the grid when it puts something back: the grid
// repaints, tells readers and keeps its layout in step.
class JournalTarget {
  public:
    // A cell was put back in place.
    virtual void CellPutBack(int32_t row, int32_t column) = 0;
    // Puts a row height or column width back; returns the size it replaced.
    virtual int32_t PutSizeBack(Dimension d, int32_t index, int32_t size) = 0;

  protected:
    JournalTarget() = default;
    JournalTarget(const JournalTarget&) = default;
    JournalTarget& operator=(const JournalTarget&) = default;
    ~JournalTarget() = default;
};

// The texts one step replaced, kept compactly: a cell's place, its text's
// length and modified mark, and one buffer of characters for them all, so a
// large paste costs little more than the texts it replaced.
class TextBatch final : public UndoChange {
  public:
    TextBatch(CellStore& store, JournalTarget& target) : store_(store), target_(target) {}
    // Whether changes of this store may be added to this batch.
    bool Of(const CellStore& store) const { return &store == &store_; }
    void Add(int32_t row, int32_t column, std::u16string_view text, bool modified);
    void Exchange() override;
    size_t Bytes() const override;
    void Compact() override;
    bool ChangesNothing(std::unordered_set<uint64_t>& earlier) const override;

  private:
    static constexpr uint32_t kModifiedFlag = 0x80000000u;
    static constexpr uint32_t kLengthMask = 0x7FFFFFFFu;
    struct Entry {
        int32_t row;
        int32_t column;
        uint32_t lengthAndModified;
    };

    CellStore& store_;
    JournalTarget& target_;
    std::vector<Entry> entries_;
    // The texts back to front in the order the next Exchange walks the
    // entries: it takes each from the back and lays the texts it replaces
    // out in its own order, which is the order the walk after it reads back.
    std::vector<char16_t> texts_;
    // Undo walks the entries last to first, redo first to last, in turn.
    bool forward_ = false;
};

// A whole cell (or an empty place, as null): exchanged with the cell in place.
class CellChange final : public UndoChange {
  public:
    CellChange(CellStore& store, JournalTarget& target, int32_t row, int32_t column,
               std::unique_ptr<CGridCellBase> cell)
        : store_(store), target_(target), row_(row), column_(column), cell_(std::move(cell)) {}
    void Exchange() override;
    size_t Bytes() const override;
    bool ChangesNothing(std::unordered_set<uint64_t>& earlier) const override;

  private:
    CellStore& store_;
    JournalTarget& target_;
    int32_t row_;
    int32_t column_;
    std::unique_ptr<CGridCellBase> cell_;
};

// A row height or column width.
class SizeChange final : public UndoChange {
  public:
    SizeChange(JournalTarget& target, Dimension d, int32_t index, int32_t size)
        : target_(target), d_(d), index_(index), size_(size) {}
    void Exchange() override { size_ = target_.PutSizeBack(d_, index_, size_); }
    size_t Bytes() const override { return sizeof(*this); }

  private:
    JournalTarget& target_;
    Dimension d_;
    int32_t index_;
    int32_t size_;
};

}  // namespace grid
