/*
 * Builds a small dialog from the application icon, two lines of text and an OK button; the
 * constructor does all the work, and OK closes the window through QDialog::accept.
 */
#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/Icons.h"

namespace app {

namespace {
constexpr int kIconSize = 32;
}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(tr("About Tabula"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(kIconSize, kIconSize));
    icon->setAccessibleName(tr("Tabula icon"));
    auto* version = new QLabel(tr("Tabula, Version 1.0"), this);
    version->setObjectName(QStringLiteral("AboutVersion"));
    auto* second = new QLabel(tr("An editor for statement sheets: microcontroller programs "
                                 "written as a table."),
                              this);
    second->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans both text rows, and AlignTop keeps it level with the version line however
    // many lines the wrapped text takes.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(second, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // SetFixedSize makes the dialog take its layout's size hint, so the wrapped label needs this
    // floor of about 40 average characters to get a sensible line length.
    second->setMinimumWidth(second->fontMetrics().averageCharWidth() * 40);
}

}  // namespace app
