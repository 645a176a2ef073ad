/*
 * Lays out the message bar in one row, with most of its words taken from the command table's
 * strings, and decides at each resize which parts there is room for. resizeEvent hands the new
 * width to FitTo, which adds up size hints and shows or hides the parts. The bar connects neither
 * button itself; its accessors hand them out.
 */
#include "app/CaptionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "app/CommandTable.h"
#include "app/ribbon/ElidedLabel.h"

namespace app {

namespace {
constexpr int kImageSize = 16;
}  // namespace

CaptionBar::CaptionBar(const CommandTable& table, QWidget* parent)
    : QFrame(parent),
      options_(new QPushButton(table.String(QStringLiteral("captionOptions")), this)),
      image_(new QLabel(this)),
      text_(new ribbon::ElidedLabel(table.String(QStringLiteral("captionText")), this)),
      close_(new QToolButton(this)) {
    setObjectName(QStringLiteral("CaptionBar"));
    setAttribute(Qt::WA_StyledBackground);
    options_->setObjectName(QStringLiteral("CaptionOptions"));
    options_->setToolTip(table.String(QStringLiteral("captionOptionsTip")));
    options_->setAutoDefault(false);
    image_->setPixmap(style()
                          ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                          .pixmap(kImageSize, kImageSize));
    // The tooltip is rich text, so the strings are escaped to keep a "<" or "&" in them from being
    // read as markup. Both go into one arg call, which fills the places in a single pass and
    // leaves a "%2" inside the first string alone.
    image_->setToolTip(
        QStringLiteral("<b>%1</b><br>%2")
            .arg(table.String(QStringLiteral("captionImageTip")).toHtmlEscaped(),
                 table.String(QStringLiteral("captionImageDescription")).toHtmlEscaped()));
    image_->setAccessibleName(table.String(QStringLiteral("captionImageTip")));
    image_->setAccessibleDescription(table.String(QStringLiteral("captionImageDescription")));
    close_->setObjectName(QStringLiteral("CaptionClose"));
    close_->setText(QStringLiteral("\u00D7"));
    close_->setAutoRaise(true);
    close_->setToolTip(tr("Close the caption bar"));
    // The button shows a symbol; readers say its name instead.
    close_->setAccessibleName(tr("Close Caption Bar"));
    // A click on the button leaves the keyboard focus where it was.
    close_->setFocusPolicy(Qt::NoFocus);
    setWhatsThis(
        tr("The caption bar shows messages for you. Options... opens the ribbon's "
           "customisation."));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 4, 3);
    layout->setSpacing(8);
    layout->addWidget(options_);
    layout->addWidget(image_);
    // The stretch gives all spare width to the text, which keeps the close button at the right
    // edge.
    layout->addWidget(text_, 1);
    layout->addWidget(close_);
}

QSize CaptionBar::minimumSizeHint() const {
    // Its parts give way one by one, so the bar itself may be as narrow as the window.
    return {0, QFrame::minimumSizeHint().height()};
}

void CaptionBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitTo(width());
}

// Say the close button is 20 wide, the "…" 12, Options 80 and the image 16. The start is 6 + 4 +
// 20 + 8 + 12 = 50; Options brings it to 138 and the image to 162. A width of 150 then shows all
// but the image, and 100 only the text and the close button.
void CaptionBar::FitTo(int width) {
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    // The text needs at least room for its "…".
    int needed = margins.left() + margins.right() + close_->sizeHint().width() + spacing +
                 text_->fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
    // Adds the part's width to the running sum even when it does not fit. That does no harm,
    // because the && chain below asks for no further part after the first failure.
    const auto keep = [&needed, width, spacing](QWidget* part) {
        needed += part->sizeHint().width() + spacing;
        return needed <= width;
    };
    // Kept from the most needed: the close button, Options..., then the image.
    const bool closeFits = needed <= width;
    const bool optionsFit = closeFits && keep(options_);
    const bool imageFits = optionsFit && keep(image_);
    // The sums use each widget's own size hint, not the layout's, so a part hidden now is still
    // counted at its width and can return when the bar grows.
    close_->setVisible(closeFits);
    text_->setVisible(closeFits);
    options_->setVisible(optionsFit);
    image_->setVisible(imageFits);
}

}  // namespace app
