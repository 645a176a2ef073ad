#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace app {

class MainWindow;

// "Windows": lists the open windows and activates, saves or closes the chosen ones.
class WindowsDialog final : public QDialog {
  public:
    explicit WindowsDialog(MainWindow& window);

    QListWidget* List() const { return list_; }
    void ActivateChosen();
    void SaveChosen();
    void CloseChosen();

  private:
    void Refill();
    void UpdateButtons();

    MainWindow& window_;
    QListWidget* list_;
    QPushButton* activate_;
    QPushButton* save_;
    QPushButton* close_;
};

}  // namespace app
