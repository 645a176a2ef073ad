/*
 * Draws a label's text cut at a word end to fit the width at hand. ShownText works out the cut
 * from the current text, font and width, and both painting and the tooltip ask it.
 */
#include "app/ribbon/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace app::ribbon {

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
}  // namespace

// "Paste special values" is tried as "Paste special…", then "Paste…", then "…", each measured with
// its ellipsis. The loop must stop at 0, since a start of -1 makes lastIndexOf begin again at the
// last character.
QString ElideAtWordEnd(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    // Cut only where a word ends, from the longest run down.
    for (qsizetype end = text.lastIndexOf(QLatin1Char(' ')); end > 0;
         end = text.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString run = text.left(end).trimmed();
        if (!run.isEmpty() && metrics.horizontalAdvance(run + kEllipsis) <= width) {
            return run + kEllipsis;
        }
    }
    return metrics.horizontalAdvance(kEllipsis) <= width ? kEllipsis : QString();
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Plain text keeps markup from being interpreted, so the characters measured are the ones
    // drawn.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::ShownText() const {
    return ElideAtWordEnd(text(), fontMetrics(), contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const {
    // Any width will do: what does not fit gives way to "…".
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateTip();
}

void ElidedLabel::UpdateTip() {
    setToolTip(ShownText() == text() ? QString() : text());
}

}  // namespace app::ribbon
