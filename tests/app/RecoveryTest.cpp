// Recovery copies of unsaved work: written at intervals and on a termination
// signal, removed by a save or a clean close, offered at the next start.

#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <functional>

#include "app/Commands.h"
#include "app/recovery/AutoSaver.h"
#include "platform/qt/QtConvert.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ChildProgram.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;
using RestoreChoice = app::RestoreChoice;

constexpr int kChildWait = 60000;
constexpr char kReady[] = "ready";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Every file under the recovery folder, relative to it, so a test sees what is left behind.
QStringList RecoveryFiles() {
    QStringList files;
    const QDir root(app::recovery::DefaultRoot());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.push_back(root.relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

QStringList SessionFolders() {
    return QDir(app::recovery::DefaultRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

class Recovery : public AppFixture {
  protected:
    void SetAutosaveInterval(std::chrono::seconds interval) {
        app::AppSettings::WriteAutosaveInterval(interval);
        QSettings().sync();
    }
    app::DocumentWindow* Page(const QString& title) {
        for (app::ChildFrame* frame : Docs().Frames()) {
            if (frame->Page() != nullptr &&
                platform::qt::ToQString(frame->Page()->Document().GetTitle()) == title) {
                return frame->Page();
            }
        }
        ADD_FAILURE() << "no document " << title.toStdString();
        return nullptr;
    }
    std::string SheetOf(const QString& title) {
        app::DocumentWindow* page = Page(title);
        return page != nullptr ? WholeSheet(*page->View().Grid()) : std::string();
    }
    void Activate(const QString& title) {
        Docs().Area().Activate(Docs().FrameOf(Page(title)));
        Settle();
    }
    QStringList Titles() {
        QStringList titles;
        for (app::ChildFrame* frame : Docs().Frames()) {
            titles.push_back(Docs().FrameTitle(frame));
        }
        return titles;
    }
    // Ends the program the way a signal does: its documents stay open, so
    // their copies stay behind.
    void EndWithoutClosing() {
        Window().KeepWorkForRecovery();
        app_.reset();
    }
};

// --- scenarios run in a child process -----------------------------------------------

// Starts the program on a file, edits it and a new document, waits for the
// autosave round after the edits, writes down both sheets and waits to be killed.
const ScenarioRegistration kEditAndAutosave("edit-and-autosave", [](const QStringList& arguments) {
    const QString file = arguments.value(0);
    const QString sheets = arguments.value(1);
    app::TabulaApp tabula;
    if (!tabula.InitInstance({file})) {
        return 1;
    }
    app::MainWindow& window = *tabula.MainFrame();
    window.Docs().NewDocument();
    Settled();
    FocusCell(window, 2, 2);
    Type(window, QStringLiteral("start"));
    FocusCell(window, 3, 3);
    PickNextOption(window);
    FocusCell(window, 3, 12);
    Type(window, QStringLiteral("set the pins"));
    window.Docs().Area().Activate(window.Docs().Frames().front());
    Settled();
    FocusCell(window, 5, 2);
    Type(window, QStringLiteral("edited file"));

    const int rounds = window.Recovery().RoundsDone();
    if (!QTest::qWaitFor([&] { return window.Recovery().RoundsDone() > rounds; }, kChildWait)) {
        return 3;
    }
    for (app::ChildFrame* frame : window.Docs().Frames()) {
        const QString title = platform::qt::ToQString(frame->Page()->Document().GetTitle());
        WriteAll(QDir(sheets).filePath(title + QStringLiteral(".txt")),
                 QByteArray::fromStdString(WholeSheet(*frame->Page()->View().Grid())));
    }
    TellParent(kReady);
    return QApplication::exec();
});

// Edits a new document, copies it for recovery and keeps running.
const ScenarioRegistration kHoldSession("hold-session", [](const QStringList&) {
    app::TabulaApp tabula;
    if (!tabula.InitInstance({})) {
        return 1;
    }
    app::MainWindow& window = *tabula.MainFrame();
    FocusCell(window, 2, 2);
    Type(window, QStringLiteral("still mine"));
    if (!window.Recovery().WriteCopies()) {
        return 3;
    }
    TellParent(kReady);
    return QApplication::exec();
});

// Ends on termination signals as the program does, with one committed edit
// and one still in its editor.
const ScenarioRegistration kEndOnSignal("end-on-signal", [](const QStringList&) {
    app::TabulaApp tabula;
    tabula.EndOnTerminationSignals();
    if (!tabula.InitInstance({})) {
        return 1;
    }
    app::MainWindow& window = *tabula.MainFrame();
    FocusCell(window, 2, 2);
    Type(window, QStringLiteral("committed"));
    FocusCell(window, 4, 2);
    Type(window, QStringLiteral("in the editor"), false);
    TellParent(kReady);
    return QApplication::exec();
});

// Opens a file, relabels it and saves it again and again through the Save command.
const ScenarioRegistration kSaveForever("save-forever", [](const QStringList& arguments) {
    app::TabulaApp tabula;
    if (!tabula.InitInstance({arguments.value(0)})) {
        return 1;
    }
    sheet::CTabulaGrid& grid = ActiveGrid(*tabula.MainFrame());
    for (int32_t row = 1; row < grid.GetRowCount(); ++row) {
        grid.SetItemText(row, 2, u"new");
    }
    TellParent(kReady);
    for (;;) {
        tabula.MainFrame()->Commands().Run(cmd::FileSave);
    }
});

// --- tests ----------------------------------------------------------------------------

// The whole road: a program edits, its autosave copies the work, it is
// killed; the next start offers the work and restores it as it was.
TEST_F(Recovery, WorkOfAKilledProgramIsRestoredAsItWasAutosaved) {
    const QString original = SaveNewDocument(QStringLiteral("plan.Tabula"));
    const QByteArray originalBytes = ReadAll(original);
    SetAutosaveInterval(std::chrono::seconds(1));
    const QTemporaryDir sheets;
    {
        ChildProgram child("edit-and-autosave", {original, sheets.path()}, ProgramEnvironment());
        ASSERT_TRUE(child.WaitForLine(kReady, kChildWait)) << child.ErrorOutput().toStdString();
        child.Signal(SIGKILL);
        ASSERT_TRUE(child.WaitForExit(kChildWait));
    }
    // The user's file was never written.
    EXPECT_EQ(ReadAll(original), originalBytes);
    ASSERT_EQ(SessionFolders().size(), 1);

    prompts_.restoreChoice = RestoreChoice::Restore;
    ASSERT_TRUE(Start());
    // In the order their first copies were written, which depends on the autosave's moment.
    ASSERT_EQ(prompts_.askedToRestore.size(), 1);
    QStringList offered = prompts_.askedToRestore.front();
    offered.sort();
    EXPECT_EQ(offered, (QStringList{original, QStringLiteral("Tabula1")}));
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join('\n').toStdString();
    // The restored documents take the place of the new one.
    QStringList titles = Titles();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Tabula1*", "plan.Tabula*"}));
    EXPECT_EQ(SheetOf(QStringLiteral("plan.Tabula")),
              ReadAll(sheets.filePath(QStringLiteral("plan.Tabula.txt"))).toStdString());
    const QByteArray edited = ReadAll(sheets.filePath(QStringLiteral("Tabula1.txt")));
    ASSERT_TRUE(edited.contains("set the pins"));
    EXPECT_EQ(SheetOf(QStringLiteral("Tabula1")), edited.toStdString());
    // The old session is gone; this one holds the restored work.
    ASSERT_EQ(SessionFolders().size(), 1);
    EXPECT_EQ(RecoveryFiles().filter(QStringLiteral(".Tabula")).size(), 2);

    // Saving writes the original file without asking for a name, and drops its copy.
    prompts_.savePath = [](const QString&) {
        ADD_FAILURE() << "asked for a name";
        return QString();
    };
    Activate(QStringLiteral("plan.Tabula"));
    Window().Commands().Run(cmd::FileSave);
    EXPECT_TRUE(prompts_.errors.isEmpty());
    EXPECT_EQ(Docs().FrameTitle(Docs().ActiveFrame()), QStringLiteral("plan.Tabula"));
    EXPECT_EQ(Docs().FrameTitle(Docs().FrameOf(Page(QStringLiteral("Tabula1")))),
              QStringLiteral("Tabula1*"));
    sheet::CTabulaDoc reread;
    ASSERT_TRUE(sheet::OpenDocumentFile(QFile::encodeName(original).toStdString(), reread).ok);
    ASSERT_NE(reread.SavedSheet(), nullptr);
    EXPECT_EQ(reread.SavedSheet()->Cell(5, 2).text, u"edited file");
    EXPECT_EQ(RecoveryFiles().filter(QStringLiteral(".Tabula")).size(), 1);
    // New documents count on after the restored one.
    Docs().NewDocument();
    EXPECT_EQ(Docs().FrameTitle(Docs().ActiveFrame()), QStringLiteral("Tabula2"));
}

// SIGTERM, SIGINT and SIGHUP end the program with its unsaved work copied,
// the text still in an editor included.
TEST_F(Recovery, ATerminationSignalCopiesTheUnsavedWorkBeforeTheProgramEnds) {
    // No copies at intervals: only the signal writes.
    SetAutosaveInterval(std::chrono::seconds(0));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        {
            ChildProgram child("end-on-signal", {}, ProgramEnvironment());
            ASSERT_TRUE(child.WaitForLine(kReady, kChildWait));
            EXPECT_TRUE(RecoveryFiles().isEmpty());
            child.Signal(signal);
            ASSERT_TRUE(child.WaitForExit(kChildWait));
            EXPECT_EQ(child.Process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child.Process().exitCode(), app::TabulaApp::kSignalExitBase + signal);
        }
        prompts_.askedToRestore.clear();
        prompts_.restoreChoice = RestoreChoice::Restore;
        ASSERT_TRUE(Start());
        EXPECT_EQ(prompts_.askedToRestore, (QList<QStringList>{{QStringLiteral("Tabula1")}}));
        EXPECT_EQ(Titles(), (QStringList{"Tabula1*"}));
        EXPECT_EQ(ActiveGrid(Window()).GetItemText(2, 2), u"committed");
        EXPECT_EQ(ActiveGrid(Window()).GetItemText(4, 2), u"in the editor");
        Quit();
        EXPECT_TRUE(RecoveryFiles().isEmpty()) << RecoveryFiles().join(' ').toStdString();
    }
}

// The real program installs its handlers before it starts and ends cleanly on SIGTERM.
TEST_F(Recovery, TheProgramEndsCleanlyOnSigterm) {
    const QString path = SaveNewDocument(QStringLiteral("open.Tabula"));
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment());
    program.start(QStringLiteral(TABULA_PROGRAM), {path});
    ASSERT_TRUE(program.waitForStarted(kChildWait));
    // The handler is in place once the kernel lists SIGTERM as caught.
    const QString status = QStringLiteral("/proc/%1/status").arg(program.processId());
    const auto caught = [&status] {
        for (const QByteArray& line : ReadAll(status).split('\n')) {
            if (line.startsWith("SigCgt:")) {
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
            }
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(caught, kChildWait));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kChildWait));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), app::TabulaApp::kSignalExitBase + SIGTERM);
    // Nothing was unsaved, so nothing is left.
    EXPECT_TRUE(RecoveryFiles().isEmpty()) << RecoveryFiles().join(' ').toStdString();
}

