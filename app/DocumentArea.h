#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QStackedWidget;
class QToolButton;
class QMenu;

namespace app {

class ChildFrame;
class DocumentTabBar;

// The tabbed child windows: a tab per frame with a close button on the active
// tab, no icons, and a menu at the right edge of the tab row that lists the
// open windows.
class DocumentArea final : public QWidget {
  public:
    explicit DocumentArea(QWidget* parent = nullptr);

    void AddFrame(ChildFrame* frame, const QString& title);
    // Removes and deletes the frame.
    void RemoveFrame(ChildFrame* frame);
    void SetTitle(ChildFrame* frame, const QString& title);
    QString Title(ChildFrame* frame) const;
    void Activate(ChildFrame* frame);
    // Shows the next tab to the right (or left), wrapping at the ends.
    void ActivateNeighbour(bool forward);
    ChildFrame* ActiveFrame() const;
    QList<ChildFrame*> Frames() const;

    DocumentTabBar* TabBar() const { return tabs_; }
    QToolButton* DocumentMenuButton() const { return menuButton_; }

    // Told after the active frame changed (null when none is left).
    std::function<void(ChildFrame*)> onActiveChanged;
    // Told when the user asks to close a tab.
    std::function<void(ChildFrame*)> onCloseRequested;

  private:
    int IndexOf(ChildFrame* frame) const;
    void Show(int index);
    void ShowCloseButtonOnActiveTabOnly();
    void FillDocumentMenu();

    DocumentTabBar* tabs_;
    QToolButton* menuButton_;
    QMenu* menu_;
    QStackedWidget* stack_;
};

}  // namespace app
