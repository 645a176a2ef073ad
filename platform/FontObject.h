#pragma once

#include <cstdint>

#include "platform/LogFont.h"

namespace platform {

// A realised font: what a surface selects to draw text. The toolkit builds its
// own font from the description when the object is selected; the serial lets
// it cache that font per object and notice when the object was re-created.
class FontObject {
  public:
    FontObject() = default;
    explicit FontObject(const LOGFONT& description) { Create(description); }

    void Create(const LOGFONT& description) {
        description_ = description;
        valid_ = true;
        ++serial_;
    }
    void Delete() {
        valid_ = false;
        ++serial_;
    }
    bool IsValid() const { return valid_; }
    const LOGFONT& Description() const { return description_; }
    uint64_t Serial() const { return serial_; }

  private:
    LOGFONT description_{};
    bool valid_ = false;
    uint64_t serial_ = 0;
};

}  // namespace platform
