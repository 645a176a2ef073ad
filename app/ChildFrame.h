#pragma once

#include <QPointer>
#include <QWidget>

#include "app/DocumentWindow.h"

namespace app {

// The frame of one window on a document: a tab of the document area. A
// document's sheet has one window, which sits in whichever of the document's
// frames is shown; every frame on a document therefore shows the same sheet.
class ChildFrame final : public QWidget {
  public:
    ChildFrame(DocumentWindow* page, QWidget* parent = nullptr);

    DocumentWindow* Page() const { return page_; }
    // The number after the colon when a document has several windows; 0 when it has one.
    int WindowNumber() const { return windowNumber_; }
    void SetWindowNumber(int number) { windowNumber_ = number; }
    // Moves the document's sheet into this frame.
    void Adopt();
    bool HoldsPage() const;

  private:
    QPointer<DocumentWindow> page_;
    int windowNumber_ = 0;
};

}  // namespace app
