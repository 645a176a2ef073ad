// Files that are not Tabula documents: opened, and written over, only on the
// user's word, whichever way they come in.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <utility>

#include "app/Commands.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;

// Opens without text mode, so the line ends inside the picture come back unchanged and a
// comparison with picture_ is byte for byte.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The tests compare the file on disk with picture_, so WritePicture has to run before any such
// check.
class ForeignFiles : public AppFixture {
  protected:
    // A picture renamed to look like ours.
    QString WritePicture() {
        // The length is given because the literal holds zero bytes: without it QByteArray would
        // stop at the first one, after 8 bytes instead of 16.
        picture_ = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        // Padding brings the file to 16 + 56320 = 56336 bytes.
        picture_.append(55 * 1024, 'Z');
        return WriteFile(QStringLiteral("picture.Tabula"), picture_);
    }
    // The star of unsaved changes is part of a title, so comparing this list checks which
    // documents are open and whether they are changed.
    QStringList Titles() {
        QStringList titles;
        for (app::ChildFrame* frame : Docs().Frames()) {
            titles.push_back(Docs().FrameTitle(frame));
        }
        return titles;
    }
    // Opens the picture anyway and types into it.
    void OpenAndEditPicture() {
        const QString path = WritePicture();
        // The answer must stand before Start, because a file on the command line is asked about
        // while the program starts.
        prompts_.openForeign = true;
        ASSERT_TRUE(Start({path}));
        FocusCell(Window(), 2, 2);
        Type(Window(), QStringLiteral("work"));
        // One title with a star shows that the picture is the only document and that the typing
        // reached it; the saving tests build on both.
        ASSERT_EQ(Titles(), QStringList{"picture.Tabula*"});
    }

    // The bytes WritePicture last wrote, kept as the measure of an untouched file.
    QByteArray picture_;
};

// The ways a file comes in.
enum class Route { CommandLine, OpenDialog, RecentList, Dropped };
// A new Route needs an entry here and a branch in OpenBy, or the tests that loop over this table
// pass it by.
const std::pair<Route, const char*> kRoutes[] = {
    {Route::CommandLine, "command line"},
    {Route::OpenDialog, "open dialog"},
    {Route::RecentList, "recent list"},
    {Route::Dropped, "dropped on the window"},
};

class ForeignFileRoutes : public ForeignFiles {
  protected:
    // Starts the program and opens the file the route's way; false when the
    // program did not start.
    bool OpenBy(Route route, const QString& path) {
        // Here the opening is part of the start, so Start's own result tells whether the file was
        // taken.
        if (route == Route::CommandLine) {
            return Start({path});
        }
        // The list is written before Start, so the new program finds the path as its first recent
        // file, the one FileMruFirst opens.
        if (route == Route::RecentList) {
            app::AppSettings::WriteRecentFiles({path});
        }
        if (!Start()) {
            return false;
        }
        switch (route) {
            case Route::OpenDialog:
                // The path is captured by value, since the function stays in prompts_ after OpenBy
                // has returned.
                prompts_.openPath = [path] { return path; };
                Window().Commands().Run(cmd::FileOpen);
                break;
            case Route::RecentList:
                Window().Commands().Run(cmd::FileMruFirst);
                break;
            case Route::Dropped: {
                // Both events only point to this object; sendEvent returns after the handling, so
                // a local one lives long enough.
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(path)});
                // The enter event goes first, as in a real drag, where the drop follows on a
                // window that has already been offered the data.
                QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
                QApplication::sendEvent(&Window(), &enter);
                QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
                QApplication::sendEvent(&Window(), &drop);
                break;
            }
            // This route has returned above; the case is here so that the switch names every
            // Route.
            case Route::CommandLine:
                break;
        }
        Settle();
        return true;
    }
};

// Each route is tried twice on the same file, first with the answer no and then with yes.
TEST_F(ForeignFileRoutes, EveryWayInAsksBeforeOpeningAndOpensOnlyOnYes) {
    const QString path = WritePicture();
    for (const auto& [route, name] : kRoutes) {
        SCOPED_TRACE(name);
        const bool commandLine = route == Route::CommandLine;
        // Emptied once for each route, not between its two tries, so the list holds one name after
        // the no and two after the yes.
        prompts_.askedToOpenForeign.clear();
        prompts_.errors.clear();

        prompts_.openForeign = false;
        // From the command line a file that is not opened ends the start, as a bad file does.
        EXPECT_EQ(OpenBy(route, path), !commandLine);
        EXPECT_EQ(prompts_.askedToOpenForeign, QStringList{"picture.Tabula"});
        // Declining is no failure to report.
        EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join('\n').toStdString();
        // A declined command line start leaves no running program whose titles could be read.
        if (!commandLine) {
            EXPECT_FALSE(Titles().contains(QStringLiteral("picture.Tabula")));
        }

        prompts_.openForeign = true;
        ASSERT_TRUE(OpenBy(route, path));
        EXPECT_EQ(prompts_.askedToOpenForeign.size(), 2);
        EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join('\n').toStdString();
        EXPECT_EQ(Window().windowTitle(), QStringLiteral("picture.Tabula - Tabula"));
        // Open anyway, it is a fresh sheet, as the head alone would give.
        EXPECT_EQ(ActiveGrid(Window()).GetItemText(1, 0), u"1");
        // Opening alone must not write: the file still has the picture's bytes.
        EXPECT_EQ(ReadAll(path), picture_);
        Quit();
    }
}

