#pragma once

#include <cstdint>

#include "platform/DropTarget.h"

namespace grid {

class CGridCtrl;

// Makes the grid's window a drop target and hands what is dragged over it to
// the grid, which accepts nothing. Registered at the grid's first size
// notification, until the window is destroyed.
class CGridDropTarget final : public platform::DropTargetSink {
  public:
    CGridDropTarget() = default;
    ~CGridDropTarget() override;
    CGridDropTarget(const CGridDropTarget&) = delete;
    CGridDropTarget& operator=(const CGridDropTarget&) = delete;

    // False when already registered, while its own registration runs, or
    // when the toolkit refuses (the next size notification tries again).
    bool Register(CGridCtrl* grid);
    void Revoke();
    bool IsRegistered() const { return registered_; }

    uint32_t OnDragEnter(platform::Window& window, const platform::DataObject& data,
                         uint32_t keyState, platform::Point point) override;
    uint32_t OnDragOver(platform::Window& window, const platform::DataObject& data,
                        uint32_t keyState, platform::Point point) override;
    void OnDragLeave(platform::Window& window) override;
    bool OnDrop(platform::Window& window, const platform::DataObject& data, uint32_t effect,
                platform::Point point) override;
    uint32_t OnDragScroll(platform::Window& window, uint32_t keyState,
                          platform::Point point) override;

  private:
    bool IsGridWindow(const platform::Window& window) const;

    CGridCtrl* grid_ = nullptr;           // not owned: the grid holds this target
    platform::Window* window_ = nullptr;  // the registered window, while registered
    bool registered_ = false;
    // Set while Register runs, which must not be entered again meanwhile.
    bool registering_ = false;
};

}  // namespace grid
