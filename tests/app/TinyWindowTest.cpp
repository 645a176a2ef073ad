#include <QLayout>
#include <QStringList>
#include <QWidget>

#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

// Collects what Qt logs while it lives.
class LogCapture {
  public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::Keep)) { Lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

  private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message) {
        // What the offscreen platform says about itself and its fonts is not ours.
        if (message.startsWith(QLatin1String("This plugin does not support")) ||
            message.contains(QLatin1String("OpenType support missing"))) {
            return;
        }
        Lines() << message;
    }
    QtMessageHandler previous_;
};

using TinyWindow = AppFixture;

// A window squeezed to nothing, or to a sliver, paints what fits and logs nothing.
TEST_F(TinyWindow, ShrinkingTheWindowToNothingKeepsTheLogClean) {
    ASSERT_TRUE(Start());
    app::MainWindow& window = Window();
    // As a desktop without a window manager allows: no minimum size holds.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.setMinimumSize(0, 0);
    const QSize sizes[] = {{0, 0},   {0, 400},   {600, 0}, {1, 1},     {1, 400},
                           {600, 1}, {100, 100}, {60, 60}, {200, 100}, {800, 600}};
    const LogCapture log;
    for (const QSize& size : sizes) {
        window.resize(size);
        Settle();
        window.repaint();
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (child->isVisible()) {
                child->repaint();
            }
        }
        Settle();
        EXPECT_EQ(LogCapture::Lines().join(QLatin1Char('\n')).toStdString(), "")
            << size.width() << " x " << size.height();
        LogCapture::Lines().clear();
    }
}

}  // namespace
}  // namespace apptest