TEST_F(ForeignFileRoutes, TabulaDocumentsOpenWithoutAQuestion) {
    const QString path = SaveNewDocument(QStringLiteral("plan.Tabula"));
    // The whole file is these four bytes, with the length given again because of the zeros. A head
    // with nothing after it already counts as a Tabula document.
    const QString head = WriteFile(QStringLiteral("head.Tabula"), QByteArray("\x05\0\0\0", 4));
    for (const auto& [route, name] : kRoutes) {
        SCOPED_TRACE(name);
        for (const QString& file : {path, head}) {
            ASSERT_TRUE(OpenBy(route, file));
            // The title is compared whole, so a star for unsaved changes would fail here too.
            EXPECT_EQ(Window().windowTitle(), QFileInfo(file).fileName() + " - Tabula");
        }
    }
    // Nothing is cleared in the loop, so this covers all eight openings, four routes with two
    // files each.
    EXPECT_TRUE(prompts_.askedToOpenForeign.isEmpty());
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

TEST_F(ForeignFiles, SavingOverTheFileAsksAndDoesWhatTheAnswerSays) {
    struct Case {
        const char* name;
        app::ReplaceChoice answer;
        bool pictureKept;
        QString title;
    } const cases[] = {
        {"cancel", app::ReplaceChoice::Cancel, true, QStringLiteral("picture.Tabula*")},
        {"save as", app::ReplaceChoice::SaveAs, true, QStringLiteral("elsewhere.Tabula")},
        {"replace", app::ReplaceChoice::Replace, false, QStringLiteral("picture.Tabula")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndEditPicture();
        prompts_.askedToReplaceForeign.clear();
        prompts_.replaceForeign = c.answer;
        const QString elsewhere = FilePath(QStringLiteral("elsewhere.Tabula"));
        // Removes what an earlier round may have left, so a file found here later was written by
        // this round.
        QFile::remove(elsewhere);
        prompts_.savePath = [&elsewhere](const QString&) { return elsewhere; };

        Window().Commands().Run(cmd::FileSave);

        EXPECT_EQ(prompts_.askedToReplaceForeign, QStringList{"picture.Tabula"});
        EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join('\n').toStdString();
        // The comparison gives true when the file is untouched, which must match pictureKept: true
        // for cancel and save as, false for replace.
        EXPECT_EQ(ReadAll(FilePath(QStringLiteral("picture.Tabula"))) == picture_, c.pictureKept);
        EXPECT_EQ(Titles(), QStringList{c.title});
        // Where the sheet went, it went whole, and the next save asks nobody.
        if (c.answer != app::ReplaceChoice::Cancel) {
            // Reads the file back into a fresh document, so the check sees what reached the disk
            // and not what the open grid still holds.
            sheet::CTabulaDoc reread;
            ASSERT_TRUE(
                sheet::OpenDocumentFile(QFile::encodeName(FilePath(c.title)).toStdString(), reread)
                    .ok);
            ASSERT_NE(reread.SavedSheet(), nullptr);
            EXPECT_EQ(reread.SavedSheet()->Cell(2, 2).text, u"work");
            Window().Commands().Run(cmd::FileSave);
            // Still one question, the one from the first save: after a completed save the
            // document's file is Tabula's own.
            EXPECT_EQ(prompts_.askedToReplaceForeign.size(), 1);
        }
        Quit();
    }
}

// Two answers meet here: yes to saving, then cancel at the question about replacing. The cancel
// has to stop the close as well, or the typed work would be lost.
TEST_F(ForeignFiles, ClosingWithUnsavedWorkKeepsTheDocumentWhenTheFileIsKept) {
    OpenAndEditPicture();
    prompts_.saveChoice = app::SaveChoice::Save;
    prompts_.replaceForeign = app::ReplaceChoice::Cancel;
    Window().Commands().Run(cmd::FileClose);
    EXPECT_EQ(prompts_.askedToReplaceForeign.size(), 1);
    EXPECT_EQ(Titles(), QStringList{"picture.Tabula*"});
    EXPECT_EQ(ReadAll(FilePath(QStringLiteral("picture.Tabula"))), picture_);
}

TEST_F(ForeignFiles, RestoredWorkAsksBeforeSavingOverTheFile) {
    OpenAndEditPicture();
    // The work is kept first and the program then dropped without Quit, so the next start finds
    // something to restore.
    Window().KeepWorkForRecovery();
    app_.reset();

    prompts_.restoreChoice = app::RestoreChoice::Restore;
    // Started without a path, so the document can come only from the kept work.
    ASSERT_TRUE(Start());
    ASSERT_EQ(Titles(), QStringList{"picture.Tabula*"});
    Window().Commands().Run(cmd::FileSave);
    // The restored document must still know that its file is foreign. No replaceForeign answer is
    // set here, so the test relies on the fixture's preset one leaving the file alone.
    EXPECT_EQ(prompts_.askedToReplaceForeign, QStringList{"picture.Tabula"});
    EXPECT_EQ(ReadAll(FilePath(QStringLiteral("picture.Tabula"))), picture_);
}

}  // namespace
}  // namespace apptest
