#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The standard plain 8-bit text format (UTF-8 here).
inline constexpr uint32_t CF_TEXT = 1;

// Data offered for transfer, owned by whoever holds it: the grid until it is
// handed to the clipboard, the clipboard from then on. Holds the text block
// exactly as written, its terminating zero included; the toolkit gives other
// programs the bytes before that zero.
class DataSource {
  public:
    void CacheText(std::string block) { text_ = std::move(block); }
    bool HasText() const { return text_.has_value(); }
    // The block as cached; empty when no text was cached.
    const std::string& TextBlock() const {
        static const std::string kNone;
        return text_ ? *text_ : kNone;
    }

  private:
    std::optional<std::string> text_;
};

// A reader over data another program (or this one) offers: the clipboard's
// content for one paste, or the data of a drag.
class DataObject {
  public:
    virtual ~DataObject() = default;
    // Whether the plain text format is offered.
    virtual bool IsTextAvailable() const = 0;
    // The offered text block, all of its bytes (a zero byte may stand inside
    // or at the end); none when it is not offered or cannot be had.
    virtual std::optional<std::string> GetTextBlock() const = 0;
};

// The desktop's clipboard.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Whether plain text is offered now.
    virtual bool HasText() const = 0;
    // Replaces the clipboard's content; the clipboard owns the source from now on.
    virtual void SetData(std::unique_ptr<DataSource> source) = 0;
    // A reader over the clipboard's content as it is now.
    virtual std::unique_ptr<DataObject> AttachReader() = 0;
};

// The bytes of a text block before its first zero byte (all of them when there is none).
inline std::string_view TextBeforeZero(std::string_view block) {
    return block.substr(0, block.find('\0'));
}

// A reader over one text block held in memory.
class TextDataObject final : public DataObject {
  public:
    explicit TextDataObject(std::optional<std::string> block) : block_(std::move(block)) {}
    bool IsTextAvailable() const override { return block_.has_value(); }
    std::optional<std::string> GetTextBlock() const override { return block_; }

  private:
    std::optional<std::string> block_;
};

}  // namespace platform
