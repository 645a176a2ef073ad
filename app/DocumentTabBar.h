#pragma once

#include <QColor>
#include <QList>
#include <QTabBar>

namespace app {

// The document tabs, each in a colour of its own (taken in turn from a fixed
// set as tabs open) so that documents are told apart at a glance. The look
// gives the border.
class DocumentTabBar final : public QTabBar {
  public:
    explicit DocumentTabBar(QWidget* parent = nullptr);

    void SetBorderColour(const QColor& colour);
    // The colour a tab is drawn in.
    QColor TabColour(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

  private:
    QColor border_;
    QList<QColor> tabColours_;
    int nextColour_ = 0;
};

}  // namespace app
