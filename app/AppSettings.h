#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

namespace app {

// The per-user settings of the program: the look, the recent-file list and
// the quick access toolbar. A store that cannot be read gives the defaults;
// one that cannot be written is left as it is, without a word to the user.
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
};

}  // namespace app
