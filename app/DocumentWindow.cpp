/*
 * Puts one document and its view on a page widget. The view is made from the document, its window
 * fills the page's layout, and the view is then initialised and given a current cell. Editing and
 * focus calls reach the sheet through the view's grid, and do nothing when there is no grid or no
 * live grid window.
 */
#include "app/DocumentWindow.h"

#include <QVBoxLayout>

#include "platform/qt/QtPlatform.h"

namespace app {

namespace {
constexpr uint32_t kViewWindowId = 0xE900;
}  // namespace

DocumentWindow::DocumentWindow(std::unique_ptr<sheet::CTabulaDoc> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    view_ = std::make_unique<sheet::CTabulaView>(*document_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (view_->Create(nullptr, {0, 0, width(), height()}, kViewWindowId)) {
        QWidget* viewWidget = platform::qt::QtPlatform::WidgetOf(view_->GetViewWindow());
        layout->addWidget(viewWidget);
        viewWidget->show();
    }
    // Runs even when the window could not be created, so what follows asks again for the grid and
    // the sheet widget and copes with null.
    view_->OnInitialUpdate();
    // The keyboard finds a current cell in a new, opened or restored sheet.
    if (sheet::CTabulaGrid* grid = view_->Grid()) {
        grid->TakeFirstStatementCell();
    }
    if (QWidget* sheet = SheetWidget()) {
        sheet->setWhatsThis(
            tr("The statement sheet: one statement per row. Pick a category in the Category "
               "column, then the type and its parameters. Click a heading to select a row or "
               "column; drag a heading border to size it. F1 opens the user guide."));
        sheet->setAccessibleName(tr("Statement Sheet"));
        // Focus given to the page lands on the sheet, so callers need not know which child takes
        // the keys.
        setFocusProxy(sheet);
    }
}

DocumentWindow::~DocumentWindow() {
    // The view and its sheet go while their widgets, children of this page, still exist.
    view_.reset();
}

// Asked afresh on each call and not stored, because the grid's window may not be live.
QWidget* DocumentWindow::SheetWidget() const {
    sheet::CTabulaGrid* grid = view_->Grid();
    if (grid == nullptr || !grid->HasLiveWindow()) {
        return nullptr;
    }
    return platform::qt::QtPlatform::WidgetOf(grid->GetGridWindow());
}

void DocumentWindow::FocusSheet() {
    if (QWidget* sheet = SheetWidget()) {
        sheet->setFocus(Qt::OtherFocusReason);
    }
}

void DocumentWindow::EndEditing() {
    if (sheet::CTabulaGrid* grid = view_->Grid()) {
        grid->CloseActiveEditor();
    }
}

}  // namespace app
