/*
 * Owns the grid's cells as rows of pointers, null standing for an empty place, and keeps the
 * counts and the record of empty places in step with them. Growing and trimming go through a
 * CellMaker, which creates and destroys the cells, while this code sizes the rows. Text edits and
 * whole-cell exchanges first hand the old content to the undo history when journaling is on;
 * moving row cells and changing the counts record nothing here. The store also tracks whether it
 * has met only built-in kinds of cell, which decides if a big grid may be freed on another thread.
 */
#include "grid/model/CellStore.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <typeinfo>
#include <utility>

#include "grid/FlagScope.h"
#include "grid/cells/CellState.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/CellRelease.h"

namespace grid {

namespace {

// Below this many cells freeing them takes less than starting a thread.
constexpr int64_t kCellsWorthAThread = int64_t{1} << 17;

// Cells whose destructors only free memory, so any thread may delete them.
bool FreesOnlyMemory(const CGridCellBase& cell) {
    // Compares for the exact class. A class derived from one of these does not count, since its
    // destructor may do more than free memory.
    const platform::CRuntimeClass* kind = cell.GetRuntimeClass();
    return kind == CGridCell::RuntimeClass() || kind == CGridCellCheck::RuntimeClass() ||
           kind == CGridCellCombo::RuntimeClass();
}

bool IsCellClass(const platform::CRuntimeClass* cellClass) {
    return cellClass != nullptr && cellClass->IsDerivedFrom(CGridCellBase::RuntimeClass());
}

}  // namespace

CellStore::CellStore(CGridCtrl& grid)
    : grid_(grid),
      cellClass_(CGridCell::RuntimeClass()),
      defaultCell_(std::make_unique<CGridDefaultCell>()),
      defaultFixedColumnCell_(std::make_unique<CGridDefaultCell>()),
      defaultFixedRowCell_(std::make_unique<CGridDefaultCell>()),
      defaultCornerCell_(std::make_unique<CGridDefaultCell>()) {
    for (CGridDefaultCell* cell : {defaultCell_.get(), defaultFixedColumnCell_.get(),
                                   defaultFixedRowCell_.get(), defaultCornerCell_.get()}) {
        cell->SetGrid(&grid_);
    }
}

CellStore::~CellStore() = default;

// A cell in both fixed areas gets all three bits. With one fixed row and two fixed columns, (0, 1)
// is fixed by row and column, (0, 5) by row only, (3, 1) by column only, and (3, 5) gets 0.
uint32_t CellStore::FixedBitsFor(int32_t row, int32_t column) const {
    uint32_t bits = 0;
    if (column < fixedColumnCount_) {
        bits |= StateFixed | StateFixedColumn;
    }
    if (row < fixedRowCount_) {
        bits |= StateFixed | StateFixedRow;
    }
    return bits;
}

// --- default cells ---------------------------------------------------------------

CGridDefaultCell* CellStore::DefaultCell(bool fixedRow, bool fixedColumn) const {
    // The corner is tested first, because either of the single tests below would also match it.
    // The pointer handed out stays owned by the store.
    if (fixedRow && fixedColumn) {
        return defaultCornerCell_.get();
    }
    if (fixedRow) {
        return defaultFixedRowCell_.get();
    }
    if (fixedColumn) {
        return defaultFixedColumnCell_.get();
    }
    return defaultCell_.get();
}

void CellStore::ColourDefaultCells(platform::COLORREF text, platform::COLORREF window,
                                   platform::COLORREF face) {
    defaultCell_->SetTextColor(text);
    defaultCell_->SetBackColor(window);
    for (CGridDefaultCell* cell :
         {defaultFixedColumnCell_.get(), defaultFixedRowCell_.get(), defaultCornerCell_.get()}) {
        cell->SetTextColor(text);
        cell->SetBackColor(face);
    }
}

// Replaces a colour only where it still equals the old one, so a default cell given a colour of
// its own keeps it. Text and background are judged separately: a cell with a custom background
// still follows the text colour.
void CellStore::RecolourDefaultCells(platform::COLORREF oldText, platform::COLORREF text,
                                     platform::COLORREF oldWindow, platform::COLORREF window) {
    for (CGridDefaultCell* cell : {defaultCell_.get(), defaultFixedRowCell_.get(),
                                   defaultFixedColumnCell_.get(), defaultCornerCell_.get()}) {
        if (cell->GetTextColor() == oldText) {
            cell->SetTextColor(text);
        }
        if (cell->GetBackColor() == oldWindow) {
            cell->SetBackColor(window);
        }
    }
}

void CellStore::SetDefaultFont(const platform::LOGFONT& font) {
    defaultCell_->SetFont(&font);
    defaultFixedColumnCell_->SetFont(&font);
    defaultFixedRowCell_->SetFont(&font);
    defaultCornerCell_->SetFont(&font);
}

// --- kinds of cell ------------------------------------------------------------------

bool CellStore::SetCellClass(const platform::CRuntimeClass* cellClass) {
    // A refused class leaves the previous one in force. An accepted one affects cells that NewCell
    // makes from now on; those already in place keep their kind.
    if (!IsCellClass(cellClass)) {
        return false;
    }
    cellClass_ = cellClass;
    return true;
}

std::unique_ptr<CGridCellBase> CellStore::MakeCell(const platform::CRuntimeClass* cellClass) {
    if (!IsCellClass(cellClass)) {
        return nullptr;
    }
    // The common case skips the factory and its run-time cast: grids make millions of these.
    if (cellClass == CGridCell::RuntimeClass()) {
        return std::make_unique<CGridCell>();
    }
    std::unique_ptr<platform::CObject> object = cellClass->CreateObject();
    // Ownership changes hands only after the cast succeeds. If the factory returned nothing or the
    // cast fails, the object pointer still owns whatever was made and frees it on return.
    auto* cell = dynamic_cast<CGridCellBase*>(object.get());
    if (cell == nullptr) {
        return nullptr;
    }
    object.release();
    return std::unique_ptr<CGridCellBase>(cell);
}

std::unique_ptr<CGridCellBase> CellStore::NewCell(int32_t row, int32_t column) const {
    std::unique_ptr<CGridCellBase> cell = MakeCell(cellClass_);
    if (!cell) {
        return nullptr;
    }
    cell->SetGrid(&grid_);
    cell->SetPosition(row, column);
    // The fixed bits are added to whatever state the new cell starts with. The default cell is
    // asked for last, when the cell already has its grid, place and fixed bits, and its format is
    // copied over.
    const uint32_t fixedBits = FixedBitsFor(row, column);
    if (fixedBits != 0) {
        cell->SetState(cell->GetState() | fixedBits);
    }
    if (const CGridDefaultCell* defaultCell = cell->GetDefaultCell()) {
        cell->SetFormat(defaultCell->GetFormat());
    }
    return cell;
}

// A one-way latch: one cell of another kind clears the flag, and taking that cell out again does
// not set it back. Code that puts a cell from outside into a slot has to call this, or ReleaseAll
// could delete that cell on the worker thread.
void CellStore::NoteCellKind(const CGridCellBase* cell) {
    if (cell != nullptr && plainCellsOnly_ && !FreesOnlyMemory(*cell)) {
        plainCellsOnly_ = false;
    }
}

// --- changes --------------------------------------------------------------------------

void CellStore::SetJournal(UndoHistory* history, JournalTarget* target) {
    // Without a target the history is dropped too, so this never leaves a history set beside a
    // null target, which the recording functions dereference.
    history_ = target != nullptr ? history : nullptr;
    target_ = target;
}

void CellStore::JournalCell(int32_t row, int32_t column) {
    if (!Journaling() || !IsValid(row, column)) {
        return;
    }
    const CGridCellBase* cell = Cell(row, column);
    // Records a clone, because the cell in place is about to change or leave. An empty place is
    // recorded as null, so undo can empty it again.
    history_->Record(std::make_unique<CellChange>(*this, *target_, row, column,
                                                  cell != nullptr ? cell->Clone() : nullptr));
}

void CellStore::JournalSize(Dimension d, int32_t index, int32_t size) {
    if (Journaling()) {
        history_->Record(std::make_unique<SizeChange>(*target_, d, index, size));
    }
}

bool CellStore::SetText(int32_t row, int32_t column, std::u16string_view text, bool markModified) {
    CGridCellBase* cell = Cell(row, column);
    if (cell == nullptr) {
        return false;
    }
    if (Journaling()) {
        // The text it replaces, not the cell: a paste over a sheet keeps only that.
        // A plain cell lends its text; other kinds may make theirs up.
        std::u16string madeUp;
        std::u16string_view old;
        if (const CGridCellBase& current = *cell; typeid(current) == typeid(CGridCell)) {
            old = static_cast<const CGridCell&>(current).TextView();
        } else {
            madeUp = cell->GetText();
            old = madeUp;
        }
        const bool modified = cell->IsModified();
        // An edit that changes neither the text nor the modified mark leaves no entry. Writing the
        // same text with markModified set to a cell not yet marked is still recorded, so undo can
        // take the mark off.
        if (old != text || (markModified && !modified)) {
            // Texts changed one after another share one batch.
            auto* batch = dynamic_cast<TextBatch*>(history_->LastRecorded());
            // A new batch starts when the last record is of another type, such as a size change,
            // or belongs to another store. Appending to an older batch would break the order in
            // which undo walks the changes.
            if (batch == nullptr || !batch->Of(*this)) {
                auto made = std::make_unique<TextBatch>(*this, *target_);
                batch = made.get();
                history_->Record(std::move(made));
            }
            // Must come before the cell's SetText below: for a plain cell the old text is a view
            // lent by the cell itself, and Add copies it.
            batch->Add(row, column, old, modified);
        }
    }
    cell->SetText(text);
    if (markModified) {
        cell->SetState(cell->GetState() | StateModified);
    }
    return true;
}

// Swaps the given cell with the one in place, so the caller gets the old cell back through the
// same pointer, and a null empties the place. Returns true when the place is empty afterwards. The
// indexes are not checked here; callers such as CellChange test IsValid first.
bool CellStore::Exchange(int32_t row, int32_t column, std::unique_ptr<CGridCellBase>& cell) {
    JournalCell(row, column);
    if (cell) {
        cell->SetPosition(row, column);
    }
    NoteCellKind(cell.get());
    auto& slot = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    std::swap(slot, cell);
    emptySlots_.Note(row, column, !slot);
    return !slot;
}

bool CellStore::Destroy(int32_t row, int32_t column) {
    if (!IsValid(row, column)) {
        return false;
    }
    auto& slot = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (!slot) {
        return false;
    }
    slot->SetState(0);
    slot.reset();
    // During a trim the place itself is about to vanish, and the callers of DestroyFrom clip or
    // clear the record of empty places themselves.
    if (!trimmingCells_) {
        emptySlots_.Note(row, column, true);
    }
    return true;
}

// Rows are built aside and appended one at a time, with the count raised only after the append, so
// a failure keeps the finished rows. Growing from 10 to 20 and running out of memory in row 14
// leaves 14 rows and returns false. A count no larger than the present one adds nothing.
bool CellStore::GrowRows(int32_t count, CellMaker& maker) {
    try {
        cells_.reserve(static_cast<std::size_t>(count));
        for (int32_t row = rowCount_; row < count; ++row) {
            CellRow cellRow(static_cast<std::size_t>(columnCount_));
            for (int32_t column = 0; column < columnCount_; ++column) {
                auto& slot = cellRow[static_cast<std::size_t>(column)];
                slot = maker.CreateCell(row, column);
                NoteCellKind(slot.get());
                if (!slot) {
                    emptySlots_.Note(row, column, true);
                }
            }
            cells_.push_back(std::move(cellRow));
            ++rowCount_;
        }
    } catch (const std::bad_alloc&) {
        // Keep what was reached; counts and rows stay in step.
        cells_.resize(static_cast<std::size_t>(rowCount_));
        // The row under construction may already have noted empty places, and these lie past the
        // last row kept.
        emptySlots_.ClipTo(rowCount_, columnCount_);
        return false;
    }
    return true;
}

// All or nothing, unlike GrowRows: a partly widened grid would have rows of unequal length. The
// column count is therefore set last, and a failure cuts the rows already widened back to the old
// count.
bool CellStore::GrowColumns(int32_t count, CellMaker& maker) {
    const int32_t oldCount = columnCount_;
    try {
        for (int32_t row = 0; row < rowCount_; ++row) {
            CellRow& cellRow = cells_[static_cast<std::size_t>(row)];
            cellRow.reserve(static_cast<std::size_t>(count));
            for (int32_t column = oldCount; column < count; ++column) {
                cellRow.push_back(maker.CreateCell(row, column));
                NoteCellKind(cellRow.back().get());
                if (!cellRow.back()) {
                    emptySlots_.Note(row, column, true);
                }
            }
        }
        columnCount_ = count;
    } catch (const std::bad_alloc&) {
        // Go back to the old column count so every row has the same length.
        for (CellRow& cellRow : cells_) {
            cellRow.resize(static_cast<std::size_t>(oldCount));
        }
        emptySlots_.ClipTo(rowCount_, oldCount);
        return false;
    }
    return true;
}

// Hands the cells from the given corner to the maker one by one. It reads the current counts, so
// callers must lower those afterwards, and the flag keeps Destroy from noting places that are
// going away.
void CellStore::DestroyFrom(int32_t firstRow, int32_t firstColumn, CellMaker& maker) {
    const FlagScope trimming(trimmingCells_);
    for (int32_t row = firstRow; row < rowCount_; ++row) {
        for (int32_t column = firstColumn; column < columnCount_; ++column) {
            maker.DestroyCell(row, column);
        }
    }
}

// The order matters: DestroyFrom needs the old row count to reach the cells being cut, and the
// rows must still exist while it runs. Resizing and lowering the count come after it.
void CellStore::TrimRows(int32_t count, CellMaker& maker) {
    emptySlots_.ClipTo(count, columnCount_);
    DestroyFrom(count, 0, maker);
    cells_.resize(static_cast<std::size_t>(count));
    rowCount_ = count;
}

void CellStore::TrimColumns(int32_t count, CellMaker& maker) {
    emptySlots_.ClipTo(rowCount_, count);
    DestroyFrom(0, count, maker);
    for (CellRow& cellRow : cells_) {
        cellRow.resize(static_cast<std::size_t>(count));
    }
    columnCount_ = count;
}

void CellStore::RemoveAll(CellMaker& maker) {
    DestroyFrom(0, 0, maker);
    cells_.clear();
    emptySlots_.Clear();
    rowCount_ = 0;
    fixedRowCount_ = 0;
    columnCount_ = 0;
    fixedColumnCount_ = 0;
}

// Rotates the cells of rows first up to, but not including, last, so that those of row middle land
// in row first; columns before firstColumn stay put. With first 2, middle 4 and last 7, rows 2 to
// 6 receive the cells of rows 4, 5, 6, 2 and 3. Bounds out of order or a rotation that moves
// nothing return early.
void CellStore::RotateRowCells(int32_t first, int32_t middle, int32_t last, int32_t firstColumn) {
    if (first < 0 || first > middle || middle > last || last > rowCount_ ||
        firstColumn >= columnCount_ || first == middle || middle == last) {
        return;
    }
    const auto begin = static_cast<std::size_t>(std::max(firstColumn, 0));
    // Focus belongs to a place, not to a cell, so the mark comes off before the cells move and
    // goes onto whichever cell ends up there.
    const auto focus = TakeFocusMark(first, last, firstColumn);
    std::vector<CellRow> moved;
    moved.reserve(static_cast<std::size_t>(last - first));
    for (int32_t row = first; row < last; ++row) {
        CellRow& cellRow = cells_[static_cast<std::size_t>(row)];
        // Moves the pointers out of the row tails, so no cell is copied. The slots left behind are
        // null until the second loop refills them.
        moved.emplace_back(
            std::make_move_iterator(cellRow.begin() + static_cast<std::ptrdiff_t>(begin)),
            std::make_move_iterator(cellRow.end()));
    }
    std::rotate(moved.begin(), moved.begin() + (middle - first), moved.end());
    for (int32_t row = first; row < last; ++row) {
        CellRow& cellRow = cells_[static_cast<std::size_t>(row)];
        CellRow& from = moved[static_cast<std::size_t>(row - first)];
        for (std::size_t column = begin; column < cellRow.size(); ++column) {
            auto& slot = cellRow[column];
            slot = std::move(from[column - begin]);
            if (slot) {
                // A moved cell still carries its old row, so it is told its new place. Empty
                // places have moved as well, hence the note for each slot, filled or not.
                slot->SetPosition(row, static_cast<int32_t>(column));
            }
            emptySlots_.Note(row, static_cast<int32_t>(column), !slot);
        }
    }
    PutFocusMark(focus);
}

// Swaps the tail of one row with the given cells, so a second call with the same vector puts the
// first ones back. The vector must hold exactly one entry for each column from firstColumn on,
// nulls included: with 10 columns and firstColumn 2 that is 8. Any other size changes nothing.
void CellStore::ExchangeRowCells(int32_t row, int32_t firstColumn,
                                 std::vector<std::unique_ptr<CGridCellBase>>& cells) {
    if (row < 0 || row >= rowCount_ || firstColumn < 0 ||
        cells.size() != static_cast<std::size_t>(std::max(columnCount_ - firstColumn, 0))) {
        return;
    }
    const auto focus = TakeFocusMark(row, row + 1, firstColumn);
    CellRow& cellRow = cells_[static_cast<std::size_t>(row)];
    for (int32_t column = firstColumn; column < columnCount_; ++column) {
        auto& slot = cellRow[static_cast<std::size_t>(column)];
        std::swap(slot, cells[static_cast<std::size_t>(column - firstColumn)]);
        if (slot) {
            slot->SetPosition(row, column);
        }
        NoteCellKind(slot.get());
        emptySlots_.Note(row, column, !slot);
    }
    PutFocusMark(focus);
}

// Clears the focus mark in the given rows and reports where it was. The search stops at the first
// marked cell, so it relies on there being at most one.
std::optional<std::pair<int32_t, int32_t>> CellStore::TakeFocusMark(int32_t first, int32_t last,
                                                                    int32_t firstColumn) {
    for (int32_t row = first; row < last; ++row) {
        for (int32_t column = firstColumn; column < columnCount_; ++column) {
            CGridCellBase* cell = Cell(row, column);
            if (cell != nullptr && (cell->GetState() & StateFocused) != 0) {
                cell->SetState(cell->GetState() & ~StateFocused);
                return std::make_pair(row, column);
            }
        }
    }
    return std::nullopt;
}

void CellStore::PutFocusMark(const std::optional<std::pair<int32_t, int32_t>>& place) {
    if (!place) {
        return;
    }
    // If the place is empty after the move, there is no cell to carry the mark and it is dropped.
    if (CGridCellBase* cell = Cell(place->first, place->second)) {
        cell->SetState(cell->GetState() | StateFocused);
    }
}

// Frees the cells without going through a CellMaker and leaves the counts as they are. The product
// is taken in 64 bits; 1000 rows of 200 columns make 200000, above the threshold of 131072. The
// worker is used only if the caller allows it and no foreign kind of cell was ever noted, since
// such a destructor might depend on the calling thread.
void CellStore::ReleaseAll(bool mayUseWorker) {
    const int64_t cellCount = int64_t{rowCount_} * columnCount_;
    if (cellCount >= kCellsWorthAThread && plainCellsOnly_ && mayUseWorker) {
        ReleaseCellsInBackground(std::move(cells_));
    }
    // Frees the cells here when no worker took them. After a hand-over it makes sure the
    // moved-from container is empty.
    cells_.clear();
}

}  // namespace grid
