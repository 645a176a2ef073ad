#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/MainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace {

constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 800;
constexpr int kSheetFontPointSize = 8;
constexpr char kScreenshotOption[] = "--screenshot";

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool headless = !HasDisplay();
    if (headless) {
        // Without a display there is no window to show: draw offscreen and
        // leave a picture of the window instead.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String(kScreenshotOption) && i + 1 < argc) {
            screenshot = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    if (headless && screenshot.isEmpty()) {
        screenshot = QDir::current().absoluteFilePath(QStringLiteral("tabula-screenshot.png"));
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabula"));
    // The sheet's column widths are laid out for a compact dialog font.
    QFont font = QApplication::font();
    font.setPointSize(kSheetFontPointSize);
    QApplication::setFont(font);
    platform::qt::QtPlatform qtPlatform;
    const platform::ScopedPlatform installed(qtPlatform);

    app::MainWindow window;
    window.resize(kInitialWidth, kInitialHeight);
    window.NewDocument();
    window.show();

    if (!screenshot.isEmpty()) {
        // Let the window lay itself out and paint once before taking the picture.
        QTimer::singleShot(0, &window, [&window, screenshot, headless] {
            QApplication::processEvents();
            const bool saved = window.grab().save(screenshot);
            if (!saved) {
                std::fprintf(stderr, "Could not save the screenshot to %s\n",
                             qPrintable(screenshot));
                QApplication::exit(1);
                return;
            }
            std::printf("Screenshot of the main window saved to %s\n", qPrintable(screenshot));
            if (headless) {
                std::printf(
                    "No display was found, so Tabula ran offscreen. To use it, start it in a "
                    "desktop session (or with DISPLAY set): build/app/tabula\n");
            }
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
