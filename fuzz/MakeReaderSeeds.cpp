// Writes the seeds of the shell's reader fuzzers: valid hand-over messages
// and recovery descriptions, each field at its limits, and damaged ones.
//   reader_seeds <folder>   makes <folder>/hand_over and <folder>/recovery_info

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "app/instance/HandOverMessage.h"
#include "app/recovery/CopyInfo.h"

namespace {

using app::instance::EncodeHandOver;
using app::instance::HandOver;
using app::recovery::CopyInfo;
using app::recovery::EncodeCopyInfo;

// Each length word of the body.
constexpr qsizetype kNumberBytes = 4;

// Truncate matters when the folder already holds a seed of that name: a shorter one written over
// it would otherwise keep the old tail. A write that takes fewer bytes than given counts as a
// failure, just like a file that cannot be opened.
bool WriteSeed(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// An absolute path of exactly `bytes` bytes of UTF-8.
QString PathOfLength(qsizetype bytes) {
    // The slash and the letters take one byte each in UTF-8, so characters and bytes agree: 4096
    // gives the slash and 4095 letters. The length must be at least 1, for the slash.
    return QLatin1Char('/') + QString(bytes - 1, QLatin1Char('p'));
}

bool WriteHandOverSeeds(const QDir& folder) {
    namespace instance = app::instance;
    const qsizetype longest = instance::kMaxPathBytes;
    QStringList manyFiles;
    // Names run from f0 up to one below kMaxFiles, so the list holds exactly the permitted number
    // of files.
    for (quint32 i = 0; i < instance::kMaxFiles; ++i) {
        manyFiles.push_back(QStringLiteral("f%1.Tabula").arg(i));
    }
    // A body of exactly the largest size: the folder "/", then files of the
    // longest length, the last one filling what is left.
    QStringList fullBody;
    // Nine bytes go before the first file: 4 + 1 for the folder "/" with its length word, and 4
    // for one more number.
    qsizetype left = instance::kMaxBodyBytes - (kNumberBytes + 1) - kNumberBytes;
    while (left > 0) {
        // Each file costs its text plus a length word. With 100 bytes left and a longest path of
        // 60, the first file takes 60 + 4 and leaves 36, the second takes 32 + 4 and leaves 0. The
        // limits must not leave a rest of 1 to 4 bytes, which has no room for a length word and a
        // text.
        const qsizetype length = std::min(longest, left - kNumberBytes);
        fullBody.push_back(QString(length, QLatin1Char('b')));
        left -= kNumberBytes + length;
    }
    const QByteArray typical =
        EncodeHandOver({QStringLiteral("/home/user/sheets"),
                        {QStringLiteral("plan.Tabula"), QStringLiteral("../old/plan.Tabula"),
                         QStringLiteral("/tmp/abs.Tabula")}});
    // The damaged seeds are derived from the typical one, so they differ from a valid message in
    // one respect only. In "header-only" the size of the magic includes its closing null, hence
    // the - 1; what stays is the magic and the number behind it, without any body. The names
    // become file names, so they must be unique within the folder.
    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"no-files", EncodeHandOver({QStringLiteral("/"), {}})},
        {"typical", typical},
        {"non-ascii", EncodeHandOver({QStringLiteral("/home/jürgen/温度"),
                                      {QStringLiteral("🌡 Grüße.Tabula")}})},
        {"longest-folder-and-file",
         EncodeHandOver({PathOfLength(longest), {QString(longest, QLatin1Char('f'))}})},
        {"most-files", EncodeHandOver({QStringLiteral("/w"), manyFiles})},
        {"largest-body", EncodeHandOver({QStringLiteral("/"), fullBody})},
        {"header-only", typical.first(sizeof(instance::kHandOverMagic) - 1 + kNumberBytes)},
        {"cut", typical.first(typical.size() / 2)},
        {"trailing-byte", typical + '\0'},
    };
    for (const auto& seed : seeds) {
        if (!WriteSeed(folder, QString::fromLatin1(seed.name), seed.bytes)) {
            return false;
        }
    }
    return true;
}

bool WriteRecoveryInfoSeeds(const QDir& folder) {
    // A fixed moment, not the clock's, keeps the seeds from changing between runs; its 250
    // milliseconds exercise the fraction of a second.
    const QDateTime moment =
        QDateTime::fromString(QStringLiteral("2026-12-18T12:10:01.250Z"), Qt::ISODateWithMs);
    const QByteArray typical = EncodeCopyInfo(
        {QStringLiteral("plan.Tabula"), QStringLiteral("/home/user/plan.Tabula"), moment});
    // A description of exactly the largest size, padded with white space.
    QByteArray largest = typical;
    // Position 1 is just behind the opening brace, where JSON allows white space, so the
    // description keeps its meaning. A typical one of 150 bytes under a limit of 1000 would get
    // 850 spaces. The padding goes into a copy, as the unpadded bytes are still needed below.
    largest.insert(1, QByteArray(app::recovery::kLargestInfoFile - typical.size(), ' '));
    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"new-document", EncodeCopyInfo({QStringLiteral("Tabula1"), QString(), moment})},
        {"typical", typical},
        {"non-ascii", EncodeCopyInfo({QStringLiteral("Grüße 温度 🌡"),
                                      QStringLiteral("/home/jürgen/🌡.Tabula"), moment})},
        {"longest-title", EncodeCopyInfo({QString(app::recovery::kLongestTitle, QLatin1Char('t')),
                                          QString(), moment})},
        {"long-path", EncodeCopyInfo({QString(), PathOfLength(4096), QDateTime()})},
        {"largest", largest},
        {"escapes",
         R"({"title":"a\u0001b\u200e\ud83c\udf21","path":"/x\/y","written":"2026-12-18T12:10:01+05:00"})"},
        {"lone-surrogate", R"({"title":"\ud800x","path":""})"},
        {"relative-path", R"({"title":"x","path":"../../etc/passwd"})"},
        {"nul-in-path", R"({"title":"x","path":"/a\u0000b"})"},
        {"wrong-types", R"({"title":7,"path":[],"written":{}})"},
        {"no-name", R"({"title":"\u0007","path":""})"},
        {"cut", typical.first(typical.size() / 2)},
    };
    // The first seed that cannot be written ends the run, and main reports it for the whole
    // folder.
    for (const auto& seed : seeds) {
        if (!WriteSeed(folder, QString::fromLatin1(seed.name), seed.bytes)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QFile::decodeName(argv[1]));
    const QString handOver = QStringLiteral("hand_over");
    const QString recoveryInfo = QStringLiteral("recovery_info");
    // The order counts: WriteSeed creates no folders, so both must exist before any seed is
    // written. mkpath also makes missing parents and succeeds on a folder that is already there,
    // so the program can be run again over its own output.
    if (!root.mkpath(handOver) || !root.mkpath(recoveryInfo) ||
        !WriteHandOverSeeds(QDir(root.filePath(handOver))) ||
        !WriteRecoveryInfoSeeds(QDir(root.filePath(recoveryInfo)))) {
        std::fprintf(stderr, "cannot write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
