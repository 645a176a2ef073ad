#pragma once

#include <QDialog>

namespace app {

// "About Tabula": the icon, the version line, a line on what the program is, and OK.
class AboutDialog final : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace app
