#pragma once

#include <memory>

#include "platform/Clipboard.h"

class QMimeData;

namespace platform::qt {

// The desktop's CLIPBOARD selection through QClipboard, as plain UTF-8 text.
class QtClipboard final : public Clipboard {
  public:
    bool HasText() const override;
    void SetData(std::unique_ptr<DataSource> source) override;
    std::unique_ptr<DataObject> AttachReader() override;

    // Whether data offers plain text that a paste may take: a list of files
    // offered as text too is still a file list, and is refused.
    static bool OffersPlainText(const QMimeData* data);
    // The offered text's bytes, UTF-8; none when no plain text is offered.
    static std::optional<std::string> PlainTextBytes(const QMimeData* data);
    // Mime data carrying a text block to other programs: the bytes before the
    // block's terminating zero, as text/plain and text/plain;charset=utf-8.
    static std::unique_ptr<QMimeData> ToMimeData(const DataSource& source);
};

}  // namespace platform::qt
