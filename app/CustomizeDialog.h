#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>

class QListWidget;
class QPushButton;

namespace app {

namespace ribbon {
class RibbonBar;
}

// Customising the ribbon: which commands stand on the quick access toolbar,
// and in which order.
class CustomizeDialog final : public QDialog {
  public:
    CustomizeDialog(const ribbon::RibbonBar& ribbon, QWidget* parent = nullptr);

    QList<uint32_t> Chosen() const;
    QListWidget* Available() const { return available_; }
    QListWidget* Toolbar() const { return toolbar_; }

    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int step);
    void ResetToDefault();

  private:
    void AddItem(QListWidget* list, uint32_t id);
    void UpdateButtons();

    const ribbon::RibbonBar& ribbon_;
    QListWidget* available_;
    QListWidget* toolbar_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
};

}  // namespace app
