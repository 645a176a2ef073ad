#pragma once

#include <QWidget>
#include <array>
#include <vector>

class QGridLayout;
class QMenu;
class QToolButton;

namespace app::ribbon {

// How much room a panel takes, from the most to the least.
enum class PanelSize {
    Full,       // every element with its label
    Compact,    // small buttons show their icons only
    Collapsed,  // one drop-down button named after the panel, its commands in a menu
};
inline constexpr std::size_t kPanelSizeCount = 3;

// One panel of a ribbon page: its elements over its title, or, collapsed,
// a single drop-down button. The elements and the menu's contents come from
// the ribbon; the panel owns neither their commands nor their key tips.
class PanelView final : public QWidget {
  public:
    PanelView(const QString& title, const QIcon& icon, QWidget* parent);

    // Large elements take a whole column; small ones stand three to a column.
    void AddElement(QWidget* element, bool large);
    // The collapsed panel's menu, to be filled with the panel's commands.
    QMenu* Menu() const;
    QToolButton* DropDown() const { return dropDown_; }

    PanelSize Size() const { return size_; }
    void SetSize(PanelSize size);
    // The width the panel takes at size; measured once per style and font.
    int WidthFor(PanelSize size);
    // Measures anew next time: the parts' looks have changed.
    void ForgetWidths();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Apply(PanelSize size);
    void ShowLabels(bool shown);

    QWidget* full_;
    QGridLayout* body_;
    QToolButton* dropDown_;
    std::vector<QToolButton*> smallButtons_;
    int gridColumn_ = 0;
    int smallRow_ = 0;
    PanelSize size_ = PanelSize::Full;
    // A width of 0 is not measured yet.
    std::array<int, kPanelSizeCount> widths_{};
};

}  // namespace app::ribbon
