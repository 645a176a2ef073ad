#pragma once

#include <QColor>
#include <QList>
#include <QTabBar>

namespace app {

// The document tabs, each in a colour of its own (taken in turn from a fixed
// set as tabs open) so that documents are told apart at a glance. The look
// gives the border. A tab dragged along the row moves there; the tabs are
// drawn here, so the move is too (QTabBar's own moving tab would be drawn by
// the style, in another look).
class DocumentTabBar final : public QTabBar {
  public:
    explicit DocumentTabBar(QWidget* parent = nullptr);

    void SetBorderColour(const QColor& colour);
    // The colour a tab is drawn in.
    QColor TabColour(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

  private:
    // Moves the dragged tab past those the pointer has gone over.
    void FollowDrag(int x);

    QColor border_;
    QList<QColor> tabColours_;
    int nextColour_ = 0;
    // The tab under a pressed left button, and whether it is being dragged.
    int pressedTab_ = -1;
    QPoint pressedAt_;
    bool dragging_ = false;
};

}  // namespace app
