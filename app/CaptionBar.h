#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace app {

class CommandTable;

// The message bar under the ribbon: an "Options..." button, a text and an
// information image with its tooltip, and a button that closes the bar.
class CaptionBar final : public QFrame {
  public:
    CaptionBar(const CommandTable& table, QWidget* parent = nullptr);

    QPushButton* OptionsButton() const { return options_; }
    QLabel* TextLabel() const { return text_; }
    QLabel* ImageLabel() const { return image_; }
    QToolButton* CloseButton() const { return close_; }

  private:
    QPushButton* options_;
    QLabel* image_;
    QLabel* text_;
    QToolButton* close_;
};

}  // namespace app