// The mode of a file or folder, without following a link.
mode_t ModeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return 0;
    }
    return status.st_mode & 07777;
}

// Sets the umask for as long as it lives; a child program inherits it.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

// Every folder under the recovery folder (itself included) is 0700, and every
// file in a session 0600; what is not, with its mode.
QStringList NotPrivate() {
    const QString root = app::recovery::DefaultRoot();
    QStringList open;
    const auto check = [&open](const QString& path, mode_t wanted) {
        if (ModeOf(path) != wanted) {
            open.push_back(QStringLiteral("%1 %2").arg(path).arg(ModeOf(path), 4, 8, QChar(u'0')));
        }
    };
    check(root, 0700);
    for (const QString& session : SessionFolders()) {
        const QDir folder(QDir(root).filePath(session));
        check(folder.path(), 0700);
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            check(folder.filePath(name), 0600);
        }
    }
    return open;
}

// Unsaved work is kept from other users of the machine, whatever the umask:
// a termination signal with the usual umask leaves a private folder of
// private copies.
TEST_F(Recovery, CopiesOfUnsavedWorkAreTheOwnersAlone) {
    SetAutosaveInterval(std::chrono::seconds(0));
    const ScopedUmask usual(022);
    {
        ChildProgram child("end-on-signal", {}, ProgramEnvironment());
        ASSERT_TRUE(child.WaitForLine(kReady, kChildWait));
        child.Signal(SIGTERM);
        ASSERT_TRUE(child.WaitForExit(kChildWait));
    }
    ASSERT_EQ(SessionFolders().size(), 1);
    ASSERT_EQ(RecoveryFiles().filter(QStringLiteral(".Tabula")).size(), 1);
    ASSERT_EQ(RecoveryFiles().filter(QStringLiteral(".json")).size(), 1);
    EXPECT_EQ(NotPrivate(), QStringList());

    // A copy written again over the old one stays private too.
    prompts_.restoreChoice = RestoreChoice::Restore;
    ASSERT_TRUE(Start());
    FocusCell(Window(), 3, 2);
    Type(Window(), QStringLiteral("more"));
    ASSERT_TRUE(Window().Recovery().WriteCopies());
    FocusCell(Window(), 4, 2);
    Type(Window(), QStringLiteral("and more"));
    ASSERT_TRUE(Window().Recovery().WriteCopies());
    EXPECT_EQ(NotPrivate(), QStringList());
}

