#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace app {

class CommandManager;
class Documents;

// "Windows": lists the open windows and activates, saves or closes the chosen ones.
class WindowsDialog final : public QDialog {
  public:
    // Saves through the commands, as the Save command would.
    WindowsDialog(Documents& documents, CommandManager& commands, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    void ActivateChosen();
    void SaveChosen();
    void CloseChosen();

  private:
    void Refill();
    void UpdateButtons();

    Documents& documents_;
    CommandManager& commands_;
    QListWidget* list_;
    QPushButton* activate_;
    QPushButton* save_;
    QPushButton* close_;
};

}  // namespace app
