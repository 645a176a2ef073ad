#include "app/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include "app/DocumentWindow.h"
#include "sheet/TabulaDoc.h"

namespace app {

namespace {
constexpr char kApplicationName[] = "Tabula";
}  // namespace

MainWindow::MainWindow() : documents_(new QMdiArea(this)) {
    setWindowTitle(QString::fromLatin1(kApplicationName));
    documents_->setViewMode(QMdiArea::TabbedView);
    documents_->setTabsClosable(true);
    documents_->setDocumentMode(true);
    setCentralWidget(documents_);
}

DocumentWindow* MainWindow::NewDocument() {
    auto document = std::make_unique<sheet::CTabulaDoc>();
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    // New documents are named after the base name, numbered.
    const QString title =
        QString::fromLatin1(kApplicationName) + QString::number(nextDocumentNumber_++);
    auto* page = new DocumentWindow(std::move(document));
    page->setWindowTitle(title);
    page->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* child = documents_->addSubWindow(page);
    child->showMaximized();
    setWindowTitle(title + QStringLiteral(" - ") + QString::fromLatin1(kApplicationName));
    return page;
}

DocumentWindow* MainWindow::ActiveDocument() const {
    QMdiSubWindow* child = documents_->activeSubWindow();
    if (child == nullptr && !documents_->subWindowList().isEmpty()) {
        child = documents_->subWindowList().front();
    }
    return child != nullptr ? dynamic_cast<DocumentWindow*>(child->widget()) : nullptr;
}

}  // namespace app
