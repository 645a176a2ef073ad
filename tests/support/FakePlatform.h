#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/FakeControls.h"
#include "tests/support/FakePopup.h"
#include "tests/support/FakeSurface.h"
#include "tests/support/FakeWindow.h"

namespace fake {

// A predictable platform for unit tests: classic colours and metrics, fixed
// text metrics, windows that record, an in-memory clipboard. Installs itself
// as the current platform for its lifetime.
class FakePlatform final : public platform::Platform,
                           private platform::System,
                           private platform::Clipboard {
  public:
    FakePlatform();
    ~FakePlatform() override;

    platform::System& GetSystem() override { return *this; }
    platform::Clipboard& GetClipboard() override { return *this; }
    std::unique_ptr<platform::Window> CreateChildWindow(platform::WindowSink& sink,
                                                        platform::Window* parent,
                                                        const platform::Rect& rect, uint32_t style,
                                                        uint32_t id) override;
    std::unique_ptr<platform::EditControl> CreateEdit(platform::WindowSink& sink,
                                                      platform::Window* parent,
                                                      const platform::Rect& rect, uint32_t style,
                                                      uint32_t id) override;
    std::unique_ptr<platform::ComboControl> CreateCombo(platform::WindowSink& sink,
                                                        platform::Window* parent,
                                                        const platform::Rect& rect, uint32_t style,
                                                        uint32_t id) override;
    uint32_t TrackPopupMenu(const std::vector<platform::MenuItem>& items, platform::Point screen,
                            platform::Window* owner) override {
        menus.push_back({items, screen, owner});
        return menuChoice;
    }
    std::unique_ptr<platform::PopupWindow> CreatePopup(platform::WindowSink& sink,
                                                       platform::Window* parent) override;
    bool RegisterDropTarget(platform::Window& window, platform::DropTargetSink& target) override;
    void RevokeDropTarget(platform::Window& window) override { dropTargets.erase(&window); }

    // --- settings a test may change ---
    struct ShownMenu {
        std::vector<platform::MenuItem> items;
        platform::Point screen;
        platform::Window* owner;
    };
    std::vector<ShownMenu> menus;
    uint32_t menuChoice = 0;
    std::map<platform::SystemColor, platform::COLORREF> colours;
    platform::KeyModifiers modifiers;
    bool canCreateControls = true;
    FakeTextMetrics metrics;
    bool hasScreen = true;
    bool canCreateWindows = true;
    std::optional<uint32_t> wheelScrollLines = 3;
    platform::LOGFONT messageFont;
    platform::Window* focus = nullptr;
    platform::Window* capture = nullptr;
    std::vector<std::u16string> messages;
    int waitCursorDepth = 0;
    int maxWaitCursorDepth = 0;
    // The clipboard's text block as offered, terminator and all; none when it
    // offers no text (an image, say).
    std::optional<std::string> clipboard;
    bool applicationActive = true;
    bool canCreatePopups = true;
    bool canRegisterDropTargets = true;
    int dropTargetRegistrations = 0;
    std::map<platform::Window*, platform::DropTargetSink*> dropTargets;
    int clipboardWrites = 0;
    uint32_t tickCount = 0;

    // The windows made so far, in order; destroyed ones stay listed as dead.
    std::vector<FakeWindow*>& Windows() { return windows_; }
    // The edit and list controls made so far that still exist, in order.
    std::vector<FakeEditControl*>& Edits() { return edits_; }
    std::vector<FakeComboControl*>& Combos() { return combos_; }
    FakeEditControl* LastEdit() const { return edits_.empty() ? nullptr : edits_.back(); }
    FakeComboControl* LastCombo() const { return combos_.empty() ? nullptr : combos_.back(); }
    // The popups made so far that still exist, in order.
    FakePopup* LastPopup() const { return popups_.empty() ? nullptr : popups_.back(); }
    void Forget(FakeEditControl* edit);
    void Forget(FakeComboControl* combo);
    void Forget(FakeWindow* window);
    void Forget(FakePopup* popup);

    // A destroyed window takes its child windows with it once the current
    // event is over, as a toolkit widget deletes its children when it is
    // itself deleted later; a child control's sink then hears PostNcDestroy
    // (an in-place editor deletes itself there).
    void DestroyChildrenLater(const platform::Window* parent);
    // Destroys the children waiting for it, and theirs; returns how many.
    // The platform does this at the latest when it goes away.
    int DeliverDeferredDeletes();
    std::size_t DeferredDeleteCount() const { return doomed_.size(); }

  private:
    platform::COLORREF GetSysColor(platform::SystemColor index) const override;
    int32_t GetSystemMetric(platform::SystemMetric index) const override;
    platform::LOGFONT GetMessageFont() const override { return messageFont; }
    std::unique_ptr<platform::Surface> CreateScreenSurface() override;
    uint32_t GetTickCount() const override { return tickCount; }
    uint32_t GetDoubleClickTime() const override { return 500; }
    std::optional<uint32_t> GetWheelScrollLines() const override { return wheelScrollLines; }
    void PushWaitCursor() override;
    void PopWaitCursor() override { --waitCursorDepth; }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }

    bool HasText() const override { return clipboard.has_value(); }
    void SetData(std::unique_ptr<platform::DataSource> source) override {
        ++clipboardWrites;
        clipboard = source && source->HasText() ? std::optional(source->TextBlock()) : std::nullopt;
    }
    std::unique_ptr<platform::DataObject> AttachReader() override {
        return std::make_unique<platform::TextDataObject>(clipboard);
    }

    platform::KeyModifiers GetKeyModifiers() const override { return modifiers; }
    bool IsApplicationActive() const override { return applicationActive; }

    std::vector<FakeWindow*> windows_;
    std::vector<FakeEditControl*> edits_;
    std::vector<FakeComboControl*> combos_;
    struct Doomed {
        platform::Window* window;
        std::weak_ptr<bool> life;
    };
    std::deque<Doomed> doomed_;
    std::vector<FakePopup*> popups_;
    platform::ScopedPlatform installed_;
};

}  // namespace fake
