#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>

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
    EXPECT_EQ(QCoreApplication::organizationName(),
              QStringLiteral("Local AppWizard-Generated Applications"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tabula"));
    // The sheet was laid out by the view.
    sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 90);
    // The next new document counts on.
    Window().Commands().Run(app::cmd::FileNew);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula2 - Tabula"));
}

TEST_F(Startup, FilesOnTheCommandLineOpenAsDocuments) {
    const QString first = SaveNewDocument(QStringLiteral("one.Tabula"));
    const QString second = SaveNewDocument(QStringLiteral("two.Tabula"));
    ASSERT_TRUE(Start({first, second}));
    ASSERT_EQ(Docs().Frames().size(), 2);
    EXPECT_EQ(Docs().FrameTitle(Docs().Frames()[0]), QStringLiteral("one.Tabula"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("two.Tabula - Tabula"));
    EXPECT_EQ(Window().RecentFiles().front(), second);
}

TEST_F(Startup, AFileThatCannotBeOpenedEndsTheProgramWithAFailure) {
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
        EXPECT_FALSE(Start({c.path}));
        QProcess program;
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(QStringLiteral(TABULA_PROGRAM), {c.path});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_NE(program.exitCode(), 0);
        EXPECT_TRUE(program.readAllStandardError().contains(QFileInfo(c.path).fileName().toUtf8()));
    }
}

TEST_F(Startup, TheMenusFollowWhetherADocumentIsOpen) {
    ASSERT_TRUE(Start());
    auto titles = [this] {
        QStringList names;
        for (QAction* menu : Window().menuBar()->actions()) {
            names.push_back(menu->text());
        }
        return names;
    };
    EXPECT_EQ(titles(), (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    Window().Commands().Run(app::cmd::FileClose);
    EXPECT_TRUE(Docs().Frames().isEmpty());
    EXPECT_EQ(titles(), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula"));
}

TEST_F(Startup, BadSettingsStartWithTheDefaults) {
    struct Case {
        const char* name;
        QByteArray content;
    } const cases[] = {
        {"look out of range", "[General]\nApplicationLook=300\n"},
        {"look between the ranges", "[General]\nApplicationLook=212\n"},
        {"look not a number", "[General]\nApplicationLook=blue\n"},
        {"garbage", QByteArray("\x00\xFF[[[=\n\x01\x02==", 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quit();
        QFile file(SettingsFile());
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Window().CurrentLook(), app::kDefaultLook);
        EXPECT_TRUE(Checked(app::cmd::LookOffice2007Blue));
        EXPECT_EQ(Docs().Frames().size(), 1);
        EXPECT_TRUE(prompts_.errors.isEmpty());
    }
}

TEST_F(Startup, AMissingConfigFolderIsCreatedWhenTheLookIsWritten) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       settingsFolder_.filePath(QStringLiteral("not/there/yet")));
    ASSERT_TRUE(Start());
    Window().Commands().Run(app::cmd::LookWindows7);
    QSettings settings;
    settings.sync();
    EXPECT_EQ(settings.value(QStringLiteral("ApplicationLook")).toUInt(), app::cmd::LookWindows7);
    EXPECT_TRUE(QFile::exists(settings.fileName()));
}

}  // namespace
}  // namespace apptest
