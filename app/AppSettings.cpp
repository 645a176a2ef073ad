/*
 * Reads and writes the per-user values through short-lived QSettings objects on one INI file.
 * Install has to run first, because both StorePath and a default-constructed QSettings take the
 * organisation and program names from QCoreApplication. The value functions ask StoreUsable before
 * they touch QSettings, so a store with a problem gives defaults and is not written. Limits are
 * applied when a value is read, not when it is written.
 */
#include "app/AppSettings.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "app/Commands.h"
#include "app/Looks.h"
#include "app/RecentFileCheck.h"

namespace app {

namespace {

constexpr char kLookKey[] = "ApplicationLook";
constexpr char kRecentFileGroup[] = "Recent File List";
constexpr char kRecentFileKey[] = "File%1";
constexpr char kQuickAccessKey[] = "Ribbon/QuickAccessToolbar";
constexpr char kAutosaveIntervalKey[] = "Recovery/AutosaveIntervalSeconds";
// A value shown in a warning is cut to this many characters.
constexpr qsizetype kLongestQuotedValue = 80;

void Warn(const QString& text) {
    std::fprintf(stderr, "Tabula: %s\n", qUtf8Printable(text));
}

// A value of 100 characters shows its first 80 and three dots; one of exactly 80 is shown whole.
QString Quoted(const QString& value) {
    const QString shown = value.size() > kLongestQuotedValue
                              ? value.left(kLongestQuotedValue) + QStringLiteral("...")
                              : value;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Where Qt keeps the per-user INI store of this organisation and program.
QString StorePath() {
    // Built by hand so that the file can be examined before QSettings opens it. The checks only
    // mean something as long as this is the path QSettings uses for the same names.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QCoreApplication::organizationName() + QLatin1Char('/') +
                  QCoreApplication::applicationName() + QStringLiteral(".ini"));
}

// Nothing is remembered between calls: the file is looked at again before each read or write, so a
// change made while the program runs is noticed.
bool StoreUsable() {
    return AppSettings::StoreProblem().isEmpty();
}

}  // namespace

void AppSettings::Install() {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    // An INI file under the user's config folder on every platform.
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

// The first problem found is the one reported. stat follows links, so a link to a regular file
// passes.
QString AppSettings::StoreProblem() {
    const QString path = StorePath();
    struct stat status {};
    // Looked at without opening it: opening a pipe would wait for a writer.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // A failed stat counts as a store that is not there yet, which lets the first write create
        // it.
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        return QStringLiteral("the settings file %1 is not a regular file").arg(path);
    }
    // A file of exactly 1048576 bytes still passes; one byte more is refused.
    if (status.st_size > kLargestStore) {
        return QStringLiteral("the settings file %1 holds %2 bytes, far more than Tabula writes")
            .arg(path)
            .arg(status.st_size);
    }
    if (!QFileInfo(path).isReadable()) {
        return QStringLiteral("the settings file %1 cannot be read").arg(path);
    }
    return {};
}

bool AppSettings::StoreExists() {
    // exists() follows links and says no for one that leads nowhere; the second test makes such a
    // link count as present.
    return QFileInfo::exists(StorePath()) || QFileInfo(StorePath()).isSymLink();
}

std::optional<uint32_t> AppSettings::ReadLook() {
    if (!StoreUsable()) {
        return std::nullopt;
    }
    const QSettings settings;
    const QVariant stored = settings.value(QString::fromLatin1(kLookKey));
    // An absent key gives an invalid QVariant and returns quietly; the warning below is for a
    // value that is there but cannot be used.
    if (!stored.isValid()) {
        return std::nullopt;
    }
    // Through the text: a number past 32 bits would otherwise wrap onto a look.
    bool ok = false;
    const uint32_t look = stored.toString().toUInt(&ok);
    if (!ok || !IsKnownLook(look)) {
        Warn(QStringLiteral("the stored look %1 is not one of Tabula's looks; the default look "
                            "is shown")
                 .arg(Quoted(stored.toString())));
        return std::nullopt;
    }
    return look;
}

void AppSettings::WriteLook(uint32_t look) {
    if (!StoreUsable()) {
        return;
    }
    QSettings settings;
    settings.setValue(QString::fromLatin1(kLookKey), look);
}

// Skipped slots close up: when File2 is empty, the file in File3 becomes the second of the list.
// Of two equal paths the first keeps its place.
QStringList AppSettings::ReadRecentFiles() {
    if (!StoreUsable()) {
        return {};
    }
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kRecentFileGroup));
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file = settings.value(QString::fromLatin1(kRecentFileKey).arg(i)).toString();
        if (file.isEmpty() || files.contains(file)) {
            continue;
        }
        // The text RecentFileProblem returns serves as both test and reason: empty lets the file
        // in, anything else ends up in the warning.
        if (const QString problem = RecentFileProblem(file); !problem.isEmpty()) {
            Warn(QStringLiteral("the recent file %1 is left out of the list: %2")
                     .arg(Quoted(file), problem));
            continue;
        }
        files.push_back(file);
    }
    return files;
}

