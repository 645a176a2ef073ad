#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include "app/CaptionBar.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/ribbon/ElidedLabel.h"
#include "app/ribbon/RibbonBar.h"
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

constexpr int kRelayoutSteps = 3;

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

// The text a widget draws, or none when it draws no text.
QString DrawnText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    const auto* tool = qobject_cast<const QToolButton*>(widget);
    if (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Why a widget's text would show cut, or empty when it shows whole: it is
// given less than it asks for, or part of it lies outside a parent.
std::string WhyCut(const QWidget* widget) {
    const QString text = DrawnText(widget);
    if (text.isEmpty()) {
        return {};
    }
    if (const auto* elided = dynamic_cast<const app::ribbon::ElidedLabel*>(widget)) {
        // Whole words and "…", or the whole text.
        const QString shown = elided->ShownText();
        const QString words = shown.endsWith(QChar(0x2026)) ? shown.chopped(1) : shown;
        const bool wordEnd = shown == text || (text.startsWith(words) &&
                                               (words.isEmpty() || text.at(words.size()) == ' '));
        if (!wordEnd ||
            elided->fontMetrics().horizontalAdvance(shown) > elided->contentsRect().width()) {
            return "elided to \"" + shown.toStdString() + "\"";
        }
    } else if (widget->width() < widget->sizeHint().width() ||
               widget->height() < widget->fontMetrics().height()) {
        // Buttons may lose their padding in height, not a line of text.
        return "squeezed to " + std::to_string(widget->width()) + " x " +
               std::to_string(widget->height()) + " of " +
               std::to_string(widget->sizeHint().width()) + " x " +
               std::to_string(widget->fontMetrics().height());
    }
    for (const QWidget* inner = widget; !inner->isWindow(); inner = inner->parentWidget()) {
        const QRect within(inner->mapTo(inner->parentWidget(), QPoint(0, 0)), inner->size());
        if (!inner->parentWidget()->rect().contains(within)) {
            return "outside " + inner->parentWidget()->objectName().toStdString();
        }
    }
    return {};
}

// Every visible button and label of the ribbon and the caption bar shows its
// whole text or whole words and "…", and no two buttons overlap, at every
// width a window without a window manager may take, in looks of different
// paddings, a look also being changed while the window is narrow.
TEST_F(TinyWindow, RibbonAndCaptionBarNeverShowACutWord) {
    ASSERT_TRUE(Start());
    app::MainWindow& window = Window();
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.setMinimumSize(0, 0);
    const auto check = [&window](const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<QWidget*> shown;
        for (QWidget* bar :
             {static_cast<QWidget*>(window.Ribbon()), static_cast<QWidget*>(window.Caption())}) {
            for (QWidget* child : bar->findChildren<QWidget*>()) {
                if (child->isVisible()) {
                    shown.push_back(child);
                }
            }
        }
        std::vector<QRect> buttons;
        for (QWidget* widget : shown) {
            EXPECT_EQ(WhyCut(widget), "")
                << DrawnText(widget).toStdString() << " (" << widget->metaObject()->className()
                << " " << widget->objectName().toStdString() << ")";
            if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
                const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
                for (const QRect& other : buttons) {
                    EXPECT_FALSE(place.intersects(other))
                        << DrawnText(widget).toStdString() << " overlaps another button";
                }
                buttons.push_back(place);
            }
        }
    };
    const uint32_t looks[] = {app::cmd::LookOffice2007Blue, app::cmd::LookWindows2000,
                              app::cmd::LookWindows7};
    const int widths[] = {1280, 1024, 800, 600, 400, 300, 200, 150, 100};
    for (const uint32_t look : looks) {
        window.resize(320, 600);
        Settle();
        window.Commands().Run(look);
        // A new look relayouts in steps, each posted by the one before.
        for (int step = 0; step < kRelayoutSteps; ++step) {
            Settle();
        }
        const std::string named = "look " + std::to_string(look);
        check(named + " chosen at 320 x 600");
        for (const int height : {600, 150}) {
            for (const int width : widths) {
                window.resize(width, height);
                Settle();
                check(named + " at " + std::to_string(width) + " x " + std::to_string(height));
            }
        }
    }
}

}  // namespace
}  // namespace apptest
