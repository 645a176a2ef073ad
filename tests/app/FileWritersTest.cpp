// Every writer of a file (save, recovery copy, export, print to a PDF file,
// and the command line's export and print) against the ways a write fails:
// the failure is said, whatever was there stays byte for byte, and nothing is
// left beside it.

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <functional>

#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/recovery/RecoverySession.h"
#include "sheet/DocumentFile.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

enum class Failure {
    FileSizeLimit,   // the write stops part-way, as on a full disk; works anywhere
    FullDisk,        // a real full file system: a small tmpfs, where the test may mount one
    ReadOnlyFolder,  // a folder that takes no new file
    FolderAsTarget,  // the name given is a folder's
    NameTooLong,     // a name longer than a folder can hold
};

constexpr rlim_t kFileSizeLimit = 1024;
constexpr char kSmallFileSystem[] = "size=64k";
constexpr int kLongNameLength = 300;
constexpr qsizetype kFillerChunk = 4096;

// A folder where writes fail as `failure` says once Break() is called; all
// is undone on destruction. Some failures need root's mount or a user whom
// permissions bind; without them the folder is not Usable() and says why.
class FailingFolder {
  public:
    FailingFolder(Failure failure, const QString& path) : failure_(failure), path_(path) {
        QDir().mkpath(path_);
        // Root writes into any folder: only a read-only file system stops it.
        if (failure_ == Failure::FullDisk ||
            (failure_ == Failure::ReadOnlyFolder && ::geteuid() == 0)) {
            mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0,
                               kSmallFileSystem) == 0;
            if (!mounted_) {
                skip_ = QStringLiteral("a tmpfs cannot be mounted here");
            }
        }
    }
    ~FailingFolder() {
        Mend();
        if (mounted_) {
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        }
        QDir(path_).removeRecursively();
    }
    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    bool Usable() const { return skip_.isEmpty(); }
    const QString& SkipReason() const { return skip_; }
    const QString& Path() const { return path_; }

    void Break() {
        switch (failure_) {
            case Failure::FileSizeLimit: {
                // Past the limit a write fails with EFBIG instead of ending the program.
                previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
                ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
                rlimit limit = previousLimit_;
                limit.rlim_cur = kFileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                limited_ = true;
                break;
            }
            case Failure::FullDisk: {
                QFile filler(QDir(path_).filePath(QStringLiteral("filler")));
                filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
                const QByteArray chunk(kFillerChunk, 'f');
                while (filler.write(chunk) == chunk.size()) {
                }
                // What is left is less than a chunk: fill it byte by byte.
                while (filler.write("f", 1) == 1) {
                }
                break;
            }
            case Failure::ReadOnlyFolder:
                if (mounted_) {
                    ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                            MS_REMOUNT | MS_RDONLY, kSmallFileSystem);
                } else {
                    SetFolderModes(0555);
                }
                break;
            case Failure::FolderAsTarget:
            case Failure::NameTooLong:
                break;
        }
    }
    void Mend() {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
            std::signal(SIGXFSZ, previousSignal_);
            limited_ = false;
        }
        if (failure_ == Failure::ReadOnlyFolder && !mounted_) {
            SetFolderModes(0755);
        }
    }

  private:
    void SetFolderModes(int mode) {
        QDirIterator folders(path_, QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        QStringList all{path_};
        while (folders.hasNext()) {
            all.push_back(folders.next());
        }
        for (const QString& folder : all) {
            ::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(mode));
        }
    }

    Failure failure_;
    QString path_;
    QString skip_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit previousLimit_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

// Every file under the folder with its bytes: what must not change.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isDir()            ? QByteArray("<folder>")
                     : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                      : QByteArray("<unreadable>"));
    }
    return files;
}

class FileWriters : public AppFixture {
  protected:
    // The error the program reported for the last command, or empty.
    QString ErrorOf(const std::function<void()>& run) {
        const qsizetype before = prompts_.errors.size();
        run();
        return prompts_.errors.size() > before ? prompts_.errors.back() : QString();
    }
    QString CommandLineError(const QStringList& arguments) const {
        const ProgramRun run = RunProgram(arguments);
        if (run.status == 0) {
            return {};
        }
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        return QString::fromLocal8Bit(run.err);
    }
};

