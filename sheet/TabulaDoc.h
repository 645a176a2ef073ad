#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "grid/model/UndoHistory.h"
#include "platform/Document.h"
#include "sheet/SheetContent.h"
#include "sheet/SheetLayout.h"
#include "sheet/TabulaGrid.h"

namespace sheet {

// The value a new document's file holds.
inline constexpr int32_t kNewDocumentFileValue = 1;

// A statement-sheet document: one sheet, and the value at the head of its
// file, kept as read.
class CTabulaDoc : public platform::CDocument {
  public:
    CTabulaDoc() = default;

    bool OnNewDocument() override;
    // Storing writes the file value, then the sheet when there is one to
    // write. Loading reads the value and any sheet after it into a fresh
    // document; on a bad sheet it throws SheetFormatError and changes nothing.
    void Serialize(platform::CArchive& archive) override;

    int32_t SheetColumnCount() const { return sheetColumnCount_; }
    int32_t SheetRowCount() const { return sheetRowCount_; }
    int32_t FileValue() const { return fileValue_; }
    // The sheet while the document still owns it, before a view shows it.
    CTabulaGrid* SheetGrid() const { return sheetGrid_.get(); }
    // The view that first shows the document takes the sheet over; until then
    // the document owns it.
    std::unique_ptr<CTabulaGrid> TakeSheetGrid();
    // The sheet wherever it lives, in the document or in the view that took
    // it; none once that view has destroyed it.
    CTabulaGrid* LiveSheet() const;

    // Whether the document holds work not in its file: the sheet is not in
    // the state it was made, opened or last saved in. Undoing back to that
    // state clears it; a change no step recorded keeps it until a save.
    bool HasUnsavedChanges() const;
    // The document and its file agree from now on.
    void MarkSaved();

    // The steps the user can take back, shared by every window on the
    // document; the view attaches its sheet to it. Never saved.
    grid::UndoHistory& History() { return undoHistory_; }
    const grid::UndoHistory& History() const { return undoHistory_; }

    // The sheet read from the file, until the view that shows it takes it to
    // lay it over the fresh layout.
    const SheetContent* SavedSheet() const { return savedSheet_ ? &*savedSheet_ : nullptr; }
    std::optional<SheetContent> TakeSavedSheet();

  private:
    // What a save writes after the head: the shown sheet, else the one read
    // and not shown yet; none while the sheet is not laid out.
    std::optional<SheetContent> SheetToWrite() const;
    void ForgetHistory();

    // Declared before the sheet: a sheet going away clears the steps it recorded.
    grid::UndoHistory undoHistory_;
    int32_t sheetColumnCount_ = kSheetColumnCount;
    int32_t sheetRowCount_ = kSheetRowCount;
    std::unique_ptr<CTabulaGrid> sheetGrid_;
    // Expires with the sheet once a view has taken it.
    std::weak_ptr<grid::CGridCtrl*> shownSheet_;
    std::optional<SheetContent> savedSheet_;
    int32_t fileValue_ = kNewDocumentFileValue;
};

}  // namespace sheet
