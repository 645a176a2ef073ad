#pragma once

#include <QFrame>

#include "app/ribbon/ElidedLabel.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace app {

class CommandTable;

// The message bar under the ribbon: an "Options..." button, a text and an
// information image with its tooltip, and a button that closes the bar.
// In a narrow window the text gives way first (whole words and "…"), then
// the image, then the Options... button; the close button goes last.
class CaptionBar final : public QFrame {
  public:
    CaptionBar(const CommandTable& table, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    QPushButton* OptionsButton() const { return options_; }
    ribbon::ElidedLabel* TextLabel() const { return text_; }
    QLabel* ImageLabel() const { return image_; }
    QToolButton* CloseButton() const { return close_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Shows what fits in width, in the order things give way.
    void FitTo(int width);

    QPushButton* options_;
    QLabel* image_;
    ribbon::ElidedLabel* text_;
    QToolButton* close_;
};

}  // namespace app
