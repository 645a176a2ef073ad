#pragma once

#include <optional>
#include <string>

namespace platform {

// Plain 8-bit text on the system clipboard (UTF-8 here).
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual bool HasText() const = 0;
    virtual std::optional<std::string> GetText() const = 0;
    virtual void SetText(const std::string& bytes) = 0;
};

}  // namespace platform