// What an older version left open to everyone is closed when found.
TEST_F(Recovery, FoldersLeftOpenByAnOlderVersionAreClosedWhenFound) {
    const ScopedUmask usual(022);
    ASSERT_TRUE(Start());
    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("old work"));
    ASSERT_TRUE(Window().Recovery().WriteCopies());
    EndWithoutClosing();
    // As the older version made them.
    const QString root = RecoveryRoot();
    ASSERT_EQ(SessionFolders().size(), 1);
    const QDir session(QDir(root).filePath(SessionFolders().front()));
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(session.path()).constData(), 0755), 0);
    for (const QString& name : session.entryList(QDir::Files)) {
        ASSERT_EQ(::chmod(QFile::encodeName(session.filePath(name)).constData(), 0644), 0);
    }
    ASSERT_NE(NotPrivate(), QStringList());

    // The answer keeps the copies for a later start: they are only closed up.
    prompts_.restoreChoice = RestoreChoice::Later;
    ASSERT_TRUE(Start());
    ASSERT_EQ(prompts_.askedToRestore.size(), 1);
    EXPECT_EQ(NotPrivate(), QStringList());
}

// A description reads back as written, its title cleaned for display: a
// character outside the basic plane stays whole, control characters go, and
// a long title is cut at a character.
TEST(RecoveryDescription, ReadsBackAsWrittenWithItsTitleCleaned) {
    const QString thermometers =
        QString(300, QLatin1Char('-')).replace(QLatin1Char('-'), QStringLiteral("🌡"));
    struct Case {
        const char* name;
        QString title;
        QString shown;
    } const cases[] = {
        {"plain", QStringLiteral("plan.Tabula"), QStringLiteral("plan.Tabula")},
        {"beyond the basic plane", QStringLiteral("Grüße 温度 🌡.Tabula"),
         QStringLiteral("Grüße 温度 🌡.Tabula")},
        {"control characters", QStringLiteral("a\tb\nc\u0007d"), QStringLiteral("abcd")},
        {"too long", thermometers, thermometers.left(2 * app::recovery::kLongestTitle)},
    };
    const QDateTime moment =
        QDateTime::fromString(QStringLiteral("2026-12-18T12:10:01.250Z"), Qt::ISODateWithMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const std::optional<app::recovery::CopyInfo> read = app::recovery::DecodeCopyInfo(
            app::recovery::EncodeCopyInfo({c.title, QStringLiteral("/home/u/x.Tabula"), moment}),
            problem);
        ASSERT_TRUE(read.has_value()) << problem.toStdString();
        EXPECT_EQ(read->title, c.shown);
        EXPECT_EQ(read->originalPath, QStringLiteral("/home/u/x.Tabula"));
        EXPECT_EQ(read->written, moment);
    }
}

