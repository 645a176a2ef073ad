/*
 * Simulates edit, combo and popup controls in memory, so that tests can type, pick and move the
 * focus without a real toolkit. Key downs and characters go to the control's sink first; the
 * control acts on them itself only if the handler asked for default handling. Focus, clipboard and
 * text metrics live in the current FakePlatform, and under another platform the code falls back to
 * fixed values or does nothing. A handler may delete the control, so code that runs after a
 * delivery checks for that before touching members.
 */
#include "tests/support/FakeControls.h"

#include <algorithm>

#include "platform/TextConversion.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"

namespace fake {

namespace {

// Lies above the space character, so the test for printable characters in SendChar has to exclude
// it by name.
constexpr uint32_t kDeleteCharacter = 0x7F;

// Folds ASCII letters only: 'A' becomes 'a', while 'É' comes back unchanged and so matches only
// itself.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

}  // namespace

template <class Interface>
void FakeControlWindow<Interface>::SetFocus() {
    // The window losing the focus hears of it, as on a desktop.
    auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    platform::Window* losing = platform != nullptr ? platform->focus : nullptr;
    if (platform != nullptr) {
        // Set before the losing window is told, so its handler already sees the new focus.
        // Focusing the same control again notifies nobody.
        platform->focus = this;
    }
    if (losing != nullptr && losing != this && losing->GetSink() != nullptr) {
        losing->GetSink()->OnKillFocus(this);
    }
}

template <class Interface>
bool FakeControlWindow<Interface>::HasFocus() const {
    const auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    return platform != nullptr && platform->focus == this;
}

template <class Interface>
void FakeControlWindow<Interface>::Post(std::function<void()> call) {
    // The closure shares ownership of the alive flag, so the flag can be read after the control is
    // gone. It must be tested first: only when it is true may self be dereferenced.
    std::function<void()> guarded = [alive = alive_, self = this, call = std::move(call)] {
        if (*alive && self->IsWindow()) {
            call();
        }
    };
    // A parent that no longer exists leaves the calls with the control, where they die with it.
    platform::Window* parent = window_.GetParent();
    auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    // The parent pointer may dangle, so it is only compared with the platform's list of windows;
    // IsWindow is called on it once it has been found there.
    const bool parentExists =
        parent != nullptr && platform != nullptr &&
        std::any_of(platform->Windows().begin(), platform->Windows().end(),
                    [parent](FakeWindow* window) { return window == parent; });
    if (parentExists && parent->IsWindow()) {
        parent->Post(std::move(guarded));
    } else {
        window_.Post(std::move(guarded));
    }
}

// SetFocus, HasFocus and Post are defined in this file and not in the header, so each interface in
// use needs an instantiation here, or linking fails.
template class FakeControlWindow<platform::EditControl>;
template class FakeControlWindow<platform::ComboControl>;
template class FakeControlWindow<platform::PopupWindow>;

FakeEditControl::~FakeEditControl() {
    if (auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform())) {
        platform->Forget(this);
    }
}

void FakeEditControl::SetText(const std::u16string& text) {
    text_ = text;
    selectionStart_ = selectionEnd_ = 0;
}

// Keeps 0 <= start <= end <= length, which Insert relies on. A negative end means the end of the
// text, and an end before the start collapses onto it: in "abc", (1, -1) selects 1 to 3 and (2, 1)
// gives a caret at 2.
void FakeEditControl::SetSelection(int32_t start, int32_t end) {
    const auto length = static_cast<int32_t>(text_.size());
    selectionStart_ = std::clamp(start, 0, length);
    selectionEnd_ = end < 0 ? length : std::clamp(end, selectionStart_, length);
}

// Replaces the selection and leaves the caret behind the new text: "abcd" with 1 to 3 selected and
// "X" inserted becomes "aXd" with the caret at 2. An empty text just deletes the selection.
void FakeEditControl::Insert(std::u16string_view text) {
    text_.replace(static_cast<std::size_t>(selectionStart_),
                  static_cast<std::size_t>(selectionEnd_ - selectionStart_), text);
    selectionStart_ = selectionEnd_ = selectionStart_ + static_cast<int32_t>(text.size());
}

void FakeEditControl::Paste() {
    auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    // With no clipboard content the selection stays as it is instead of being deleted. The pasted
    // text does not pass through the sink's OnChar.
    if (platform != nullptr && platform->clipboard) {
        Insert(platform::FromUtf8(platform::TextBeforeZero(*platform->clipboard)));
    }
}

void FakeEditControl::Copy() {
    auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    // Copying without a selection leaves the clipboard's content alone.
    if (platform == nullptr || !HasSelectedText()) {
        return;
    }
    auto source = std::make_unique<platform::DataSource>();
    const std::u16string selected =
        text_.substr(static_cast<std::size_t>(selectionStart_),
                     static_cast<std::size_t>(selectionEnd_ - selectionStart_));
    source->CacheText(platform::ToUtf8(selected) + std::string(1, '\0'));
    platform->GetClipboard().SetData(std::move(source));
}

void FakeEditControl::Cut() {
    if (HasSelectedText()) {
        // Must come before the insertion, which removes the selected text and collapses the
        // selection.
        Copy();
        Insert(u"");
    }
}

// Every UTF-16 unit has the same width: at a charWidth of 7 and a lineHeight of 15, "abc" measures
// 21 by 15.
platform::Size FakeEditControl::MeasureText(std::u16string_view text) const {
    const auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    const int32_t width = platform != nullptr ? platform->metrics.charWidth : 1;
    const int32_t height = platform != nullptr ? platform->metrics.lineHeight : 1;
    return {static_cast<int32_t>(text.size()) * width, height};
}

