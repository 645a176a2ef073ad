#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Document.h"
#include "sheet/SheetLayout.h"
#include "sheet/TabulaGrid.h"

namespace sheet {

// The value a new document's file holds.
inline constexpr int32_t kNewDocumentFileValue = 1;

// A statement-sheet document: one sheet, and the single value its file holds.
class CTabulaDoc : public platform::CDocument {
  public:
    CTabulaDoc() = default;

    bool OnNewDocument() override;
    // Storing writes the file value; loading reads it and starts a fresh sheet.
    void Serialize(platform::CArchive& archive) override;

    int32_t SheetColumnCount() const { return sheetColumnCount_; }
    int32_t SheetRowCount() const { return sheetRowCount_; }
    int32_t FileValue() const { return fileValue_; }
    CTabulaGrid* SheetGrid() const { return sheetGrid_.get(); }
    // The view that first shows the document takes the sheet over; until then
    // the document owns it.
    std::unique_ptr<CTabulaGrid> TakeSheetGrid() { return std::move(sheetGrid_); }

  private:
    int32_t sheetColumnCount_ = kSheetColumnCount;
    int32_t sheetRowCount_ = kSheetRowCount;
    std::unique_ptr<CTabulaGrid> sheetGrid_;
    int32_t fileValue_ = kNewDocumentFileValue;
};

}  // namespace sheet
