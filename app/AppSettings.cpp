#include "app/AppSettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <algorithm>

#include "app/Commands.h"

namespace app {

namespace {

constexpr char kLookKey[] = "ApplicationLook";
constexpr char kRecentFileGroup[] = "Recent File List";
constexpr char kRecentFileKey[] = "File%1";
constexpr char kQuickAccessKey[] = "Ribbon/QuickAccessToolbar";
constexpr char kAutosaveIntervalKey[] = "Recovery/AutosaveIntervalSeconds";

}  // namespace

void AppSettings::Install() {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    // An INI file under the user's config folder on every platform.
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

uint32_t AppSettings::ReadLook(uint32_t defaultLook) {
    const QSettings settings;
    bool ok = false;
    const uint32_t look = settings.value(QString::fromLatin1(kLookKey)).toUInt(&ok);
    return ok ? look : defaultLook;
}

void AppSettings::WriteLook(uint32_t look) {
    QSettings settings;
    settings.setValue(QString::fromLatin1(kLookKey), look);
}

QStringList AppSettings::ReadRecentFiles() {
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kRecentFileGroup));
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file = settings.value(QString::fromLatin1(kRecentFileKey).arg(i)).toString();
        if (!file.isEmpty()) {
            files.push_back(file);
        }
    }
    return files;
}

void AppSettings::WriteRecentFiles(const QStringList& files) {
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(kRecentFileGroup));
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QString::fromLatin1(kRecentFileKey).arg(i);
        if (i <= files.size()) {
            settings.setValue(key, files[i - 1]);
        } else {
            settings.remove(key);
        }
    }
}

bool AppSettings::HasQuickAccessCommands() {
    return QSettings().contains(QString::fromLatin1(kQuickAccessKey));
}

QList<uint32_t> AppSettings::ReadQuickAccessCommands() {
    QList<uint32_t> commands;
    const QStringList stored =
        QSettings().value(QString::fromLatin1(kQuickAccessKey)).toStringList();
    for (const QString& text : stored) {
        bool ok = false;
        const uint32_t id = text.toUInt(&ok);
        if (ok) {
            commands.push_back(id);
        }
    }
    return commands;
}

void AppSettings::WriteQuickAccessCommands(const QList<uint32_t>& commands) {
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
    bool ok = false;
    const qlonglong seconds =
        QSettings().value(QString::fromLatin1(kAutosaveIntervalKey)).toLongLong(&ok);
    if (!ok || seconds < 0) {
        return kDefaultAutosaveInterval;
    }
    return std::min(std::chrono::seconds(seconds), kLongestAutosaveInterval);
}

void AppSettings::WriteAutosaveInterval(std::chrono::seconds interval) {
    QSettings settings;
    settings.setValue(QString::fromLatin1(kAutosaveIntervalKey),
                      static_cast<qlonglong>(interval.count()));
}

}  // namespace app