void AppSettings::WriteRecentFiles(const QStringList& files) {
    if (!StoreUsable()) {
        return;
    }
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kRecentFileGroup));
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QString::fromLatin1(kRecentFileKey).arg(i);
        // Slots count from 1 and the list from 0, so File1 holds files[0]. With three files, File4
        // and later slots are removed, or old entries would come back at the next read. Files
        // beyond kRecentFileCount are not stored.
        if (i <= files.size()) {
            settings.setValue(key, files[i - 1]);
        } else {
            settings.remove(key);
        }
    }
}

bool AppSettings::HasQuickAccessCommands() {
    // Tests for the key, not for its contents, so a stored empty list still answers true.
    return StoreUsable() && QSettings().contains(QString::fromLatin1(kQuickAccessKey));
}

// Gives an empty list for an unusable store, a missing key and a stored empty list alike;
// HasQuickAccessCommands tells the last from the other two. The stored order is kept.
QList<uint32_t> AppSettings::ReadQuickAccessCommands() {
    QList<uint32_t> commands;
    if (!StoreUsable()) {
        return commands;
    }
    const QStringList stored =
        QSettings().value(QString::fromLatin1(kQuickAccessKey)).toStringList();
    for (const QString& text : stored) {
        bool ok = false;
        const uint32_t id = text.toUInt(&ok);
        // Text that is no unsigned 32-bit number is dropped without a warning, and the rest of the
        // list still counts.
        if (ok) {
            commands.push_back(id);
        }
    }
    return commands;
}

void AppSettings::WriteQuickAccessCommands(const QList<uint32_t>& commands) {
    if (!StoreUsable()) {
        return;
    }
    QStringList stored;
    for (uint32_t id : commands) {
        stored.push_back(QString::number(id));
    }
    QSettings settings;
    // An empty list is a choice too, and must not read back as "nothing stored".
    settings.setValue(QString::fromLatin1(kQuickAccessKey),
                      stored.isEmpty() ? QVariant(QStringList()) : QVariant(stored));
}

std::chrono::seconds AppSettings::ReadAutosaveInterval() {
    if (!StoreUsable()) {
        return kDefaultAutosaveInterval;
    }
    const QVariant stored = QSettings().value(QString::fromLatin1(kAutosaveIntervalKey));
    if (!stored.isValid()) {
        return kDefaultAutosaveInterval;
    }
    bool ok = false;
    const qlonglong seconds = stored.toLongLong(&ok);
    // Zero passes, since it is the setting that stops the copies; -5 or a word gives the default
    // of 300 seconds.
    if (!ok || seconds < 0) {
        Warn(QStringLiteral("the autosave interval %1 is no number of seconds; it is %2")
                 .arg(Quoted(stored.toString()))
                 .arg(kDefaultAutosaveInterval.count()));
        return kDefaultAutosaveInterval;
    }
    // Too long is cut rather than replaced by the default: 90000 becomes 86400, while 86400 itself
    // passes unchanged.
    if (std::chrono::seconds(seconds) > kLongestAutosaveInterval) {
        Warn(QStringLiteral("the autosave interval of %1 seconds is longer than a day; it is %2")
                 .arg(seconds)
                 .arg(kLongestAutosaveInterval.count()));
        return kLongestAutosaveInterval;
    }
    return std::chrono::seconds(seconds);
}

// The interval is stored as it comes; ReadAutosaveInterval applies the limits when it is read
// back.
void AppSettings::WriteAutosaveInterval(std::chrono::seconds interval) {
    if (!StoreUsable()) {
        return;
    }
    QSettings settings;
    settings.setValue(QString::fromLatin1(kAutosaveIntervalKey),
                      static_cast<qlonglong>(interval.count()));
}

}  // namespace app