// A copy goes when its work is saved or its document closes; a clean quit
// leaves nothing in the recovery folder.
TEST_F(Recovery, SavingOrClosingADocumentRemovesItsCopy) {
    struct Case {
        const char* name;
        uint32_t command;
        app::SaveChoice answer;
    };
    const Case cases[] = {
        {"saved", cmd::FileSave, app::SaveChoice::Cancel},
        {"closed, discarding the work", cmd::FileClose, app::SaveChoice::Discard},
        {"closed, saving the work", cmd::FileClose, app::SaveChoice::Save},
        {"program quit", cmd::AppExit, app::SaveChoice::Discard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        const QString path = FilePath(QStringLiteral("kept.Tabula"));
        prompts_.savePath = [&path](const QString&) { return path; };
        // A second document keeps its copy through it all.
        Docs().NewDocument();
        FocusCell(Window(), 2, 2);
        Type(Window(), QStringLiteral("other"));
        Activate(QStringLiteral("Tabula1"));
        FocusCell(Window(), 2, 2);
        Type(Window(), QStringLiteral("work"));
        app::DocumentWindow* page = Docs().ActiveDocument();
        ASSERT_TRUE(Window().Recovery().WriteCopies());
        const QString copy = Window().Recovery().CopyPathOf(page);
        ASSERT_FALSE(copy.isEmpty());
        ASSERT_TRUE(QFile::exists(copy));
        ASSERT_EQ(RecoveryFiles().filter(QStringLiteral(".Tabula")).size(), 2);

        prompts_.saveChoice = c.answer;
        Window().Commands().Run(c.command);
        Settle();
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(QFileInfo(copy).path() + QStringLiteral("/") +
                                   QFileInfo(copy).completeBaseName() + QStringLiteral(".json")));
        prompts_.saveChoice = app::SaveChoice::Discard;
        Quit();
        EXPECT_TRUE(RecoveryFiles().isEmpty()) << RecoveryFiles().join(' ').toStdString();
        QFile::remove(path);
    }
}

