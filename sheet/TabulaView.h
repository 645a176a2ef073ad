#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/Platform.h"
#include "sheet/TabulaDoc.h"
#include "sheet/TabulaGrid.h"

namespace sheet {

// Command identifiers the view's context menu sends.
inline constexpr uint32_t ID_EDIT_COPY = 57634;
inline constexpr uint32_t ID_EDIT_CUT = 57635;
inline constexpr uint32_t ID_EDIT_PASTE = 57637;
inline constexpr uint32_t ID_EDIT_SELECT_ALL = 57642;

// Hosts a document's sheet: lays it out on the first update, keeps it the size
// of the view, routes commands to it first and relabels the headings when its
// selection changes. Owns the sheet from the first update on.
class CTabulaView : public platform::WindowSink {
  public:
    explicit CTabulaView(CTabulaDoc& document) : document_(document) {}
    ~CTabulaView() override;
    CTabulaView(const CTabulaView&) = delete;
    CTabulaView& operator=(const CTabulaView&) = delete;

    // Makes the view's own window inside the parent; false when the toolkit cannot.
    bool Create(platform::Window* parent, const platform::Rect& rect, uint32_t id);
    platform::Window* GetViewWindow() const { return window_.get(); }

    // Runs once: takes the document's sheet, lays it out and, for a document
    // read from a file, lays the saved sheet over that.
    void OnInitialUpdate();
    CTabulaGrid* Grid() const { return grid_.get(); }
    CTabulaDoc& GetDocument() const { return document_; }

    // Where the view tells the user of something a command could not do in
    // full (a paste cut off at the sheet's edge); nothing is told without one.
    void SetStatusTeller(std::function<void(std::u16string_view)> tell) { tell_ = std::move(tell); }

    // Offers a command to the sheet first; true when someone handled it.
    bool OnCmdMsg(uint32_t id);

    void OnSize(uint32_t type, int32_t width, int32_t height) override;
    intptr_t OnNotify(uint32_t id, const platform::NMHDR& header) override;
    bool OnCommand(uint32_t id, uint32_t code, platform::Window* source) override;
    int OnQueryCommandEnabled(uint32_t id) override;
    // Shows the sheet's menu (Cut, Copy, Paste) and runs the command chosen.
    void OnContextMenu(platform::Window* source, platform::Point screen) override;
    void OnRButtonUp(uint32_t flags, platform::Point point) override;

  private:
    void LayOutSheet();
    // Where a menu asked for from the keyboard opens: at the focus cell, or at
    // the sheet's top-left corner when no cell has the focus or it is out of sight.
    platform::Point KeyboardMenuPoint();

    CTabulaDoc& document_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<CTabulaGrid> grid_;
    std::function<void(std::u16string_view)> tell_;
};

}  // namespace sheet
