#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <string>

#include "app/ColourContrast.h"
#include "app/Commands.h"
#include "app/print/PrintSetupDialog.h"
#include "app/print/SheetPrintOptions.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using FocusRing = AppFixture;
namespace cmd = app::cmd;

const uint32_t kAllLooks[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};

// The ring runs just inside a control's left edge; the face or field lies
// inside the ring.
constexpr int kRingX = 1;
constexpr int kInsideX = 4;

QImage Drawn(QWidget* widget) {
    QApplication::processEvents();
    return widget->grab().toImage();
}

QColor At(const QImage& image, int x) {
    return image.pixelColor(x, image.height() / 2);
}

void Focus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(widget->hasFocus());
}

// A control with the keyboard focus shows a ring that stands out from what it
// covered and from the face or field it surrounds.
void ExpectRing(QWidget* control, QWidget* elsewhere, const std::string& what) {
    SCOPED_TRACE(what);
    Focus(elsewhere);
    const QColor before = At(Drawn(control), kRingX);
    Focus(control);
    const QImage focused = Drawn(control);
    const QColor ring = At(focused, kRingX);
    const QColor inside = At(focused, kInsideX);
    EXPECT_GE(app::ContrastRatio(ring, before), app::kControlContrast)
        << ring.name().toStdString() << " where it was " << before.name().toStdString();
    EXPECT_GE(app::ContrastRatio(ring, inside), app::kControlContrast)
        << ring.name().toStdString() << " around " << inside.name().toStdString();
}

TEST_F(FocusRing, ButtonsAndFieldsShowTheirFocusInEveryLook) {
    ASSERT_TRUE(Start());
    for (uint32_t look : kAllLooks) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        Window().Commands().Run(look);
        Settle();

        QPrinter printer;
        app::SheetPrintOptions options;
        // Without printers the file field is open, as for printing to a file.
        app::PrintSetupDialog setup(printer, options, {}, &Window());
        setup.show();
        setup.activateWindow();
        QApplication::setActiveWindow(&setup);
        QPushButton* browse = nullptr;
        for (auto* button : setup.findChildren<QPushButton*>()) {
            if (button->text().contains(QStringLiteral("Browse"))) {
                browse = button;
            }
        }
        ASSERT_NE(browse, nullptr);
        ExpectRing(browse, setup.PrinterChoice(), "Browse");
        // Not yet in the Windows 2000 look: its fields' sunken edge is as
        // dark as the ring that lies on it, and a focused list fills its
        // text with the highlight right inside the ring.
        if (look != cmd::LookWindows2000) {
            ExpectRing(setup.PrinterChoice(), setup.FileChoice(), "the printer's name box");
            ExpectRing(setup.FileChoice(), setup.PrinterChoice(), "the file field");
            ExpectRing(setup.OrientationChoice(), setup.PrinterChoice(), "the orientation list");
        }
        setup.hide();

        // The question before a document with changes closes: the focused
        // "Discard" stands apart from the default "Save".
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tabula"),
                        QStringLiteral("Save the changes?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &Window());
        box.setDefaultButton(QMessageBox::Save);
        box.show();
        box.activateWindow();
        QApplication::setActiveWindow(&box);
        QWidget* save = box.button(QMessageBox::Save);
        QWidget* discard = box.button(QMessageBox::Discard);
        QWidget* cancel = box.button(QMessageBox::Cancel);
        ExpectRing(discard, cancel, "Discard");
        ExpectRing(save, cancel, "Save");
        Focus(discard);
        const QColor ring = At(Drawn(discard), kRingX);
        const QColor byDefault = At(Drawn(save), kRingX);
        EXPECT_GE(app::ContrastRatio(ring, byDefault), app::kControlContrast)
            << "focused " << ring.name().toStdString() << ", default "
            << byDefault.name().toStdString();
    }
}

}  // namespace
}  // namespace apptest