// Copies are written only for unsaved work, and again only when it changed.
TEST_F(Recovery, OnlyChangedUnsavedWorkIsCopied) {
    ASSERT_TRUE(Start());
    app::recovery::AutoSaver& saver = Window().Recovery();
    EXPECT_TRUE(saver.WriteCopies());
    EXPECT_EQ(saver.CopiesWritten(), 0);
    EXPECT_TRUE(SessionFolders().isEmpty());
    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("once"));
    EXPECT_TRUE(saver.WriteCopies());
    EXPECT_TRUE(saver.WriteCopies());
    EXPECT_EQ(saver.CopiesWritten(), 1);
    FocusCell(Window(), 3, 2);
    Type(Window(), QStringLiteral("twice"));
    EXPECT_TRUE(saver.WriteCopies());
    EXPECT_EQ(saver.CopiesWritten(), 2);
}

// The interval comes from the settings; what cannot be an interval gives the default.
TEST_F(Recovery, TheAutosaveIntervalIsReadFromTheSettings) {
    using std::chrono::seconds;
    struct Case {
        const char* stored;
        seconds expected;
    } const cases[] = {
        {nullptr, seconds(300)},       {"90", seconds(90)},    {"0", seconds(0)},
        {"-5", seconds(300)},          {"soon", seconds(300)}, {"", seconds(300)},
        {"999999999", seconds(86400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "nothing stored");
        QSettings settings;
        if (c.stored == nullptr) {
            settings.remove(QStringLiteral("Recovery/AutosaveIntervalSeconds"));
        } else {
            settings.setValue(QStringLiteral("Recovery/AutosaveIntervalSeconds"),
                              QString::fromLatin1(c.stored));
        }
        settings.sync();
        EXPECT_EQ(app::AppSettings::ReadAutosaveInterval(), c.expected);
    }
}

// A program that still runs keeps its copies to itself; once it is gone they
// are offered.
TEST_F(Recovery, CopiesOfARunningProgramAreNotOffered) {
    ChildProgram child("hold-session", {}, ProgramEnvironment());
    ASSERT_TRUE(child.WaitForLine(kReady, kChildWait)) << child.ErrorOutput().toStdString();
    ASSERT_EQ(SessionFolders().size(), 1);
    const QStringList held = RecoveryFiles();

    prompts_.restoreChoice = RestoreChoice::Discard;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompts_.askedToRestore.isEmpty());
    EXPECT_EQ(Titles(), (QStringList{"Tabula1"}));
    Quit();
    EXPECT_EQ(RecoveryFiles(), held);

    child.Signal(SIGKILL);
    ASSERT_TRUE(child.WaitForExit(kChildWait));
    prompts_.restoreChoice = RestoreChoice::Restore;
    ASSERT_TRUE(Start());
    EXPECT_EQ(prompts_.askedToRestore, (QList<QStringList>{{QStringLiteral("Tabula1")}}));
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(2, 2), u"still mine");
}

