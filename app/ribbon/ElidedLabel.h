#pragma once

#include <QLabel>

class QFontMetrics;

namespace app::ribbon {

// The longest run of whole words of text that fits in width, followed by
// "…"; the text itself when it fits; "…" alone when not even the first word
// fits, and nothing when that does not fit either. Never a cut word.
QString ElideAtWordEnd(const QString& text, const QFontMetrics& metrics, int width);

// A one-line label that gives way in a narrow place: it draws as many whole
// words as fit and "…", and tells the whole text in its tooltip then. text()
// stays the whole text, so that readers and tests see what it says.
class ElidedLabel final : public QLabel {
  public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // What the label draws now.
    QString ShownText() const;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateTip();
};

}  // namespace app::ribbon
