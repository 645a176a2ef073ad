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
// one level; a click or any other key ends the mode.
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

    RibbonBar& ribbon_;
    QWidget& window_;
    Level level_ = Level::Off;
    std::vector<KeyTipTarget> targets_;
    std::vector<QPointer<QLabel>> labels_;
    bool altAlone_ = false;
};

}  // namespace app::ribbon
