/*
 * Checks that, of several starts sharing one runtime folder, one serves and the others pass their
 * files to it over a local socket, or run alone when that cannot work. Some tests run the real
 * program as child processes; others play one side inside the test process with a SingleInstance
 * or a bare QLocalSocket. The test process can itself be the server, so waits for its answers must
 * keep the event loop running. The message format is tested from both ends: malformed bytes go to
 * a live server, and messages at their limits go through encoding and decoding.
 */
#include <signal.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/instance/HandOverMessage.h"
#include "app/instance/InstanceServer.h"
#include "app/instance/SingleInstance.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using app::instance::HandOver;
using app::instance::SingleInstance;
using Role = SingleInstance::Role;

// Milliseconds, and an upper bound only: each wait ends as soon as its condition holds, so just a
// failing run takes this long.
constexpr int kProgramWait = 30000;

class SingleStart : public AppFixture {
  protected:
    // The real program, started from the files folder as from a desktop.
    std::unique_ptr<QProcess> Run(const QStringList& arguments) {
        // The caller owns the process. Destroying a QProcess kills a program that still runs, so a
        // test that leaves early through an ASSERT does not leave one behind.
        auto program = std::make_unique<QProcess>();
        // Environment and working folder apply only to a later start(), so both are set first.
        program->setProcessEnvironment(ProgramEnvironment());
        program->setWorkingDirectory(filesFolder_.path());
        program->start(QStringLiteral(TABULA_PROGRAM), arguments);
        // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(program->waitForStarted(kProgramWait));
        return program;
    }
    // Events are handled meanwhile: the program may hand over to this one.
    static bool EndsHandingOver(QProcess& program) {
        // A blocking waitForFinished() would stop this thread, and with it a server living in the
        // test process; the program would then wait for an answer that cannot come.
        const bool ended = QTest::qWaitFor(
            [&program] { return program.state() == QProcess::NotRunning; }, kProgramWait);
        EXPECT_TRUE(ended) << program.readAllStandardError().toStdString();
        // The exit code means something only after a normal exit, so a crash is ruled out before
        // the code is compared with 0.
        return ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }
    // SIGTERM asks the program to end, unlike QProcess::kill(), which sends SIGKILL. Blocking is
    // fine here, as nothing has to be answered meanwhile.
    static void End(QProcess& program) {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(kProgramWait);
    }
    // The running program shows what it opened in the recent-file list it writes.
    bool RecentFilesSoonHold(const QStringList& paths) {
        // Reads the settings file afresh on each poll. A file that cannot be opened yet counts as
        // "not yet", not as a failure; false comes back only once the whole wait has passed.
        return QTest::qWaitFor(
            [&] {
                QFile file(SettingsFile());
                if (!file.open(QIODevice::ReadOnly)) {
                    return false;
                }
                const QString text = QString::fromUtf8(file.readAll());
                for (const QString& path : paths) {
                    if (!text.contains(path)) {
                        return false;
                    }
                }
                return true;
            },
            kProgramWait);
    }
    // Titles come in the order of Docs().Frames(), so comparing the whole list checks the order of
    // opening as well as the names.
    QStringList Titles() {
        QStringList titles;
        for (app::ChildFrame* frame : Docs().Frames()) {
            titles.push_back(Docs().FrameTitle(frame));
        }
        return titles;
    }
    // Makes a new object for each call. The tests ask it only for the socket and lock paths and
    // never call Start() on it, so it takes no role itself.
    SingleInstance Instance() const { return SingleInstance(runtimeFolder_.path()); }
};

TEST_F(SingleStart, ASecondStartHandsItsFilesToTheRunningProgram) {
    ASSERT_TRUE(Start());
    // The test process takes the serving role here, so the programs run below find a server and
    // hand over to the window opened by Start().
    SingleInstance first(runtimeFolder_.path());
    ASSERT_EQ(first.Start({}, QDir::currentPath()), Role::Serving);
    first.Server()->SetHandler(
        [this](const HandOver& handOver) { app_->OpenHandedOver(handOver.ResolvedFiles()); });
    const QString path = SaveNewDocument(QStringLiteral("handed.Tabula"));

    // Relative to the folder the second start was made in.
    const std::unique_ptr<QProcess> withFile = Run({QStringLiteral("handed.Tabula")});
    // The program's end does not prove that its files are already open here, hence the separate
    // wait for the second frame.
    ASSERT_TRUE(EndsHandingOver(*withFile));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Docs().Frames().size() == 2; }, kProgramWait));
    EXPECT_EQ(Titles(), (QStringList{"Tabula1", "handed.Tabula"}));
    // The full path shows that the bare name was resolved against the sender's working folder,
    // which Run() sets to the files folder.
    EXPECT_EQ(QFile::decodeName(Docs().ActiveDocument()->Document().GetPathName().c_str()), path);

    // Without a file, a new document opens in the running program.
    const std::unique_ptr<QProcess> withoutFile = Run({});
    // An empty file list is still a message. The new document is "Tabula2" because the opened file
    // took a title of its own and used up no number.
    ASSERT_TRUE(EndsHandingOver(*withoutFile));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Docs().Frames().size() == 3; }, kProgramWait));
    EXPECT_EQ(Titles(), (QStringList{"Tabula1", "handed.Tabula", "Tabula2"}));
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(' ').toStdString();
}

