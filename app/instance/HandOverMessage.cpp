/*
 * Turns a hand-over into the bytes of one message and back. Encoding builds the body first, since
 * its length goes in front of it. Decoding is meant to be called again with everything received so
 * far: it checks the magic word, then the announced length, and reads the body through BodyReader
 * once all of it is there.
 */
#include "app/instance/HandOverMessage.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>
#include <optional>

namespace app::instance {

namespace {

// Leaves out the literal's terminating NUL: 13 bytes of magic and 4 of length make a header of 17.
constexpr qsizetype kMagicSize = sizeof(kHandOverMagic) - 1;
constexpr qsizetype kLengthSize = sizeof(quint32);
constexpr qsizetype kHeaderSize = kMagicSize + kLengthSize;

void AppendNumber(QByteArray& bytes, quint32 value) {
    char raw[kLengthSize];
    qToLittleEndian(value, raw);
    bytes.append(raw, kLengthSize);
}

// The length counts UTF-8 bytes, not characters: "é" is written as 2.
void AppendText(QByteArray& bytes, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    AppendNumber(bytes, static_cast<quint32>(utf8.size()));
    bytes.append(utf8);
}

// Reads the body front to back; every read is checked against what is left.
class BodyReader {
  public:
    explicit BodyReader(QByteArrayView body) : body_(body) {}

    // Compares with what is left instead of adding to the position, and moves on only after a
    // successful read.
    std::optional<quint32> Number() {
        if (body_.size() - position_ < kLengthSize) {
            return std::nullopt;
        }
        const quint32 value = qFromLittleEndian<quint32>(body_.data() + position_);
        position_ += kLengthSize;
        return value;
    }
    // A non-empty text of valid UTF-8 without NUL characters.
    std::optional<QString> Text() {
        const std::optional<quint32> size = Number();
        // The bound on the size comes before `sliced`, which requires the range to lie within the
        // body.
        if (!size || *size == 0 || *size > kMaxPathBytes || body_.size() - position_ < *size) {
            return std::nullopt;
        }
        const QByteArrayView utf8 = body_.sliced(position_, *size);
        position_ += *size;
        if (utf8.contains('\0')) {
            return std::nullopt;
        }
        // A leading byte-order mark is part of the name, not a marker to drop:
        // dropped, "\xEF\xBB\xBFdocs/a" would open "docs/a".
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        // The conversion to QString is what runs the decoder, so hasError() means something only
        // after this line.
        QString text = decoder(utf8);
        if (decoder.hasError()) {
            return std::nullopt;
        }
        return text;
    }
    bool AtEnd() const { return position_ == body_.size(); }

  private:
    QByteArrayView body_;
    qsizetype position_ = 0;
};

}  // namespace

// With the folder /home/u, "../b/./c" becomes /home/b/c; a file that is already absolute keeps its
// own folder. The cleaning works on the text alone and does not resolve symbolic links.
QStringList HandOver::ResolvedFiles() const {
    QStringList resolved;
    const QDir folder(workingFolder);
    for (const QString& file : files) {
        resolved.push_back(QDir::cleanPath(folder.absoluteFilePath(file)));
    }
    return resolved;
}

// The folder "/a" with the one file "b" gives a body of 4+2 + 4 + 4+1 = 15 bytes and a message of
// 17 + 15 = 32.
QByteArray EncodeHandOver(const HandOver& handOver) {
    QByteArray body;
    AppendText(body, handOver.workingFolder);
    AppendNumber(body, static_cast<quint32>(handOver.files.size()));
    for (const QString& file : handOver.files) {
        AppendText(body, file);
    }
    QByteArray message(kHandOverMagic, kMagicSize);
    AppendNumber(message, static_cast<quint32>(body.size()));
    message.append(body);
    return message;
}

// Of a 32-byte message, 10 or 20 bytes give Incomplete and 33 give Invalid. `out` is left alone
// unless the result is Complete.
DecodeResult DecodeHandOver(const QByteArray& received, HandOver& out) {
    const QByteArrayView magic(kHandOverMagic, kMagicSize);
    // Compares as much of the magic as has come, so a wrong first byte is refused at once and an
    // empty buffer is merely incomplete.
    const qsizetype compared = std::min(received.size(), kMagicSize);
    if (QByteArrayView(received).first(compared) != magic.first(compared)) {
        return DecodeResult::Invalid;
    }
    if (received.size() < kHeaderSize) {
        return DecodeResult::Incomplete;
    }
    const quint32 bodySize = qFromLittleEndian<quint32>(received.constData() + kMagicSize);
    // Tested before waiting for the body, so that a huge announced length does not keep the
    // receiver collecting.
    if (bodySize > kMaxBodyBytes) {
        return DecodeResult::Invalid;
    }
    const qsizetype total = kHeaderSize + static_cast<qsizetype>(bodySize);
    if (received.size() < total) {
        return DecodeResult::Incomplete;
    }
    if (received.size() > total) {
        return DecodeResult::Invalid;
    }
    BodyReader reader(QByteArrayView(received).sliced(kHeaderSize));
    const std::optional<QString> folder = reader.Text();
    // Relative paths are only as good as the folder they are relative to.
    if (!folder || !QDir::isAbsolutePath(*folder)) {
        return DecodeResult::Invalid;
    }
    const std::optional<quint32> count = reader.Number();
    // Bounds the loop below; a count of zero is valid and gives a message without files.
    if (!count || *count > kMaxFiles) {
        return DecodeResult::Invalid;
    }
    HandOver handOver{*folder, {}};
    for (quint32 i = 0; i < *count; ++i) {
        std::optional<QString> file = reader.Text();
        if (!file) {
            return DecodeResult::Invalid;
        }
        handOver.files.push_back(std::move(*file));
    }
    // The announced length has to match the texts exactly: bytes left over after the last file
    // refuse the message.
    if (!reader.AtEnd()) {
        return DecodeResult::Invalid;
    }
    out = std::move(handOver);
    return DecodeResult::Complete;
}

}  // namespace app::instance
