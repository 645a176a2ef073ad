#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app::instance {

// What a second start of Tabula hands to the running one: the files named on
// its command line, as given, and the folder they are relative to.
struct HandOver {
    QString workingFolder;
    QStringList files;

    // The files as absolute, clean paths.
    QStringList ResolvedFiles() const;
};

// The bytes on the wire: a magic word with a version, the length of the body
// (32-bit, little-endian), then the body: the working folder and a count of
// files, followed by the files, each text a 32-bit length and its UTF-8 bytes.
// The peer is local but not trusted: every size is bounded and checked.
constexpr char kHandOverMagic[] = "TABULA-OPEN-1";
constexpr qsizetype kMaxBodyBytes = 1024 * 1024;
constexpr quint32 kMaxFiles = 1024;
// PATH_MAX: no longer path can name a file.
constexpr quint32 kMaxPathBytes = 4096;
// The running program's answer once it has taken the files.
constexpr char kHandOverAccepted = '\x06';

QByteArray EncodeHandOver(const HandOver& handOver);

enum class DecodeResult {
    Incomplete,  // more bytes may follow
    Complete,    // `out` holds the message
    Invalid,     // never a valid message, whatever follows
};
// Reads a whole message from everything received so far. Bytes beyond the
// message make it invalid: one message per connection.
DecodeResult DecodeHandOver(const QByteArray& received, HandOver& out);

}  // namespace app::instance