TEST_F(SingleStart, TwoStartsAtOnceLeaveOneProgramWithBothFiles) {
    const QStringList paths = {SaveNewDocument(QStringLiteral("a.Tabula")),
                               SaveNewDocument(QStringLiteral("b.Tabula"))};
    // Both are started before either is waited for, so which one gets to serve is left open, and
    // the test must not assume an order.
    std::unique_ptr<QProcess> programs[] = {Run({QStringLiteral("a.Tabula")}),
                                            Run({QStringLiteral("b.Tabula")})};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return programs[0]->state() == QProcess::NotRunning ||
                   programs[1]->state() == QProcess::NotRunning;
        },
        kProgramWait));
    // Works out the roles afterwards: if programs[1] has ended, ended is 1 and the survivor is
    // programs[0]. Had both ended, the check for a running survivor below would fail.
    const int ended = programs[0]->state() == QProcess::NotRunning ? 0 : 1;
    QProcess& survivor = *programs[1 - ended];
    EXPECT_TRUE(EndsHandingOver(*programs[ended]))
        << programs[ended]->exitCode() << programs[ended]->readAllStandardError().toStdString();
    // One file came from the survivor's own command line and the other by message, so finding both
    // proves that nothing was lost in the race.
    EXPECT_TRUE(RecentFilesSoonHold(paths));
    EXPECT_EQ(survivor.state(), QProcess::Running);
    End(survivor);
}

TEST_F(SingleStart, AProgramKilledWhileServingIsTakenOver) {
    const QString socket = Instance().SocketPath();
    const std::unique_ptr<QProcess> killed = Run({});
    // The socket file appearing is the sign that the program has got as far as serving; killing it
    // earlier might leave nothing to take over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, kProgramWait));
    // SIGKILL cannot be handled, so the program has no chance to remove its socket and lock files.
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(kProgramWait));
    // Both leftovers must be there, or the next start would be an ordinary first start and the
    // test would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(socket));
    ASSERT_TRUE(QFileInfo::exists(Instance().LockPath()));

    const QString a = SaveNewDocument(QStringLiteral("a.Tabula"));
    const QString b = SaveNewDocument(QStringLiteral("b.Tabula"));
    const std::unique_ptr<QProcess> heir = Run({a});
    // Waits until the heir has opened its file before the next start, so that the two do not
    // compete for the serving role.
    ASSERT_TRUE(RecentFilesSoonHold({a}));
    EXPECT_EQ(heir->state(), QProcess::Running);
    const std::unique_ptr<QProcess> later = Run({b});
    EXPECT_TRUE(EndsHandingOver(*later));
    EXPECT_TRUE(RecentFilesSoonHold({a, b}));
    End(*heir);
}

// A live program that holds the lock but does not answer (hung, say) is not
// waited for long: the start runs on its own.
TEST_F(SingleStart, AStartThatCannotReachTheLiveProgramCarriesOnAlone) {
    // The lock belongs to this live process, so it cannot pass for one left by a dead program, and
    // nothing listens on the socket.
    QLockFile held(Instance().LockPath());
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance late(runtimeFolder_.path());
    EXPECT_EQ(late.Start({QStringLiteral("a.Tabula")}, QDir::currentPath()), Role::Alone);
    EXPECT_EQ(late.Server(), nullptr);
}

