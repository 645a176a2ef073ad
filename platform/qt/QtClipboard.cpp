#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <new>

namespace platform::qt {

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");

// What QClipboard offers at the moment of the call, read once per paste.
class ClipboardReader final : public DataObject {
  public:
    bool IsTextAvailable() const override {
        return QtClipboard::OffersPlainText(QGuiApplication::clipboard()->mimeData());
    }
    std::optional<std::string> GetTextBlock() const override {
        return QtClipboard::PlainTextBytes(QGuiApplication::clipboard()->mimeData());
    }
};

bool IsFileList(const QMimeData& data) {
    if (!data.hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

bool QtClipboard::OffersPlainText(const QMimeData* data) {
    return data != nullptr && (data->hasFormat(kPlainUtf8) || data->hasText()) &&
           !IsFileList(*data);
}

std::optional<std::string> QtClipboard::PlainTextBytes(const QMimeData* data) {
    if (!OffersPlainText(data)) {
        return std::nullopt;
    }
    try {
        // The charset-tagged form comes as the sender wrote it; plain text/plain
        // may come through Qt's own decoding, which is UTF-8 on this desktop too.
        const QByteArray bytes =
            data->hasFormat(kPlainUtf8) ? data->data(kPlainUtf8) : data->data(kPlainText);
        return bytes.toStdString();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::unique_ptr<QMimeData> QtClipboard::ToMimeData(const DataSource& source) {
    auto data = std::make_unique<QMimeData>();
    const std::string_view text = TextBeforeZero(source.TextBlock());
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    data->setData(kPlainText, bytes);
    data->setData(kPlainUtf8, bytes);
    return data;
}

bool QtClipboard::HasText() const {
    return OffersPlainText(QGuiApplication::clipboard()->mimeData());
}

void QtClipboard::SetData(std::unique_ptr<DataSource> source) {
    if (!source || !source->HasText()) {
        return;
    }
    // QClipboard takes the mime data over; the source's bytes live on in it.
    QGuiApplication::clipboard()->setMimeData(ToMimeData(*source).release(), QClipboard::Clipboard);
}

std::unique_ptr<DataObject> QtClipboard::AttachReader() {
    return std::make_unique<ClipboardReader>();
}

}  // namespace platform::qt
