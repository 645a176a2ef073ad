#include "app/ribbon/KeyTips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace app::ribbon {

KeyTips::KeyTips(RibbonBar& ribbon, QWidget& window)
    : QObject(&window), ribbon_(ribbon), window_(window) {
    QApplication::instance()->installEventFilter(this);
}

KeyTips::~KeyTips() {
    QApplication::instance()->removeEventFilter(this);
}

QStringList KeyTips::ShownTips() const {
    QStringList tips;
    for (const KeyTipTarget& target : targets_) {
        tips.push_back(target.tip);
    }
    return tips;
}

void KeyTips::ShowTop() {
    Show(ribbon_.TopLevelKeyTips(), Level::Top);
}

void KeyTips::Hide() {
    for (const QPointer<QLabel>& label : labels_) {
        delete label.data();
    }
    labels_.clear();
    targets_.clear();
    level_ = Level::Off;
}

void KeyTips::Show(std::vector<KeyTipTarget> targets, Level level) {
    if (level_ == Level::Off) {
        returnFocus_ = QApplication::focusWidget();
    }
    Hide();
    // What has given way in a narrow window is not reached by a letter either.
    std::erase_if(targets, [](const KeyTipTarget& target) {
        return target.widget != nullptr && !target.widget->isVisible();
    });
    // With the ribbon hidden there is nothing to type, and keys go on as usual.
    if (targets.empty()) {
        return;
    }
    targets_ = std::move(targets);
    level_ = level;
    for (const KeyTipTarget& target : targets_) {
        if (target.widget == nullptr || target.tip.isEmpty()) {
            continue;
        }
        auto* label = new QLabel(target.tip, &window_);
        label->setObjectName(QStringLiteral("KeyTip"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignCenter);
        label->adjustSize();
        // A greyed element shows a greyed tip, as its letter does nothing.
        label->setEnabled(target.widget->isEnabled());
        // Under a wide, low element (a small button, a check box) the tip stands
        // at its icon; under anything else, at its middle.
        const bool wide = target.widget->width() > 2 * target.widget->height();
        const int x = wide ? target.widget->height() / 2 : target.widget->width() / 2;
        const QPoint under = target.widget->mapTo(&window_, QPoint(x, target.widget->height()));
        label->move(under.x() - label->width() / 2, under.y() - label->height() / 2);
        label->show();
        label->raise();
        labels_.emplace_back(label);
    }
}

bool KeyTips::Type(const QString& letter) {
    for (const KeyTipTarget& target : targets_) {
        if (target.tip.compare(letter, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (target.widget != nullptr && !target.widget->isEnabled()) {
            return true;
        }
        if (target.category >= 0) {
            ribbon_.SelectCategory(target.category);
            Show(ribbon_.CategoryKeyTips(target.category), Level::Category);
            return true;
        }
        const auto run = target.run;
        Leave();
        if (run) {
            run();
        }
        return true;
    }
    return false;
}

bool KeyTips::BelongsToWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->window() == &window_;
}

bool KeyTips::WouldShow() const {
    for (const KeyTipTarget& target : ribbon_.TopLevelKeyTips()) {
        if (target.widget == nullptr || target.widget->isVisible()) {
            return true;
        }
    }
    return false;
}

void KeyTips::Leave() {
    Hide();
    // The letters are typed where the keyboard was; it goes back there.
    if (returnFocus_ != nullptr && returnFocus_->isVisible() &&
        QApplication::focusWidget() != returnFocus_) {
        returnFocus_->setFocus(Qt::OtherFocusReason);
    }
    returnFocus_ = nullptr;
}

bool KeyTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key that runs a shortcut never comes as a key press: Alt held
            // with it was part of a combination, not Alt alone.
            if (key->key() != Qt::Key_Alt) {
                altAlone_ = false;
            }
            if (!BelongsToWindow(watched) || QApplication::activePopupWidget() != nullptr) {
                break;
            }
            // While the tips show, every key is theirs, shortcuts included; and
            // an Alt that shows them is not the menu bar's to take as well.
            if (level_ != Level::Off || (key->key() == Qt::Key_Alt && WouldShow())) {
                key->accept();
                return true;
            }
            break;
        }
        case QEvent::Shortcut:
            altAlone_ = false;
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!BelongsToWindow(watched) || QApplication::activePopupWidget() != nullptr) {
                if (key->key() != Qt::Key_Alt) {
                    altAlone_ = false;
                }
                break;
            }
            // Systems differ in whether Alt's own press already carries the Alt modifier.
            altAlone_ = key->key() == Qt::Key_Alt &&
                        (key->modifiers() & ~Qt::KeyboardModifiers(Qt::AltModifier)) == 0;
            if (level_ == Level::Off) {
                if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
                    ShowTop();
                    return true;
                }
                break;
            }
            if (key->key() == Qt::Key_Escape) {
                if (level_ == Level::Category) {
                    ShowTop();
                } else {
                    Leave();
                }
                return true;
            }
            // Alt's release ends the tips, unless it turns out to be part of a combination.
            if (key->key() == Qt::Key_Alt) {
                return true;
            }
            if (key->key() == Qt::Key_F10) {
                Leave();
                return true;
            }
            const QString text = key->text().trimmed();
            if (!text.isEmpty() && Type(text)) {
                return true;
            }
            Leave();
            return true;
        }
        case QEvent::KeyRelease: {
            if (!BelongsToWindow(watched)) {
                break;
            }
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt && altAlone_) {
                altAlone_ = false;
                if (level_ == Level::Off) {
                    ShowTop();
                } else {
                    Leave();
                }
                // The menu bar must not take the same Alt for its own.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::WindowDeactivate:
            altAlone_ = false;
            if (level_ != Level::Off) {
                Hide();
            }
            returnFocus_ = nullptr;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app::ribbon
