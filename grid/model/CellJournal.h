#pragma once

#include <cstdint>
#include <memory>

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

// A text change: only the replaced text and modified mark are kept, so a
// large paste costs what it replaced.
class TextChange final : public UndoChange {
  public:
    TextChange(CellStore& store, JournalTarget& target, int32_t row, int32_t column,
               std::u16string_view text, bool modified)
        : store_(store),
          target_(target),
          row_(row),
          column_(column),
          text_(text),
          modified_(modified) {}
    void Exchange() override;
    size_t Bytes() const override;

  private:
    CellStore& store_;
    JournalTarget& target_;
    int32_t row_;
    int32_t column_;
    CellText text_;
    bool modified_;
};

// A whole cell (or an empty place, as null): exchanged with the cell in place.
class CellChange final : public UndoChange {
  public:
    CellChange(CellStore& store, JournalTarget& target, int32_t row, int32_t column,
               std::unique_ptr<CGridCellBase> cell)
        : store_(store), target_(target), row_(row), column_(column), cell_(std::move(cell)) {}
    void Exchange() override;
    size_t Bytes() const override;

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