// Later keeps the copies for the next start; Discard removes them.
TEST_F(Recovery, TheAnswerDecidesWhatBecomesOfTheCopies) {
    ASSERT_TRUE(Start());
    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("pending"));
    EndWithoutClosing();

    prompts_.restoreChoice = RestoreChoice::Later;
    ASSERT_TRUE(Start());
    EXPECT_EQ(prompts_.askedToRestore.size(), 1);
    EXPECT_EQ(Titles(), (QStringList{"Tabula1"}));
    Quit();

    prompts_.restoreChoice = RestoreChoice::Discard;
    ASSERT_TRUE(Start());
    EXPECT_EQ(prompts_.askedToRestore.size(), 2);
    EXPECT_EQ(Titles(), (QStringList{"Tabula1"}));
    Quit();
    EXPECT_TRUE(RecoveryFiles().isEmpty()) << RecoveryFiles().join(' ').toStdString();

    ASSERT_TRUE(Start());
    EXPECT_EQ(prompts_.askedToRestore.size(), 2);
}

// Start-up clears away what a killed program left of its own session and
// touches nothing else in the folder.
TEST_F(Recovery, StartUpRemovesStaleLeftoversAndNothingElse) {
    const QDir root(RecoveryRoot());
    ASSERT_TRUE(root.mkpath(QStringLiteral("keep-me")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("session-1-0000000a")));
    ASSERT_TRUE(WriteAll(root.filePath(QStringLiteral("notes.txt")), "mine"));
    // A lock whose program is long gone, and an empty session folder without a lock.
    ASSERT_TRUE(WriteAll(root.filePath(QStringLiteral("session-999999-0000abcd.lock")),
                         "999999\napp_tests\n\n"));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompts_.askedToRestore.isEmpty());
    EXPECT_TRUE(prompts_.errors.isEmpty());
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"keep-me", "notes.txt"}));
}