// A folder too deep for a socket address cannot be served in; the start runs
// on its own and leaves nothing behind.
TEST_F(SingleStart, AFolderTooDeepForASocketLeavesTheStartAlone) {
    // The size of a Unix socket address path on Linux, including its ending NUL.
    constexpr int kSocketAddressBytes = 108;
    QString deep = runtimeFolder_.path();
    // Each turn adds 7 characters: from 20 the path grows to 104, which is still within 108, and
    // then to 111, where the loop stops. The folder alone is then too long, whatever the socket is
    // called.
    while (deep.size() <= kSocketAddressBytes) {
        deep += QStringLiteral("/deeper");
    }
    // The folder has to exist, so that the length of the path and not a missing folder is what
    // stops the server.
    ASSERT_TRUE(QDir().mkpath(deep));
    SingleInstance alone(deep);
    EXPECT_EQ(alone.Start({}, QDir::currentPath()), Role::Alone);
    EXPECT_EQ(alone.Server(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(alone.SocketPath()));
}

// Peers that connect and say nothing hold a place each; past the bound the
// server turns newcomers away instead of collecting them.
TEST_F(SingleStart, SilentPeersBeyondTheBoundAreTurnedAway) {
    // Must match the server's own bound. Were the server's higher, the late peer would be kept;
    // were it lower, some of the silent ones would be dropped.
    constexpr int kBound = 16;
    SingleInstance serving(runtimeFolder_.path());
    ASSERT_EQ(serving.Start({}, QDir::currentPath()), Role::Serving);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < kBound; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(serving.SocketPath());
        ASSERT_TRUE(silent.back()->waitForConnected(kProgramWait));
    }
    // A client counts as connected once the system has queued it, before the server in this same
    // thread has accepted it. The server needs its turn so that the silent peers hold their places
    // first.
    Settle();
    QLocalSocket late;
    late.connectToServer(serving.SocketPath());
    // Being turned away shows as a connection that succeeds and is then closed, so the test
    // expects both, in that order.
    ASSERT_TRUE(late.waitForConnected(kProgramWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.state() == QLocalSocket::UnconnectedState; },
                                kProgramWait));
    for (std::size_t i = 0; i < silent.size(); ++i) {
        EXPECT_EQ(silent[i]->state(), QLocalSocket::ConnectedState) << i;
    }
    // Once they have gone, a message is taken again.
    silent.clear();
    // The places become free only when the server has handled the disconnections, which takes
    // another turn of the event loop.
    Settle();
    QList<HandOver> received;
    serving.Server()->SetHandler([&](const HandOver& handOver) { received.push_back(handOver); });
    QLocalSocket peer;
    peer.connectToServer(serving.SocketPath());
    ASSERT_TRUE(peer.waitForConnected(kProgramWait));
    peer.write(app::instance::EncodeHandOver({"/home", {"a.Tabula"}}));
    peer.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, kProgramWait));
    EXPECT_EQ(received.front().ResolvedFiles(), QStringList{"/home/a.Tabula"});
}

// Bytes of a message, built field by field so that each can be wrong.
class Raw {
  public:
    // Adds bytes with no length before them, which lets a case state a length that does not fit
    // what follows.
    Raw& Bytes(const QByteArray& bytes) {
        body_ += bytes;
        return *this;
    }
    // Four bytes, little-endian on any host, so the built messages do not depend on the machine
    // running the test.
    Raw& Number(quint32 value) {
        char raw[sizeof(quint32)];
        qToLittleEndian(value, raw);
        body_.append(raw, sizeof(raw));
        return *this;
    }
    // A text is its byte count followed by its bytes: "home" becomes 04 00 00 00 and then the four
    // letters.
    Raw& Text(const QByteArray& utf8) {
        return Number(static_cast<quint32>(utf8.size())).Bytes(utf8);
    }
    // Puts a header with the true size before the body. Text("/home").Number(0) makes 4 + 5 + 4 =
    // 13 bytes, so the header says 13.
    QByteArray Message() const { return Raw().Header(body_.size()).body_ + body_; }
    // Appends at the current end like the other methods, so it has to come first in a chain.
    Raw& Header(qsizetype bodySize) {
        body_ += QByteArray(app::instance::kHandOverMagic);
        return Number(static_cast<quint32>(bodySize));
    }
    QByteArray Plain() const { return body_; }

  private:
    QByteArray body_;
};

