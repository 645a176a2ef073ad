// Clipboard exchange with another X11 program (xclip) on a private Xvfb
// server: what Tabula copies is read back by xclip byte for byte, and what
// xclip offers is pasted into the sheet. Skipped where Xvfb or xclip is missing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/DocumentWindow.h"
#include "grid/GridCtrl.h"
#include "platform/qt/QtPlatform.h"
#include "tests/x11/XServer.h"

namespace {

using namespace std::string_literals;

constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 600;
constexpr int kLabelColumn = 2;
constexpr int kToolTimeoutMs = 10000;

// Points at the server on main's stack while the tests run; not owned here.
x11test::XServer* g_server = nullptr;

// Handling one event may post others, so one pass might not be enough. This drains what is pending
// but doesn't wait for events yet to arrive.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// Runs xclip while our event loop answers its selection requests; its output,
// or none when it failed or hung.
std::optional<std::string> ReadWithXclip(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-o"), QStringLiteral("-t"), target});
    QElapsedTimer clock;
    clock.start();
    // Waiting for xclip without pumping events would stall both sides: xclip waits for the data,
    // and this process can only send it from its event loop. The two short waits alternate until
    // xclip ends or ten seconds pass.
    while (xclip.state() != QProcess::NotRunning && clock.elapsed() < kToolTimeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        xclip.waitForFinished(10);
    }
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return std::nullopt;
    }
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        return std::nullopt;
    }
    return xclip.readAllStandardOutput().toStdString();
}

class Xclip : public ::testing::Test {
  protected:
    void SetUp() override {
        if (g_server == nullptr || !g_server->Running()) {
            GTEST_SKIP() << (g_server != nullptr ? g_server->Failure() : "no X server");
        }
        if (!x11test::HasProgram("xclip")) {
            GTEST_SKIP() << "xclip is not installed";
        }
        // The platform has to be in place before the document and window are built, and stay until
        // they are gone.
        installed_ = std::make_unique<platform::ScopedPlatform>(platform_);
        auto document = std::make_unique<sheet::CTabulaDoc>();
        document->OnNewDocument();
        page_ = std::make_unique<app::DocumentWindow>(std::move(document));
        page_->resize(kPageWidth, kPageHeight);
        page_->show();
        page_->activateWindow();
        // Focus and key events need a window that is really on the display, so a failure here
        // stops the test before its body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
        grid().GetGridWindow()->SetFocus();
        Settle();
    }
    // Also runs after a skip in SetUp, when both pointers are still null and the resets do
    // nothing.
    void TearDown() override {
        page_.reset();
        // Objects handed to deleteLater may still be waiting, and processEvents alone doesn't
        // promise to delete them. Flushing them here lets them go while the platform is still
        // installed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installed_.reset();
    }

    sheet::CTabulaGrid& grid() { return *page_->View().Grid(); }
    QWidget* widget() { return platform::qt::QtPlatform::WidgetOf(grid().GetGridWindow()); }
    std::string Text(int row, int column) {
        // Converts the grid's UTF-16 to UTF-8, so results compare directly with byte literals.
        return QString::fromStdU16String(grid().GetItemText(row, column)).toStdString();
    }

    platform::qt::QtPlatform platform_;
    std::unique_ptr<platform::ScopedPlatform> installed_;
    std::unique_ptr<app::DocumentWindow> page_;
};

TEST_F(Xclip, ABlockCopiedInTheSheetIsReadByAnotherProgramAsTsv) {
    grid().SetItemText(2, kLabelColumn, u"start");
    grid().SetItemText(2, kLabelColumn + 1, u"Math");
    grid().SetItemText(3, kLabelColumn, u"\u00e9t\u00e9");
    grid().SetFocusedCell(2, kLabelColumn);
    grid().SelectCellRange({2, kLabelColumn, 3, kLabelColumn + 1});
    QTest::keyClick(widget(), Qt::Key_C, Qt::ControlModifier);
    Settle();

    const std::string expected = "start\tMath\r\n\xC3\xA9t\xC3\xA9\t";
    // Other programs ask for text under different target names; each must yield the same UTF-8
    // bytes.
    for (const char* target : {"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(ReadWithXclip(QString::fromLatin1(target)), expected);
    }
}

TEST_F(Xclip, ABlockOfferedByAnotherProgramIsPastedIntoTheSheet) {
    // A spreadsheet's TSV: LF line ends and a final line end.
    QProcess xclip;
    // With -quiet xclip stays in the foreground instead of forking, so this QProcess remains the
    // selection's owner and can be killed later.
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-i"), QStringLiteral("-quiet")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("10\t20\n\xC3\xA9\t40\n");
    // xclip reads to end of input, so it offers nothing until the channel closes.
    xclip.closeWriteChannel();
    // xclip owns the selection once it has read its input; until then the
    // clipboard may still hold what this program copied before.
    QElapsedTimer clock;
    clock.start();
    // The first test rules out this program's own earlier copy, the second a clipboard that has no
    // text yet.
    const auto offered = [] {
        return !QGuiApplication::clipboard()->ownsClipboard() &&
               !QGuiApplication::clipboard()->text().isEmpty();
    };
    while (!offered() && clock.elapsed() < kToolTimeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(offered()) << "xclip offered nothing";

    grid().SetFocusedCell(5, kLabelColumn);
    grid().SelectCellRange({5, kLabelColumn, 5, kLabelColumn});
    QTest::keyClick(widget(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    // An X selection is served by its owner on request, so xclip has to live until the paste has
    // been handled.
    xclip.kill();
    xclip.waitForFinished();

    // The first line fills row 5 and the second row 6, both starting at the focused column; row 7
    // must stay empty despite the final line end.
    EXPECT_EQ(Text(5, kLabelColumn), "10");
    EXPECT_EQ(Text(5, kLabelColumn + 1), "20");
    EXPECT_EQ(Text(6, kLabelColumn), "\xC3\xA9");
    EXPECT_EQ(Text(6, kLabelColumn + 1), "40");
    EXPECT_EQ(Text(7, kLabelColumn), "");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    x11test::XServer server;
    g_server = &server;
    // QApplication reads both variables when it is constructed, so they are set before it. Without
    // a server, the offscreen plugin lets it start anyway, and the tests are skipped instead of
    // the program aborting.
    if (server.Running()) {
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result = 0;
    {
        // The inner scope destroys the application, and with it the X connection, before the
        // server is stopped at the end of main.
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    g_server = nullptr;
    return result;
}
