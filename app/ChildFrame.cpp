/*
 * Holds a document's sheet in a layout without margins, and lets the frames on one document pass
 * that sheet between them by reparenting.
 */
#include "app/ChildFrame.h"

#include <QVBoxLayout>

#include "app/DocumentWindow.h"

namespace app {

ChildFrame::ChildFrame(DocumentWindow* page, QWidget* parent) : QWidget(parent), page_(page) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
}

bool ChildFrame::HoldsPage() const {
    return page_ != nullptr && page_->parentWidget() == this;
}

void ChildFrame::Adopt() {
    if (page_ == nullptr || HoldsPage()) {
        return;
    }
    // Changing the parent takes the sheet out of its former frame and hides it, so it must be
    // shown again.
    page_->setParent(this);
    layout()->addWidget(page_);
    page_->show();
    setFocusProxy(page_);
}

}  // namespace app