TEST_F(SingleStart, AMalformedMessageIsRefusedWithoutHarm) {
    SingleInstance serving(runtimeFolder_.path());
    ASSERT_EQ(serving.Start({}, QDir::currentPath()), Role::Serving);
    QList<HandOver> received;
    serving.Server()->SetHandler([&](const HandOver& handOver) { received.push_back(handOver); });
    // Only its owner may open the socket.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(serving.SocketPath()) & others, QFileDevice::Permissions());

    // Serves twice: with a byte too many as one of the cases, and unchanged at the end as the
    // message that must still be taken.
    const QByteArray valid = app::instance::EncodeHandOver({"/home", {"a.Tabula"}});
    // Cases made with Message() have a correct header, so they are refused for the field they name
    // and not for their size. The body that is too long is followed by just 64 bytes: it must be
    // refused by its header, without waiting for the rest. The NUL case gives its length, as the
    // literal would otherwise end at the NUL.
    struct Case {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"another program's words", QByteArray("GET / HTTP/1.0\r\n\r\n")},
        {"a body too long to accept",
         Raw().Header(app::instance::kMaxBodyBytes + 1).Plain() + QByteArray(64, 'x')},
        {"bytes after the message", valid + "x"},
        {"a relative working folder", Raw().Text("home").Number(1).Text("a").Message()},
        {"no working folder", Raw().Text("").Number(0).Message()},
        {"a file that is not UTF-8", Raw().Text("/home").Number(1).Text("\xff\xfe").Message()},
        {"a NUL in a file", Raw().Text("/home").Number(1).Text(QByteArray("a\0b", 3)).Message()},
        {"an empty file name", Raw().Text("/home").Number(1).Text("").Message()},
        {"more files counted than sent", Raw().Text("/home").Number(2).Text("a").Message()},
        {"a file longer than its message",
         Raw().Text("/home").Number(1).Number(100).Bytes("abc").Message()},
        {"too many files", Raw().Text("/home").Number(app::instance::kMaxFiles + 1).Message()},
        // Read as "/home" once, as if the mark were not part of the name.
        {"a working folder behind a byte-order mark",
         Raw().Text("\xEF\xBB\xBF/home").Number(1).Text("a").Message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalSocket peer;
        peer.connectToServer(serving.SocketPath());
        ASSERT_TRUE(peer.waitForConnected(kProgramWait));
        peer.write(c.bytes);
        peer.flush();
        // A refusal is a closed connection without any answer, so the accepting byte must not have
        // been sent either.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; },
                                    kProgramWait));
        EXPECT_EQ(peer.readAll(), QByteArray());
    }
    Settle();
    EXPECT_TRUE(received.isEmpty());

    // The server still takes a good message, sent in pieces.
    QLocalSocket peer;
    peer.connectToServer(serving.SocketPath());
    ASSERT_TRUE(peer.waitForConnected(kProgramWait));
    // Five bytes are less than the message, so the server has to keep them and wait instead of
    // refusing them as incomplete.
    peer.write(valid.first(5));
    peer.flush();
    // Runs the event loop between the pieces, so that the server can read the first one before the
    // second is sent.
    QTest::qWait(50);
    peer.write(valid.sliced(5));
    peer.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.bytesAvailable() > 0; }, kProgramWait));
    EXPECT_EQ(peer.readAll(), QByteArray(1, app::instance::kHandOverAccepted));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, kProgramWait));
    EXPECT_EQ(received.front().ResolvedFiles(), QStringList{"/home/a.Tabula"});
}

// What a second start sends reads back as it was sent, each part at its limit.
TEST(HandOverMessage, ReadsBackAsSent) {
    namespace instance = app::instance;
    // One short of the limit, because the cases add a leading "/" or a trailing "x" to reach it
    // exactly. All characters are ASCII, so characters and bytes count the same.
    const QString longest(instance::kMaxPathBytes - 1, QLatin1Char('p'));
    QStringList most;
    for (quint32 i = 0; i < instance::kMaxFiles; ++i) {
        most.push_back(QString::number(i));
    }
    // A body of exactly the largest size: "/", then names of the longest
    // length, the last one filling what is left (each text has a 4-byte length).
    constexpr qsizetype kLengthBytes = 4;
    QStringList filling;
    // What remains for names after the folder "/" (4 + 1 bytes) and the file count (4 bytes): 9
    // less than the largest body.
    qsizetype left = instance::kMaxBodyBytes - (kLengthBytes + 1) - kLengthBytes;
    while (left > 0) {
        // Each name costs its length plus 4. With 10 bytes left the last name gets 6 and left
        // reaches exactly 0. This needs limits that leave the last name more than 4 bytes;
        // otherwise its length would not be positive.
        const qsizetype length = std::min<qsizetype>(instance::kMaxPathBytes, left - kLengthBytes);
        filling.push_back(QString(length, QLatin1Char('b')));
        left -= kLengthBytes + length;
    }
    struct Case {
        const char* name;
        HandOver handOver;
    } const cases[] = {
        {"no files", {"/", {}}},
        {"a name led by a byte-order mark", {"/home", {QStringLiteral("\uFEFFa.Tabula")}}},
        {"names beyond ASCII",
         {QStringLiteral("/home/jürgen"), {QStringLiteral("🌡 温度.Tabula")}}},
        {"the longest folder and name", {QLatin1Char('/') + longest, {longest + QLatin1Char('x')}}},
        {"the most files", {"/w", most}},
        {"the largest body", {"/", filling}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandOver read;
        // An ASSERT, since comparing the fields makes sense only after a complete decode.
        ASSERT_EQ(instance::DecodeHandOver(instance::EncodeHandOver(c.handOver), read),
                  instance::DecodeResult::Complete);
        EXPECT_EQ(read.workingFolder, c.handOver.workingFolder);
        EXPECT_EQ(read.files, c.handOver.files);
    }
}

}  // namespace
}  // namespace apptest
