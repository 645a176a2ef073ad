// The start-up peer: a plain Qt Widgets main window with a menu bar, a status
// bar and a 90 x 13 QTableWidget, which shows itself, saves a picture of its
// first frame to the file named by its one argument, and quits. The editor's
// own `--screenshot FILE` start is measured against this program.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kRowCount = 90;
constexpr int kColumnCount = 13;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
constexpr int kUsage = 2;
constexpr int kSaveFailed = 1;

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE.png\n", argv[0]);
        return kUsage;
    }
    QApplication application(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);

    QMainWindow window;
    QMenuBar* menus = window.menuBar();
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        menus->addMenu(QString::fromLatin1(title));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto* table = new QTableWidget(kRowCount, kColumnCount, &window);
    window.setCentralWidget(table);
    window.resize(kWindowWidth, kWindowHeight);
    window.show();

    int status = 0;
    // The first frame, as the editor's screenshot start takes it.
    QTimer::singleShot(0, &window, [&window, &picture, &status] {
        QApplication::processEvents();
        if (!window.grab().save(picture)) {
            status = kSaveFailed;
        }
        QApplication::quit();
    });
    const int exitCode = QApplication::exec();
    return status != 0 ? status : exitCode;
}
