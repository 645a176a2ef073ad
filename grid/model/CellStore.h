#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/Dimension.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellBase.h"
#include "grid/cells/GridDefaultCell.h"
#include "grid/model/CellJournal.h"
#include "grid/model/EmptySlots.h"
#include "grid/model/UndoHistory.h"
#include "platform/Platform.h"

namespace grid {

class CGridCtrl;

// Makes the cell of a new place and unmakes the one of a dropped place. The
// grid plays this part, since a host may override its CreateCell and DestroyCell.
class CellMaker {
  public:
    virtual std::unique_ptr<CGridCellBase> CreateCell(int32_t row, int32_t column) = 0;
    virtual void DestroyCell(int32_t row, int32_t column) = 0;

  protected:
    CellMaker() = default;
    CellMaker(const CellMaker&) = default;
    CellMaker& operator=(const CellMaker&) = default;
    ~CellMaker() = default;
};

// The cells of a grid, its row and column counts, fixed counts, the four
// default cells and the kind new cells are made of. Every change the grid
// makes to a cell's text or kind, or to the shape of the table, passes
// through the members under "changes", so a change journal listens there.
class CellStore {
  public:
    // New cells and the default cells are told they belong to `grid`.
    explicit CellStore(CGridCtrl& grid);
    ~CellStore();
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    int32_t RowCount() const { return rowCount_; }
    int32_t ColumnCount() const { return columnCount_; }
    int32_t FixedRowCount() const { return fixedRowCount_; }
    int32_t FixedColumnCount() const { return fixedColumnCount_; }
    int32_t Count(Dimension d) const { return d == Dimension::Rows ? rowCount_ : columnCount_; }
    int32_t FixedCount(Dimension d) const {
        return d == Dimension::Rows ? fixedRowCount_ : fixedColumnCount_;
    }
    bool IsValid(int32_t row, int32_t column) const {
        return row >= 0 && row < rowCount_ && column >= 0 && column < columnCount_;
    }
    CGridCellBase* Cell(int32_t row, int32_t column) const {
        return IsValid(row, column)
                   ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].get()
                   : nullptr;
    }
    // Asks the processor to fetch what a later Cell(row, column) will read,
    // for walks down a column, where each row is its own allocation. The place
    // first, some rows ahead; the cell, once its place has arrived. Out of
    // range is ignored.
    void PrefetchPlace(int32_t row, int32_t column) const {
        if (IsValid(row, column)) {
            __builtin_prefetch(cells_[static_cast<std::size_t>(row)].data() + column);
        }
    }
    void PrefetchCell(int32_t row, int32_t column) const {
        if (const CGridCellBase* cell = Cell(row, column)) {
            // A cell is not aligned to a cache line: fetch the first and last
            // bytes of one of the plain kind, most cells' kind.
            const auto* bytes = reinterpret_cast<const char*>(cell);
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + sizeof(CGridCell) - 1);
        }
    }
    // Which fixed-state bits a position should carry.
    uint32_t FixedBitsFor(int32_t row, int32_t column) const;
    // The places that hold no cell.
    const EmptySlots& Holes() const { return emptySlots_; }
    // Every cell so far was of the grid's own kinds, so a worker may free them.
    bool PlainCellsOnly() const { return plainCellsOnly_; }

    // --- default cells ---------------------------------------------------------
    CGridDefaultCell* DefaultCell(bool fixedRow, bool fixedColumn) const;
    void ColourDefaultCells(platform::COLORREF text, platform::COLORREF window,
                            platform::COLORREF face);
    // Follows a system colour change in the default cells that used the old colours.
    void RecolourDefaultCells(platform::COLORREF oldText, platform::COLORREF text,
                              platform::COLORREF oldWindow, platform::COLORREF window);
    void SetDefaultFont(const platform::LOGFONT& font);
    // Sizes given to rows and columns as they are added.
    int32_t NewRowHeight() const { return defaultCell_->GetHeight(); }
    int32_t NewColumnWidth() const { return defaultFixedColumnCell_->GetWidth(); }
    int32_t NewSize(Dimension d) const {
        return d == Dimension::Rows ? NewRowHeight() : NewColumnWidth();
    }

    // --- kinds of cell ---------------------------------------------------------
    const platform::CRuntimeClass* CellClass() const { return cellClass_; }
    bool SetCellClass(const platform::CRuntimeClass* cellClass);
    // A cell of the store's kind for a position, set up as the grid makes them.
    std::unique_ptr<CGridCellBase> NewCell(int32_t row, int32_t column) const;
    // A bare cell of a kind; null for a kind that is no cell.
    static std::unique_ptr<CGridCellBase> MakeCell(const platform::CRuntimeClass* cellClass);

    // --- the journal -----------------------------------------------------------
    // While `history` records, every change below is recorded into it before
    // it is made; changes put back tell `target`. Neither is owned; null detaches.
    void SetJournal(UndoHistory* history, JournalTarget* target);
    UndoHistory* History() const { return history_; }
    // Whether a change now would be recorded: one test when nothing is attached.
    bool Journaling() const { return history_ != nullptr && history_->IsRecording(); }
    // Records the whole cell as it is, before a change made on it directly.
    void JournalCell(int32_t row, int32_t column);
    // Records a row height or column width before it changes.
    void JournalSize(Dimension d, int32_t index, int32_t size);

    // --- changes ---------------------------------------------------------------
    // Sets a cell's text; with `markModified` it takes the modified mark too.
    bool SetText(int32_t row, int32_t column, std::u16string_view text, bool markModified);
    // Exchanges the cell at a valid position with `cell`; true when the place is empty after.
    bool Exchange(int32_t row, int32_t column, std::unique_ptr<CGridCellBase>& cell);
    // Deletes the cell at a position, leaving an empty place; false when none was there.
    bool Destroy(int32_t row, int32_t column);
    // Rows and columns are added with cells from the maker; on running out of
    // memory rows keep what was reached and columns go back, and false is returned.
    bool GrowRows(int32_t count, CellMaker& maker);
    bool GrowColumns(int32_t count, CellMaker& maker);
    // Dropped places are handed to the maker one by one, then cut off.
    void TrimRows(int32_t count, CellMaker& maker);
    void TrimColumns(int32_t count, CellMaker& maker);
    bool Grow(Dimension d, int32_t count, CellMaker& maker) {
        return d == Dimension::Rows ? GrowRows(count, maker) : GrowColumns(count, maker);
    }
    void Trim(Dimension d, int32_t count, CellMaker& maker) {
        d == Dimension::Rows ? TrimRows(count, maker) : TrimColumns(count, maker);
    }
    void SetFixedCount(Dimension d, int32_t count) {
        (d == Dimension::Rows ? fixedRowCount_ : fixedColumnCount_) = count;
    }
    // Hands every cell to the maker and leaves an empty table.
    void RemoveAll(CellMaker& maker);
    // Whole rows, right of `firstColumn`: the cell objects move with all they
    // hold; the focus mark stays with its place. Not journaled here: the
    // row changes record themselves (RowJournal.h).
    // Rotates rows [first, last) so that `middle` comes first.
    void RotateRowCells(int32_t first, int32_t middle, int32_t last, int32_t firstColumn);
    // Exchanges a row's cells from `firstColumn` on with `cells`, one per column.
    void ExchangeRowCells(int32_t row, int32_t firstColumn,
                          std::vector<std::unique_ptr<CGridCellBase>>& cells);
    // Frees every cell at once when no one will look at one again, on a
    // worker when there are many plain ones and `mayUseWorker`.
    void ReleaseAll(bool mayUseWorker);

  private:
    using CellRow = std::vector<std::unique_ptr<CGridCellBase>>;
    // Remembers a cell of a kind that may do more than free memory when deleted.
    void NoteCellKind(const CGridCellBase* cell);
    // Hands the cells of [firstRow, rowCount) x [firstColumn, columnCount) to the maker.
    void DestroyFrom(int32_t firstRow, int32_t firstColumn, CellMaker& maker);
    // Takes the focus mark off whichever cell of the rows carries it, and
    // puts it back on the cell at that place once the cells have moved.
    std::optional<std::pair<int32_t, int32_t>> TakeFocusMark(int32_t first, int32_t last,
                                                             int32_t firstColumn);
    void PutFocusMark(const std::optional<std::pair<int32_t, int32_t>>& place);

    CGridCtrl& grid_;
    int32_t rowCount_ = 0;
    int32_t fixedRowCount_ = 0;
    int32_t columnCount_ = 0;
    int32_t fixedColumnCount_ = 0;
    const platform::CRuntimeClass* cellClass_;
    // The four templates: ordinary, fixed column, fixed row, corner.
    std::unique_ptr<CGridDefaultCell> defaultCell_;
    std::unique_ptr<CGridDefaultCell> defaultFixedColumnCell_;
    std::unique_ptr<CGridDefaultCell> defaultFixedRowCell_;
    std::unique_ptr<CGridDefaultCell> defaultCornerCell_;
    std::vector<CellRow> cells_;
    EmptySlots emptySlots_;
    // Set while rows or columns are cut off: their cells leave no empty place behind.
    bool trimmingCells_ = false;
    bool plainCellsOnly_ = true;
    UndoHistory* history_ = nullptr;
    JournalTarget* target_ = nullptr;
};

}  // namespace grid