TEST_F(FileWriters, AFailedWriteIsSaidAndLeavesWhatWasThere) {
    ASSERT_TRUE(Start());
    sheet::CTabulaGrid& grid = *Docs().ActiveDocument()->View().Grid();
    // Enough text that every writer's file is larger than the size limit.
    for (int32_t row = 1; row < 40; ++row) {
        grid.SetItemText(row, 12, u"a comment long enough to make the export grow past a limit");
    }
    const QString sheetFile = FilePath(QStringLiteral("sheet.Tabula"));
    ASSERT_TRUE(sheet::WriteDocumentCopy(QFile::encodeName(sheetFile).toStdString(),
                                         Docs().ActiveDocument()->Document())
                    .ok);
    prompts_.replaceForeign = app::ReplaceChoice::Replace;

    app::recovery::RecoverySession* recovery = nullptr;
    QString recoveryKey;
    struct Writer {
        const char* name;
        bool namesItsFile;  // false: it names its own files inside the folder
        std::function<QString(const QString& path)> write;  // the error, or empty
    };
    const Writer writers[] = {
        {"save as", true,
         [&](const QString& path) {
             prompts_.savePath = [path](const QString&) { return path; };
             return ErrorOf([&] { Window().Commands().Run(app::cmd::FileSaveAs); });
         }},
        {"export", true,
         [&](const QString& path) {
             prompts_.exportTarget = [path](const app::ExportTarget&) {
                 return app::ExportTarget{path, {sheet::ExportFormat::Csv, true}};
             };
             return ErrorOf([&] { Window().Commands().Run(app::cmd::FileExport); });
         }},
        {"quick print to a PDF file", true,
         [&](const QString& path) {
             Window().Printer().setOutputFileName(path);
             return ErrorOf([&] { Window().Commands().Run(app::cmd::FilePrintDirect); });
         }},
        {"recovery copy", false,
         [&](const QString&) {
             return recovery->Write(recoveryKey, Docs().ActiveDocument()->Document(),
                                    {QStringLiteral("Tabula1"), {}, QDateTime::currentDateTime()});
         }},
        {"command line export", true,
         [&](const QString& path) {
             return CommandLineError({QStringLiteral("--export"), QStringLiteral("csv"),
                                      QStringLiteral("--all-lines"), QStringLiteral("-o"), path,
                                      sheetFile});
         }},
        {"command line print", true,
         [&](const QString& path) {
             return CommandLineError({QStringLiteral("--print-pdf"), path, sheetFile});
         }},
    };
    struct Case {
        const char* name;
        Failure failure;
    } const failures[] = {
        {"file size limit", Failure::FileSizeLimit},
        {"full disk", Failure::FullDisk},
        {"read-only folder", Failure::ReadOnlyFolder},
        {"folder as target", Failure::FolderAsTarget},
        {"name too long", Failure::NameTooLong},
    };

    const QString folderPath = FilePath(QStringLiteral("out"));
    for (const Case& c : failures) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(c.name) + ", " + writer.name);
            if (!writer.namesItsFile &&
                (c.failure == Failure::FolderAsTarget || c.failure == Failure::NameTooLong)) {
                continue;
            }
            FailingFolder folder(c.failure, folderPath);
            if (!folder.Usable()) {
                std::printf("[  NOTE    ] %s: %s; not checked\n", c.name,
                            qPrintable(folder.SkipReason()));
                break;
            }
            // With an extension of its own, which no writer changes.
            QString target = QDir(folder.Path()).filePath(QStringLiteral("target.out"));
            std::unique_ptr<app::recovery::RecoverySession> session;
            if (!writer.namesItsFile) {
                session = std::make_unique<app::recovery::RecoverySession>(folder.Path());
                recovery = session.get();
                recoveryKey = recovery->NewKey();
            }
            if (c.failure == Failure::FolderAsTarget) {
                ASSERT_TRUE(QDir().mkpath(QDir(target).filePath(QStringLiteral("inside"))));
            } else if (c.failure == Failure::NameTooLong) {
                target = QDir(folder.Path()).filePath(QString(kLongNameLength, QLatin1Char('n')));
            } else {
                // An earlier file of the writer's own, which a failure must leave alone.
                ASSERT_EQ(writer.write(target), QString());
            }
            folder.Break();
            const QMap<QString, QByteArray> before = Snapshot(folder.Path());
            const QString error = writer.write(target);
            folder.Mend();
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(error.contains(QStringLiteral("Cannot"))) << error.toStdString();
            EXPECT_EQ(Snapshot(folder.Path()), before);
        }
    }

    // A failed print leaves the printer printing: the next one, elsewhere, is whole.
    const QString pdf = FilePath(QStringLiteral("after.pdf"));
    EXPECT_EQ(writers[2].write(pdf), QString());
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0);
    EXPECT_TRUE(reader.readAllStandardOutput().contains("Page 1 of"));
}

}  // namespace
}  // namespace apptest