void FakeEditControl::SendChar(uint32_t character) {
    if (Sink() == nullptr) {
        return;
    }
    platform::WindowSink* sink = Sink();
    const bool typed = Deliver([&] { sink->OnChar(character, 1, 0); });
    // Deliver returns false if the handler deleted the control, so the order of the two tests
    // keeps IsWindow from being called on a dead object.
    if (!typed || !IsWindow()) {
        return;
    }
    if (character == platform::VK_BACK) {
        // Backspace without a selection first selects the unit before the caret, so the empty
        // insertion below deletes it: a caret at 3 removes unit 2. At position 0 nothing is
        // removed.
        if (selectionStart_ == selectionEnd_ && selectionStart_ > 0) {
            --selectionStart_;
        }
        Insert(u"");
    } else if (character >= platform::VK_SPACE && character != kDeleteCharacter) {
        Insert(std::u16string(1, static_cast<char16_t>(character)));
    }
}

void FakeEditControl::PressKey(uint32_t key, std::vector<uint32_t> characters) {
    if (Sink() == nullptr) {
        return;
    }
    // Taken before the handler runs, so the loop below can ask about the control's life without
    // going through the control.
    const std::weak_ptr<bool> life = Life();
    platform::WindowSink* sink = Sink();
    const bool moved = Deliver([&] { sink->OnKeyDown(key, 1, 0); });
    if (moved && IsWindow()) {
        // Read after the delivery, because the handler may have changed the text.
        const auto length = static_cast<int32_t>(text_.size());
        if (key == platform::VK_LEFT) {
            selectionStart_ = selectionEnd_ = std::max(selectionStart_ - 1, 0);
        } else if (key == platform::VK_RIGHT) {
            selectionStart_ = selectionEnd_ = std::min(selectionEnd_ + 1, length);
        } else if (key == platform::VK_HOME) {
            selectionStart_ = selectionEnd_ = 0;
        } else if (key == platform::VK_END) {
            selectionStart_ = selectionEnd_ = length;
        }
    }
    // The characters follow even if the sink kept the key down to itself; only the end of the
    // control or its window stops them.
    for (uint32_t character : characters) {
        if (life.expired() || !IsWindow()) {
            return;
        }
        SendChar(character);
    }
}

void FakeEditControl::Type(const std::u16string& text) {
    const std::weak_ptr<bool> life = Life();
    for (char16_t unit : text) {
        if (life.expired() || !IsWindow()) {
            return;
        }
        SendChar(unit);
    }
}

FakeComboControl::~FakeComboControl() {
    if (auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform())) {
        platform->Forget(this);
    }
}

std::u16string FakeComboControl::GetItemText(int32_t index) const {
    // Any index out of range, including the -1 for no selection, gives an empty text.
    return index >= 0 && index < GetCount() ? items_[static_cast<std::size_t>(index)]
                                            : std::u16string();
}

// The first match in list order wins: with "Arial", "Calibri" and "Cambria", the prefix "ca"
// selects index 1. An empty prefix matches the first item. Without a match the selection and the
// text stay as they were.
int32_t FakeComboControl::SelectStringPrefix(const std::u16string& prefix) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::u16string& item = items_[i];
        // std::equal reads as many units from the item as the prefix has, so shorter items must be
        // skipped.
        if (item.size() < prefix.size()) {
            continue;
        }
        if (std::equal(prefix.begin(), prefix.end(), item.begin(),
                       [](char16_t a, char16_t b) { return Lower(a) == Lower(b); })) {
            SetCurSel(static_cast<int32_t>(i));
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void FakeComboControl::SetCurSel(int32_t index) {
    // An index out of range clears the selection, and with it the text. The sink is not told.
    current_ = index >= 0 && index < GetCount() ? index : -1;
    text_ = GetItemText(current_);
}

int32_t FakeComboControl::MeasureText(std::u16string_view text) const {
    const auto* platform = dynamic_cast<FakePlatform*>(&platform::CurrentPlatform());
    return static_cast<int32_t>(text.size()) *
           (platform != nullptr ? platform->metrics.charWidth : 1);
}

void FakeComboControl::Pick(int32_t index) {
    // The selection is changed and the list closed before the sink hears of it, so its handler
    // reads the new item. No member is used after the call, which may delete the control.
    SetCurSel(index);
    dropped_ = false;
    if (Sink() != nullptr) {
        Sink()->OnCommand(GetId(), platform::CBN_SELENDOK, this);
    }
}

void FakeComboControl::PressKey(uint32_t key) {
    if (Sink() == nullptr) {
        return;
    }
    platform::WindowSink* sink = Sink();
    const bool moved = Deliver([&] { sink->OnKeyDown(key, 1, 0); });
    if (moved && IsWindow()) {
        if (key == platform::VK_DOWN) {
            // From no selection (-1) Down goes to item 0, and it stops at the last item. In an
            // empty list the result is -1, so nothing gets selected.
            SetCurSel(std::min(current_ + 1, GetCount() - 1));
        } else if (key == platform::VK_UP) {
            SetCurSel(std::max(current_ - 1, 0));
        }
    }
}

void FakeComboControl::ReleaseKey(uint32_t key) {
    if (Sink() != nullptr) {
        // Called without Deliver, since the control has no action of its own for a key release.
        Sink()->OnKeyUp(key, 1, 0);
    }
}

}  // namespace fake
