#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>

namespace app {

// The per-user settings of the program: the look, the recent-file list, the
// quick access toolbar and how often unsaved work is copied for recovery.
// The store is a file anyone may have written: a value that cannot be used
// gives its default (a recent file is left out) with a warning on standard
// error, and stays in the file as it is. A store that is no readable file,
// or far larger than one of ours, is not read or written at all in that
// run. One that cannot be written is left as it is, without a word to the user.
class AppSettings {
  public:
    static constexpr char kOrganization[] = "Local AppWizard-Generated Applications";
    static constexpr char kApplication[] = "Tabula";

    // Names the store after the organisation and the application.
    static void Install();

    // Larger than any settings file of ours, by far.
    static constexpr qint64 kLargestStore = 1024 * 1024;
    // Why the store is left alone in this run; empty when it is used (or is
    // not there yet).
    static QString StoreProblem();
    // Whether the store's file is there: a first start has none.
    static bool StoreExists();

    // The stored look; none when no known look is stored.
    static std::optional<uint32_t> ReadLook();
    static void WriteLook(uint32_t look);

    // Only absolute paths of regular files, without repeats.
    static QStringList ReadRecentFiles();
    static void WriteRecentFiles(const QStringList& files);

    // Null when nothing is stored: the definition's own list applies.
    static bool HasQuickAccessCommands();
    static QList<uint32_t> ReadQuickAccessCommands();
    static void WriteQuickAccessCommands(const QList<uint32_t>& commands);

    // How often documents with unsaved work are copied to the recovery
    // folder; zero stops the copies at intervals. A missing, negative or
    // unreadable value gives the default, a longer one the longest.
    static constexpr std::chrono::seconds kDefaultAutosaveInterval{300};
    // Longer intervals are cut to this (a day), which a timer can still count.
    static constexpr std::chrono::seconds kLongestAutosaveInterval{86400};
    static std::chrono::seconds ReadAutosaveInterval();
    static void WriteAutosaveInterval(std::chrono::seconds interval);
};

}  // namespace app
