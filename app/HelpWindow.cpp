/*
 * Shows the HTML guide from the program's resources in one non-modal dialog per parent, built on
 * the first request and found again among the parent's children on later ones.
 */
#include "app/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace app {

namespace {
constexpr char kGuidePath[] = ":/tabula/guide.html";
constexpr int kWidth = 640;
constexpr int kHeight = 560;
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Tabula Help"));
    browser_->setOpenExternalLinks(true);
    QFile guide(QString::fromLatin1(kGuidePath));
    if (guide.open(QIODevice::ReadOnly)) {
        browser_->setHtml(QString::fromUtf8(guide.readAll()));
    } else {
        browser_->setPlainText(tr("The user guide could not be read."));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(kWidth, kHeight);
}

// Closing only hides the dialog, as nothing here sets it to delete itself, so a closed window is
// found again with its guide still loaded. The parent must not be null.
HelpWindow* HelpWindow::Show(QWidget* parent) {
    auto* window = parent->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new HelpWindow(parent);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace app
