#include "sheet/TabulaDoc.h"

#include "sheet/SheetFormat.h"

namespace sheet {

bool CTabulaDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return false;
    }
    fileValue_ = kNewDocumentFileValue;
    sheetGrid_ = std::make_unique<CTabulaGrid>();
    shownSheet_.reset();
    savedSheet_.reset();
    ForgetHistory();
    return true;
}

std::unique_ptr<CTabulaGrid> CTabulaDoc::TakeSheetGrid() {
    if (sheetGrid_) {
        shownSheet_ = sheetGrid_->LifeToken();
    }
    return std::move(sheetGrid_);
}

CTabulaGrid* CTabulaDoc::LiveSheet() const {
    if (sheetGrid_) {
        return sheetGrid_.get();
    }
    if (const std::shared_ptr<grid::CGridCtrl*> shown = shownSheet_.lock()) {
        return static_cast<CTabulaGrid*>(*shown);
    }
    return nullptr;
}

std::optional<SheetContent> CTabulaDoc::TakeSavedSheet() {
    std::optional<SheetContent> taken = std::move(savedSheet_);
    savedSheet_.reset();
    return taken;
}

std::optional<SheetContent> CTabulaDoc::SheetToWrite() const {
    // Once a view has taken the sheet, what it shows is the document.
    if (sheetGrid_ == nullptr) {
        if (const CTabulaGrid* shown = LiveSheet()) {
            return CaptureSheet(*shown);
        }
    }
    // A sheet still in the document has not been laid out: the head alone
    // reads back as the same fresh sheet, and a sheet read is written back.
    return savedSheet_;
}

void CTabulaDoc::Serialize(platform::CArchive& archive) {
    if (archive.IsStoring()) {
        // Checked before anything is written, so a sheet that cannot be stored
        // fails the save as a whole.
        const std::optional<SheetContent> sheet = SheetToWrite();
        platform::CArchive block = platform::CArchive::ForStoring();
        if (sheet) {
            WriteSheetBlock(block, *sheet);
        }
        archive << fileValue_;
        archive.WriteBytes(block.Bytes());
        return;
    }
    int32_t value = 0;
    archive >> value;
    std::optional<SheetContent> saved;
    // Trailing bytes that are not our sheet are ignored, as they always were.
    if (SheetBlockFollows(archive)) {
        saved = ReadSheetBlock(archive);
    }
    fileValue_ = value;
    sheetGrid_ = std::make_unique<CTabulaGrid>();
    shownSheet_.reset();
    savedSheet_ = std::move(saved);
    ForgetHistory();
}

void CTabulaDoc::ForgetHistory() {
    // A whole new sheet: no step leads to or from it.
    undoHistory_.Clear();
    undoHistory_.MarkSaved();
}

bool CTabulaDoc::HasUnsavedChanges() const {
    return IsModified() || !undoHistory_.IsAtSavedState();
}

void CTabulaDoc::MarkSaved() {
    SetModifiedFlag(false);
    undoHistory_.MarkSaved();
}

}  // namespace sheet
