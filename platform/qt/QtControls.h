#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "platform/Controls.h"
#include "platform/qt/DefaultRequests.h"
#include "platform/qt/QtWidgetWindow.h"

namespace platform::qt {

// A QLineEdit whose keys and focus changes reach the sink first; what the
// sink passes on to Default() goes to QLineEdit's own handling.
class EditWidget final : public QLineEdit {
  public:
    EditWidget(QWidget* parent, WindowSink* sink);
    void Detach() { sink_ = nullptr; }
    WindowSink* Sink() const { return sink_; }
    DefaultRequests& Defaults() { return defaults_; }
    void RequestDefault() { defaults_.Request(); }
    void DeliverChar(uint32_t character);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    WindowSink* sink_;
    DefaultRequests defaults_;
};

class QtEditControl final : public QtWidgetWindow<EditControl> {
  public:
    QtEditControl(EditWidget* widget, WindowSink* sink, Window* parent, uint32_t id);

    void SetText(const std::u16string& text) override;
    std::u16string GetText() const override;
    void SetSelection(int32_t start, int32_t end) override;
    void ScrollCaretIntoView() override {}
    void SetFont(const FontObject* font) override;
    const FontObject* GetFont() const override { return font_; }
    void Paste() override;
    bool HasSelectedText() const override;
    void Copy() override;
    void Cut() override;
    Size MeasureText(std::u16string_view text) const override;
    void SendChar(uint32_t character) override;
    void Default() override;

  private:
    void BeforeWidgetGoes() override;

    QPointer<EditWidget> widget_;
    const FontObject* font_ = nullptr;
};

// A drop-down list (no free text) whose keys and focus changes reach the sink
// first. Picks and closes of the open list reach the sink as commands.
class ComboWidget final : public QComboBox {
  public:
    ComboWidget(QWidget* parent, WindowSink* sink, Window* window, uint32_t id);
    void Detach() { sink_ = nullptr; }
    WindowSink* Sink() const { return sink_; }
    DefaultRequests& Defaults() { return defaults_; }
    void RequestDefault() { defaults_.Request(); }
    void showPopup() override;
    void hidePopup() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Command(uint32_t code);
    void PlacePopupBelow();
    // Handles a key pressed in the open list as the list's key policy says;
    // true when the key has been handled.
    bool HandleOpenListKey(QKeyEvent& key);
    // Chooses the first item (or the last) of a list with nothing chosen.
    void ChooseEnd(bool first);
    // Takes the highlighted item, closes the list and tells the sink the
    // key that left it: its release, or else its press.
    void Leave(const QKeyEvent& key, bool onRelease);
    // Closes the open list without a pick and hands the paste key on.
    void PasteBesideTheList(const QKeyEvent& key);
    // Highlights the next item after the highlighted one (or the first item)
    // that begins with the letter, in either case.
    void TypeAhead(const QString& letter);
    // The item the open list shows highlighted, or -1.
    int HighlightedRow() const;

    WindowSink* sink_;
    Window* window_;
    uint32_t id_;
    DefaultRequests defaults_;
    bool picked_ = false;
    bool ignoreHeldRelease_ = false;
};

class QtComboControl final : public QtWidgetWindow<ComboControl> {
  public:
    QtComboControl(ComboWidget* widget, WindowSink* sink, Window* parent, uint32_t id,
                   int32_t droppedHeight);

    void AddString(const std::u16string& text) override;
    int32_t GetCount() const override;
    std::u16string GetItemText(int32_t index) const override;
    int32_t SelectStringPrefix(const std::u16string& prefix) override;
    int32_t GetCurSel() const override;
    void SetCurSel(int32_t index) override;
    std::u16string GetWindowText() const override;
    void SetWindowText(const std::u16string& text) override;
    void SetFont(const FontObject* font) override;
    void SetSelectionFieldHeight(int32_t height) override;
    void SetDroppedWidth(int32_t width) override;
    void ShowDropDown(bool show) override;
    bool IsDroppedDown() const override;
    // The open list's own window counts as part of the control.
    bool HasFocus() const override;
    int32_t MeasureText(std::u16string_view text) const override;
    void Default() override;

  private:
    void BeforeWidgetGoes() override;

    QPointer<ComboWidget> widget_;
    int32_t droppedHeight_;
    // A text set from outside that is none of the items: shown and read back
    // as the list's text until an item is chosen.
    std::optional<QString> unlistedText_;
};

}  // namespace platform::qt
