#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "app/ribbon/RibbonBar.h"

class QLabel;
class QWidget;

namespace app::ribbon {

// Key tips: Alt (pressed and released alone) or F10 shows a letter under
// each ribbon element; typing a letter runs its command, opens its menu or
// opens its category and shows that category's letters. Escape steps back
// one level; a click or any other key ends the mode. Alt held with another
// key is a combination and shows nothing.
class KeyTips final : public QObject {
  public:
    enum class Level { Off, Top, Category };

    KeyTips(RibbonBar& ribbon, QWidget& window);
    ~KeyTips() override;

    Level CurrentLevel() const { return level_; }
    // The letters shown now.
    QStringList ShownTips() const;
    void ShowTop();
    void Hide();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show(std::vector<KeyTipTarget> targets, Level level);
    bool Type(const QString& letter);
    bool BelongsToWindow(QObject* object) const;
    // Whether Alt would show any letter now (the ribbon may have given way).
    bool WouldShow() const;
    // Hides the tips and gives the keyboard back to where it was.
    void Leave();

    RibbonBar& ribbon_;
    QWidget& window_;
    Level level_ = Level::Off;
    std::vector<KeyTipTarget> targets_;
    std::vector<QPointer<QLabel>> labels_;
    bool altAlone_ = false;
    // Where the keyboard was when the tips came up.
    QPointer<QWidget> returnFocus_;
};

}  // namespace app::ribbon
