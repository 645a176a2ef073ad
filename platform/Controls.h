#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Window.h"

namespace platform {

// Edit control styles.
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;

// What a drop-down list reports to its own sink through OnCommand, with the
// list's identifier: it dropped down, the user picked an item from the open
// list, or the list closed without a pick.
inline constexpr uint32_t CBN_DROPDOWN = 7;
inline constexpr uint32_t CBN_SELENDOK = 9;
inline constexpr uint32_t CBN_SELENDCANCEL = 10;

// Combo box styles.
inline constexpr uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;

// A single-line edit control. Its keys and focus changes reach the sink first
// and go on to the control's own handling when the sink calls Default().
class EditControl : public Window {
  public:
    virtual void SetText(const std::u16string& text) = 0;
    virtual std::u16string GetText() const = 0;
    // Selects [start, end); -1 as end means up to the end of the text.
    virtual void SetSelection(int32_t start, int32_t end) = 0;
    virtual void ScrollCaretIntoView() = 0;
    virtual void SetFont(const FontObject* font) = 0;
    virtual const FontObject* GetFont() const = 0;
    // Inserts the clipboard text at the caret.
    virtual void Paste() = 0;
    virtual bool HasSelectedText() const = 0;
    // Put the selected text on the clipboard; Cut also removes it.
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    // Width and height of a line of text in the control's font.
    virtual Size MeasureText(std::u16string_view text) const = 0;
    // Delivers a typed character through the sink, as if from the keyboard:
    // what the sink passes on to the default handling is typed into the text.
    virtual void SendChar(uint32_t character) = 0;
};

// A drop-down list box. Keys and focus changes reach the sink first, as above.
class ComboControl : public Window {
  public:
    virtual void AddString(const std::u16string& text) = 0;
    virtual int32_t GetCount() const = 0;
    virtual std::u16string GetItemText(int32_t index) const = 0;
    // Selects the first item from the start whose text begins with the prefix,
    // ignoring case; returns its index or -1.
    virtual int32_t SelectStringPrefix(const std::u16string& prefix) = 0;
    virtual int32_t GetCurSel() const = 0;
    virtual void SetCurSel(int32_t index) = 0;
    virtual std::u16string GetWindowText() const = 0;
    virtual void SetWindowText(const std::u16string& text) = 0;
    virtual void SetFont(const FontObject* font) = 0;
    virtual void SetSelectionFieldHeight(int32_t height) = 0;
    virtual void SetDroppedWidth(int32_t width) = 0;
    virtual void ShowDropDown(bool show) = 0;
    virtual bool IsDroppedDown() const = 0;
    // Width of a line of text in the control's font.
    virtual int32_t MeasureText(std::u16string_view text) const = 0;
};

}  // namespace platform
