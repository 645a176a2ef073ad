#pragma once

#include <QWidget>
#include <memory>

#include "sheet/TabulaDoc.h"
#include "sheet/TabulaView.h"

namespace app {

// The page of one document: owns the document and its view, and keeps the
// view's window filling the page. The page moves between the document's
// frames, so every window on the document shows this one sheet.
class DocumentWindow final : public QWidget {
  public:
    // Takes a document that is ready (new or read from a file).
    DocumentWindow(std::unique_ptr<sheet::CTabulaDoc> document, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    sheet::CTabulaDoc& Document() const { return *document_; }
    sheet::CTabulaView& View() const { return *view_; }
    // The sheet's own widget, or null when the document has no sheet.
    QWidget* SheetWidget() const;
    void FocusSheet();
    // Ends the sheet's open in-place edit, committing its text.
    void EndEditing();

  private:
    std::unique_ptr<sheet::CTabulaDoc> document_;
    std::unique_ptr<sheet::CTabulaView> view_;
};

}  // namespace app
