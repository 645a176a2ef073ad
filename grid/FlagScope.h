#pragma once

#include <utility>

namespace grid {

// Sets a flag for as long as it lives.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

// Gives a flag a value for as long as it lives, then puts back the one it had.
class FlagSetting {
  public:
    FlagSetting(bool& flag, bool value) : flag_(flag), previous_(std::exchange(flag, value)) {}
    ~FlagSetting() { flag_ = previous_; }
    FlagSetting(const FlagSetting&) = delete;
    FlagSetting& operator=(const FlagSetting&) = delete;

  private:
    bool& flag_;
    const bool previous_;
};

}  // namespace grid
