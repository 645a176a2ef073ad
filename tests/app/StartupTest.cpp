/*
 * Starts the application with various command lines and settings files and checks what the user
 * then meets: documents, titles, menus, look, recent files and autosave interval. Starts run
 * inside the test process through the fixture; where the exit code and error output matter, the
 * real program is run as well. Settings live in an INI file that outlasts a start, so the settings
 * tests prepare that place before Start() and look at it afterwards.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <chrono>

#include "app/Commands.h"
#include "app/Looks.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using Startup = AppFixture;

TEST_F(Startup, WithoutArgumentsOpensExactlyOneNewDocumentNamedAfterTheBaseName) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(Docs().Frames().size(), 1);
    EXPECT_EQ(Docs().FrameTitle(Docs().ActiveFrame()), QStringLiteral("Tabula1"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula1 - Tabula"));
    // QSettings derives the place of its file from these two names, so changing either would lose
    // the users' existing settings. The path built in BadSettingsStartWithTheDefaults relies on
    // them too.
    EXPECT_EQ(QCoreApplication::organizationName(),
              QStringLiteral("Local AppWizard-Generated Applications"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tabula"));
    // The sheet was laid out by the view.
    sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
    // Stops here on null, because the next check dereferences the grid.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 90);
    // The next new document counts on.
    Window().Commands().Run(app::cmd::FileNew);
    // Run() has no result checked here; the title shows both that the new document was made and
    // that it became the active one.
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula2 - Tabula"));
}

TEST_F(Startup, FilesOnTheCommandLineOpenAsDocuments) {
    const QString first = SaveNewDocument(QStringLiteral("one.Tabula"));
    const QString second = SaveNewDocument(QStringLiteral("two.Tabula"));
    // Documents open in the order of the arguments. The last one is active and so gives the window
    // its title, and it also heads the recent-file list, which has the newest first.
    ASSERT_TRUE(Start({first, second}));
    ASSERT_EQ(Docs().Frames().size(), 2);
    EXPECT_EQ(Docs().FrameTitle(Docs().Frames()[0]), QStringLiteral("one.Tabula"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("two.Tabula - Tabula"));
    EXPECT_EQ(Window().RecentFiles().front(), second);
}

TEST_F(Startup, AFileThatCannotBeOpenedEndsTheProgramWithAFailure) {
    // Two of the files exist and fail by their content, one by its length and one by its first
    // bytes. The picture's length of 12 is given because the literal holds NUL bytes that would
    // otherwise cut it short.
    const QString shortFile = WriteFile(QStringLiteral("short.Tabula"), QByteArray("\x01\x02"));
    // Nobody answers whether to open it anyway: it stays closed.
    const QString picture =
        WriteFile(QStringLiteral("picture.Tabula"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\r", 12));
    struct Case {
        const char* name;
        QString path;
    } const cases[] = {
        {"missing", FilePath(QStringLiteral("missing.Tabula"))},
        {"too short", shortFile},
        {"not a Tabula document", picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is tried twice: inside the test process, where Start() reports the failure,
        // and as a real program, since an exit code and error output exist only there.
        EXPECT_FALSE(Start({c.path}));
        QProcess program;
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(QStringLiteral(TABULA_PROGRAM), {c.path});
        // Blocking is enough, as no server runs in the test process that the program could be
        // waiting for.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_NE(program.exitCode(), 0);
        // Only the file name is looked for, so the message may show the path in any form as long
        // as it says which file failed.
        EXPECT_TRUE(program.readAllStandardError().contains(QFileInfo(c.path).fileName().toUtf8()));
    }
}

TEST_F(Startup, TheMenusFollowWhetherADocumentIsOpen) {
    ASSERT_TRUE(Start());
    // Reads the menu bar anew at each call, so the same lambda serves before and after the
    // document is closed.
    auto titles = [this] {
        QStringList names;
        for (QAction* menu : Window().menuBar()->actions()) {
            names.push_back(menu->text());
        }
        return names;
    };
    EXPECT_EQ(titles(), (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    // Closes the only document. The Edit and Window menus go with it, and the title shrinks from
    // "document - application" to the application name.
    Window().Commands().Run(app::cmd::FileClose);
    EXPECT_TRUE(Docs().Frames().isEmpty());
    EXPECT_EQ(titles(), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula"));
}

// What a settings file written by someone else does to a start: the values it
// cannot use give their defaults (a recent file is left out), and the file
// stays as it was, byte for byte, until the user changes a setting.
TEST_F(Startup, BadSettingsStartWithTheDefaults) {
    // The settings file's path, found without reading the file: a pipe there
    // would hold up the test itself.
    const QString store = settingsFolder_.filePath(
        QStringLiteral("Local AppWizard-Generated Applications/Tabula.ini"));
    // QFile and mkfifo() do not create missing folders, so the folder of the settings file is made
    // beforehand.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    const QString document = SaveNewDocument(QStringLiteral("kept.Tabula"));
    const QString folder = FilePath(QStringLiteral("a-folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = FilePath(QStringLiteral("a-pipe"));
    // Opening a pipe for reading blocks until someone writes to it, so a start that opened this
    // entry without checking its kind would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // One good entry among bad ones keeps its place in the list.
    const auto recent = [&document](const QByteArray& bad) {
        // The bad entry comes first and the good one second, so a reader that gave up at the first
        // bad entry would lose the good one. QSettings writes a space in a group name as %20.
        return "[Recent%20File%20List]\nFile1=" + bad + "\nFile2=" + document.toUtf8() + "\n";
    };
    const QByteArray longPath = "/" + QByteArray(10000, 'x');
    // The look at the top is valid by itself, yet the case expects the default: a file of this
    // size must not have its values used at all.
    QByteArray huge = "[General]\nApplicationLook=216\n";
    huge += QByteArray(50 * 1024 * 1024, 'k');

    enum class Store { File, Unreadable, Pipe, Folder };
    // The defaults describe a start without any settings, so a case names only what it expects to
    // differ. The fields are filled by position, which is why some cases repeat a default to reach
    // a later one.
    struct Case {
        const char* name;
        QByteArray content;
        Store store = Store::File;
        uint32_t look = app::kDefaultLook;
        QStringList recentFiles = {};
        std::chrono::seconds autosave = app::AppSettings::kDefaultAutosaveInterval;
    };
    const QStringList kept{document};
    // 4294967512 is 2^32 + 216, so cutting it to 32 bits would wrongly give the valid look 216. An
    // autosave interval of 9000000000 is a readable number and is lowered to the longest allowed,
    // while the 23-digit one gives the default. In "recent file twice" both entries name the same
    // document, which must be listed once.
    const Case cases[] = {
        {"look out of range", "[General]\nApplicationLook=300\n"},
        {"look between the ranges", "[General]\nApplicationLook=212\n"},
        {"look not a number", "[General]\nApplicationLook=blue\n"},
        {"look negative", "[General]\nApplicationLook=-216\n"},
        {"look past 32 bits", "[General]\nApplicationLook=4294967512\n"},
        {"garbage", QByteArray("\x00\xFF[[[=\n\x01\x02==", 14)},
        {"autosave negative", "[Recovery]\nAutosaveIntervalSeconds=-1\n"},
        {"autosave huge", "[Recovery]\nAutosaveIntervalSeconds=99999999999999999999999\n"},
        {"autosave past a day",
         "[Recovery]\nAutosaveIntervalSeconds=9000000000\n",
         Store::File,
         app::kDefaultLook,
         {},
         app::AppSettings::kLongestAutosaveInterval},
        {"autosave not a number", "[Recovery]\nAutosaveIntervalSeconds=soon\n"},
        {"recent file a folder", recent(folder.toUtf8()), Store::File, app::kDefaultLook, kept},
        {"recent file a pipe", recent(pipe.toUtf8()), Store::File, app::kDefaultLook, kept},
        {"recent file a device", recent("/dev/null"), Store::File, app::kDefaultLook, kept},
        {"recent file missing", recent(FilePath(QStringLiteral("gone.Tabula")).toUtf8()),
         Store::File, app::kDefaultLook, kept},
        {"recent file of 10,000 characters", recent(longPath), Store::File, app::kDefaultLook,
         kept},
        {"recent file not UTF-8", recent("/tmp/\xff\xfe.Tabula"), Store::File, app::kDefaultLook,
         kept},
        {"recent file relative", recent("kept.Tabula"), Store::File, app::kDefaultLook, kept},
        {"recent file twice", recent(document.toUtf8()), Store::File, app::kDefaultLook, kept},
        {"settings file of 50 MB", huge},
        // Root reads it all the same.
        {"settings file unreadable", "[General]\nApplicationLook=216\n", Store::Unreadable,
         ::geteuid() == 0 ? app::cmd::LookOffice2007Black : app::kDefaultLook},
        {"settings file a pipe", {}, Store::Pipe},
        {"settings file a folder", {}, Store::Folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous run first, so that it cannot write to the settings file after the next
        // case has been laid out.
        Quit();
        // The previous case may have left a file, a pipe or a folder: remove() deals with the
        // first two, removeRecursively() with the folder, and the one that does not apply changes
        // nothing.
        QFile::remove(store);
        QDir(store).removeRecursively();
        if (c.store == Store::Pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
        } else if (c.store == Store::Folder) {
            ASSERT_TRUE(QDir().mkpath(store));
        } else {
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.content), c.content.size());
        }
        if (c.store == Store::Unreadable) {
            // Taken away only after the content is written. Root is not held back by permissions,
            // which is why this case picks its expected look by the effective user.
            ASSERT_TRUE(QFile::setPermissions(store, QFileDevice::WriteOwner));
        }
        // Taken after the last change made by the test and before the start, so any later time
        // comes from the program.
        const QDateTime modified = QFileInfo(store).lastModified();

        ASSERT_TRUE(Start());
        EXPECT_EQ(Window().CurrentLook(), c.look);
        // The command's check mark has to agree with the look in use, also when the look is a
        // fallback.
        EXPECT_TRUE(Checked(c.look));
        EXPECT_EQ(Window().RecentFiles(), c.recentFiles);
        EXPECT_EQ(app::AppSettings::ReadAutosaveInterval(), c.autosave);
        EXPECT_EQ(Docs().Frames().size(), 1);
        EXPECT_TRUE(prompts_.errors.isEmpty());
        // The program is ended before the file is compared, so that anything written on the way
        // out is noticed as well.
        Quit();

        // Left as it was: no start rewrites a file the user did not change.
        EXPECT_EQ(QFileInfo(store).lastModified(), modified);
        if (c.store == Store::Pipe) {
            // stat() looks at the pipe without opening it, so it cannot block, and it shows that
            // the pipe was not replaced by a regular file.
            struct stat status {};
            EXPECT_TRUE(::stat(QFile::encodeName(store).constData(), &status) == 0 &&
                        S_ISFIFO(status.st_mode));
        } else if (c.store == Store::Folder) {
            EXPECT_TRUE(QFileInfo(store).isDir());
        } else {
            // Gives back the read permission that the unreadable case took away, as the test must
            // read the content itself.
            QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll() == c.content);
        }
    }
    // Each turn clears only what the turn before it left, so the last case's folder is removed
    // here.
    QFile::remove(store);
    QDir(store).removeRecursively();
}

TEST_F(Startup, AMissingConfigFolderIsCreatedWhenTheLookIsWritten) {
    // Must come before Start(), because the new path applies only to QSettings objects made after
    // the call.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       settingsFolder_.filePath(QStringLiteral("not/there/yet")));
    ASSERT_TRUE(Start());
    Window().Commands().Run(app::cmd::LookWindows7);
    // A second object, made while the program still runs: the look has to be stored when it is
    // chosen, not at the end. Objects in one process may share values in memory, so the check that
    // the file exists proves that it reached the disk.
    QSettings settings;
    settings.sync();
    EXPECT_EQ(settings.value(QStringLiteral("ApplicationLook")).toUInt(), app::cmd::LookWindows7);
    EXPECT_TRUE(QFile::exists(settings.fileName()));
}

}  // namespace
}  // namespace apptest
