#pragma once

#include <QList>
#include <QStringList>
#include <chrono>
#include <cstdint>

namespace app {

// The per-user settings of the program: the look, the recent-file list, the
// quick access toolbar and how often unsaved work is copied for recovery. A store that cannot be
// read gives the defaults; one that cannot be written is left as it is, without a word to the user.
class AppSettings {
  public:
    static constexpr char kOrganization[] = "Local AppWizard-Generated Applications";
    static constexpr char kApplication[] = "Tabula";

    // Names the store after the organisation and the application.
    static void Install();

    // The stored look, or the default when none or an unreadable one is stored.
    static uint32_t ReadLook(uint32_t defaultLook);
    static void WriteLook(uint32_t look);

    static QStringList ReadRecentFiles();
    static void WriteRecentFiles(const QStringList& files);

    // Null when nothing is stored: the definition's own list applies.
    static bool HasQuickAccessCommands();
    static QList<uint32_t> ReadQuickAccessCommands();
    static void WriteQuickAccessCommands(const QList<uint32_t>& commands);

    // How often documents with unsaved work are copied to the recovery
    // folder; zero stops the copies at intervals. A missing, negative or
    // unreadable value gives the default.
    static constexpr std::chrono::seconds kDefaultAutosaveInterval{300};
    // Longer intervals are cut to this (a day), which a timer can still count.
    static constexpr std::chrono::seconds kLongestAutosaveInterval{86400};
    static std::chrono::seconds ReadAutosaveInterval();
    static void WriteAutosaveInterval(std::chrono::seconds interval);
};

}  // namespace app