// A copy that cannot be read is reported and skipped; the others are restored
// and the program starts as usual.
TEST_F(Recovery, ADamagedCopyIsReportedAndSkipped) {
    struct Case {
        const char* name;
        std::function<void(const QString& copy, const QString& info)> damage;
        const char* reported;  // a word the report holds
    };
    const Case cases[] = {
        {"copy cut short", [](const QString& copy, const QString&) { QFile::resize(copy, 2); },
         "Tabula1"},
        {"copy's sheet damaged",
         [](const QString& copy, const QString&) {
             QByteArray bytes = ReadAll(copy);
             bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x5A);
             WriteAll(copy, bytes);
         },
         "Tabula1"},
        {"copy gone", [](const QString& copy, const QString&) { QFile::remove(copy); }, "Tabula1"},
        {"copy replaced by a picture",
         [](const QString& copy, const QString&) {
             WriteAll(copy, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
         },
         "does not look like a Tabula document"},
        {"description garbled",
         [](const QString&, const QString& info) { WriteAll(info, "{\"title\": 7,"); },
         "document-"},
        {"description naming a relative path",
         [](const QString&, const QString& info) {
             WriteAll(info, R"({"title": "x", "path": "../../etc/passwd"})");
         },
         "document-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        FocusCell(Window(), 2, 2);
        Type(Window(), QStringLiteral("damaged"));
        Docs().NewDocument();
        FocusCell(Window(), 2, 2);
        Type(Window(), QStringLiteral("intact"));
        ASSERT_TRUE(Window().Recovery().WriteCopies());
        const QString copy = Window().Recovery().CopyPathOf(Page(QStringLiteral("Tabula1")));
        const QString info = QFileInfo(copy).path() + QStringLiteral("/") +
                             QFileInfo(copy).completeBaseName() + QStringLiteral(".json");
        EndWithoutClosing();
        c.damage(copy, info);

        prompts_.errors.clear();
        prompts_.askedToRestore.clear();
        prompts_.restoreChoice = RestoreChoice::Restore;
        ASSERT_TRUE(Start());
        ASSERT_EQ(prompts_.errors.size(), 1);
        EXPECT_TRUE(prompts_.errors.front().contains(QLatin1String(c.reported)))
            << prompts_.errors.front().toStdString();
        EXPECT_TRUE(prompts_.errors.front().contains(QStringLiteral("cannot be restored")));
        EXPECT_EQ(prompts_.askedToRestore, (QList<QStringList>{{QStringLiteral("Tabula2")}}));
        EXPECT_EQ(Titles(), (QStringList{"Tabula2*"}));
        EXPECT_EQ(ActiveGrid(Window()).GetItemText(2, 2), u"intact");
        // The damaged copy went with its session; the restored work has a fresh copy.
        EXPECT_EQ(SessionFolders().size(), 1);
        EXPECT_EQ(RecoveryFiles().filter(QStringLiteral(".Tabula")).size(), 1);
        Quit();
    }
}

// A recovery folder that cannot be made is reported once; editing and saving go on.
TEST_F(Recovery, AnUnwritableRecoveryFolderIsReportedOnceAndEditingGoesOn) {
    const QString blocker = WriteFile(QStringLiteral("not-a-folder"), "x");
    qputenv("XDG_DATA_HOME", blocker.toLocal8Bit());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompts_.errors.isEmpty());
    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("unprotected"));
    EXPECT_FALSE(Window().Recovery().WriteCopies());
    ASSERT_EQ(prompts_.errors.size(), 1);
    EXPECT_TRUE(prompts_.errors.front().contains(QStringLiteral("recovery copy of Tabula1")))
        << prompts_.errors.front().toStdString();
    FocusCell(Window(), 3, 2);
    Type(Window(), QStringLiteral("more"));
    EXPECT_FALSE(Window().Recovery().WriteCopies());
    EXPECT_EQ(prompts_.errors.size(), 1);
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(3, 2), u"more");
    const QString path = FilePath(QStringLiteral("safe.Tabula"));
    prompts_.savePath = [&path](const QString&) { return path; };
    Window().Commands().Run(cmd::FileSave);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(prompts_.errors.size(), 1);
}

// The label of every row says which save wrote it.
void Label(sheet::CTabulaGrid& grid, const std::u16string& version) {
    for (int32_t row = 1; row < grid.GetRowCount(); ++row) {
        grid.SetItemText(row, 2, version);
    }
}

// Killing the program while its Save command writes a large sheet leaves the
// old file or the new one, never a torn one.
TEST_F(Recovery, AProgramKilledWhileSavingLeavesTheOldFileOrTheNewOne) {
    constexpr int32_t kRows = 5000;
    constexpr int kKills = 10;
    const QString path = FilePath(QStringLiteral("large.Tabula"));
    ASSERT_TRUE(Start());
    prompts_.savePath = [&path](const QString&) { return path; };
    ActiveGrid(Window()).SetRowCount(kRows);
    Label(ActiveGrid(Window()), u"old");
    QElapsedTimer clock;
    clock.start();
    Window().Commands().Run(cmd::FileSave);
    const qint64 saveTime = clock.elapsed() + 1;
    ASSERT_TRUE(QFile::exists(path));
    Quit();

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        {
            ChildProgram child("save-forever", {path}, ProgramEnvironment());
            ASSERT_TRUE(child.WaitForLine(kReady, kChildWait)) << child.ErrorOutput().toStdString();
            // Spread over about two saves.
            QThread::msleep(static_cast<unsigned long>(saveTime * 2 * kill / kKills));
            child.Signal(SIGKILL);
            ASSERT_TRUE(child.WaitForExit(kChildWait));
        }
        sheet::CTabulaDoc reopened;
        const sheet::FileResult opened =
            sheet::OpenDocumentFile(QFile::encodeName(path).toStdString(), reopened);
        ASSERT_TRUE(opened.ok) << fake::Utf8(opened.error);
        const sheet::SheetContent* sheet = reopened.SavedSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->rowCount, kRows);
        const std::u16string version = sheet->Cell(1, 2).text;
        EXPECT_TRUE(version == u"old" || version == u"new") << fake::Utf8(version);
        EXPECT_EQ(sheet->Cell(kRows - 1, 2).text, version);
    }
}

}  // namespace
}  // namespace apptest
