// The program run from a command line with no display: export, PDF printing,
// help, version, bad arguments, and git showing sheets as text through it.

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "app/Commands.h"
#include "app/MainWindow.h"
#include "app/print/SheetPrinter.h"
#include "sheet/DocumentFile.h"
#include "tests/app/AppFixture.h"
#include "tests/support/PdfWords.h"

namespace apptest {
namespace {

// Sheets are built and saved by the application inside the test process, then handed as files to
// the program run on its own.
class CommandLine : public AppFixture {
  protected:
    sheet::CTabulaGrid& Grid() { return *Docs().ActiveDocument()->View().Grid(); }
    // Writes the document straight to disk, without the window's save command. A failed save marks
    // the test as failed but still returns the path, so the run that follows fails as well.
    QString SaveActive(const QString& name) {
        const QString path = FilePath(name);
        const sheet::FileResult saved = sheet::SaveDocumentFile(
            QFile::encodeName(path).toStdString(), Docs().ActiveDocument()->Document());
        EXPECT_TRUE(saved.ok);
        return path;
    }
    // A statement typed as a user would: category and type picked, the rest typed.
    void Type(int32_t row, const char16_t* label, const char16_t* category, const char16_t* type) {
        // Columns count from 0 in the order of the export's header: Line# is 0, so Label, Category
        // and Type are 2, 3 and 4, the parameters are 5 to 11 and Comment is 12.
        Grid().OnCellEditEnded(row, 2, label);
        Grid().OnCellEditEnded(row, 3, category);
        Grid().OnCellEditEnded(row, 4, type);
    }
};

TEST_F(CommandLine, ExportsASavedSheetInOrderWithoutADisplayAndWithoutAnotherTabula) {
    ASSERT_TRUE(Start());
    Type(2, u"blink", u"Pin I/O", u"Drive High");
    Grid().OnCellEditEnded(2, 5, u"13");
    Type(7, u"wait, then", u"Control", u"Wait");
    Grid().OnCellEditEnded(7, 12, u"half a \"second\"");
    const QString file = SaveActive(QStringLiteral("blink.Tabula"));

    // Only the two rows filled in appear, under their own numbers 2 and 7. Lines end in CR LF, a
    // field holding a comma or a quote is quoted, and quotes inside it are doubled. After the 13
    // in Param1 come seven commas, for six empty parameters and an empty comment.
    const QByteArray csv =
        "Line#,En,Label,Category,Type,Param1,Param2,Param3,Param4,Param5,Param6,Param7,Comment\r\n"
        "2,1,blink,Pin I/O,Drive High,13,,,,,,,\r\n"
        "7,1,\"wait, then\",Control,Wait,,,,,,,,\"half a \"\"second\"\"\"\r\n";
    const ProgramRun toOutput =
        RunProgram({QStringLiteral("--export"), QStringLiteral("csv"), file});
    EXPECT_EQ(toOutput.status, 0) << toOutput.err.toStdString();
    EXPECT_EQ(toOutput.out, csv);
    EXPECT_TRUE(toOutput.err.isEmpty()) << toOutput.err.toStdString();

    const QString out = FilePath(QStringLiteral("blink.tsv"));
    WriteFile(QStringLiteral("blink.tsv"), "an older export, longer than the new one\n");
    const ProgramRun toFile = RunProgram(
        {QStringLiteral("--export"), QStringLiteral("tsv"), QStringLiteral("-o"), out, file});
    EXPECT_EQ(toFile.status, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.isEmpty());
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Tab-separated output has plain LF line ends and no quoting: the comma in the label and the
    // quotes in the comment stand as typed.
    EXPECT_EQ(written.readAll(),
              "Line#\tEn\tLabel\tCategory\tType\tParam1\tParam2\tParam3\tParam4\tParam5\tParam6\t"
              "Param7\tComment\n"
              "2\t1\tblink\tPin I/O\tDrive High\t13\t\t\t\t\t\t\t\n"
              "7\t1\twait, then\tControl\tWait\t\t\t\t\t\t\t\thalf a \"second\"\n");
    // Nothing left beside it, and no trace of a single-instance lock or socket.
    EXPECT_EQ(QDir(FilePath({})).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QDir(runtimeFolder_.path()).isEmpty());
}

TEST_F(CommandLine, ExitStatusesAndMessages) {
    const QString good = SaveNewDocument(QStringLiteral("good.Tabula"));
    // This file exists and can be opened, so its case reaches the check of the contents, unlike
    // the missing file.
    const QString shortFile = WriteFile(QStringLiteral("short.Tabula"), QByteArray("\x01\x02"));
    const QString missing = FilePath(QStringLiteral("missing.Tabula"));
    // The input of this case is good; only the folder of the output is absent, so the error has to
    // come from writing.
    const QString noFolder = FilePath(QStringLiteral("no/such/folder/out.csv"));
    const QString csv = QStringLiteral("csv");
    const QString exportOption = QStringLiteral("--export");
    // Named without its folder in the arguments, because a full path would not begin with a dash
    // and so would not look like an option.
    SaveNewDocument(QStringLiteral("-dashed.Tabula"));
    const QString dashed = QStringLiteral("-dashed.Tabula");  // in the folder the runs start in
    // Status 0 is a finished run, 1 a file that could not be read or written, and 2 refused
    // arguments. An empty out matches whatever was printed, since every text starts with the empty
    // one, while an empty err demands that standard error be empty.
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        QByteArray out;  // what standard output starts with
        QByteArray err;  // what standard error holds
    } const cases[] = {
        {"help", {QStringLiteral("--help")}, 0, "Usage: tabula ", ""},
        {"help among other arguments", {exportOption, csv, QStringLiteral("-h")}, 0, "Usage: ", ""},
        {"version", {QStringLiteral("--version")}, 0, "Tabula 1.0\n", ""},
        {"export of a new sheet", {exportOption, csv, good}, 0, "Line#,En,", ""},
        {"unknown format",
         {exportOption, QStringLiteral("xml"), good},
         2,
         "",
         "unknown export format \"xml\""},
        {"no file", {exportOption, csv}, 2, "", "give the document file"},
        {"two files", {exportOption, csv, good, good}, 2, "", "give one document file"},
        {"unknown option",
         {exportOption, csv, QStringLiteral("--bogus"), good},
         2,
         "",
         "unknown option \"--bogus\""},
        // Without a run's option the start is the editor's, which knows no such options either.
        {"unknown option alone", {QStringLiteral("--bogus")}, 2, "", "unknown option \"--bogus\""},
        {"unknown short option", {QStringLiteral("-x")}, 2, "", "unknown option \"-x\""},
        {"misspelt option",
         {QStringLiteral("--exprot"), csv, good},
         2,
         "",
         "unknown option \"--exprot\""},
        {"a file named like an option, before --",
         {exportOption, csv, dashed},
         2,
         "",
         "unknown option \"-dashed.Tabula\""},
        {"a file named like an option, after --",
         {exportOption, csv, QStringLiteral("--"), dashed},
         0,
         "Line#,En,",
         ""},
        {"an export option without --export",
         {QStringLiteral("-o"), QStringLiteral("x.csv"), good},
         2,
         "",
         "-o and --all-lines go with --export"},
        {"no value", {QStringLiteral("--print-pdf")}, 2, "", "--print-pdf needs a value"},
        {"export and print at once",
         {exportOption, csv, QStringLiteral("--print-pdf"), QStringLiteral("x.pdf"), good},
         2,
         "",
         "once"},
        {"missing file",
         {exportOption, csv, missing},
         1,
         "",
         "Cannot open \"" + missing.toUtf8() + "\": No such file or directory."},
        {"short file", {exportOption, csv, shortFile}, 1, "", "is not a complete Tabula document"},
        {"folder", {exportOption, csv, FilePath({})}, 1, "", "it is a folder, not a file"},
        {"output cannot be written",
         {exportOption, csv, QStringLiteral("-o"), noFolder, good},
         1,
         "",
         "Cannot write \"" + noFolder.toUtf8() + "\""},
        {"print of a missing file",
         {QStringLiteral("--print-pdf"), FilePath(QStringLiteral("x.pdf")), missing},
         1,
         "",
         "Cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(c.arguments, FilePath({}));
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
        if (c.err.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        }
        // Every refusal of the arguments ends with the usage line.
        EXPECT_EQ(run.err.contains("\nUsage: tabula "), c.status == 2) << run.err.toStdString();
    }
    // Two cases name an x.pdf, one by its full path and one relative to the folder the runs start
    // in, which is the same file. Neither failed run may leave it behind.
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("x.pdf"))));
    EXPECT_TRUE(QDir(runtimeFolder_.path()).isEmpty());
}

// The page count worked out in this process is the measure for the PDF that the separate program
// writes.
TEST_F(CommandLine, PrintsToPdfAsThePrintCommandDoes) {
    ASSERT_TRUE(Start());
    // Enough statements, tall enough, for more than one page.
    constexpr int32_t kTallRow = 80;
    for (int32_t row = 1; row < sheet::kSheetRowCount; ++row) {
        Grid().OnCellEditEnded(row, 3, u"Math");
        Grid().SetRowHeight(row, kTallRow);
    }
    // Typed after the loop, which would otherwise set the category of row 89 back to Math. The two
    // labels mark an early and a late statement, so their order in the PDF can be checked.
    Type(1, u"alpha", u"Math", u"1 Var Math");
    Type(89, u"omega", u"Control", u"Return");
    const QString file = SaveActive(QStringLiteral("long.Tabula"));
    // This printer prints nothing; it only gives the page to measure. TurnPage is applied to it
    // first, so that PageCount works with the page as set up for printing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const app::SheetPrinter sheetPrinter(Grid());
    sheetPrinter.TurnPage(printer);
    const int pages = sheetPrinter.PageCount(printer);
    ASSERT_GT(pages, 1);

    const QString pdf = FilePath(QStringLiteral("long.pdf"));
    const ProgramRun run = RunProgram({QStringLiteral("--print-pdf"), pdf, file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));
    EXPECT_TRUE(QDir(runtimeFolder_.path()).isEmpty());

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        // The checks above have already run by now, so without the tool the status, the PDF header
        // and the runtime folder are still tested.
        GTEST_SKIP() << "pdftotext is not installed; the PDF's text is not checked";
    }
    QProcess reader;
    // A dash as the output name makes pdftotext write to standard output.
    reader.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QByteArray text = reader.readAllStandardOutput();
    // pdftotext ends every page with a form feed, so their number is the number of pages.
    EXPECT_EQ(text.count('\f'), pages);
    // Both places take the same number, so with three pages this looks for "Page 3 of 3", the
    // footer of the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages).toUtf8()));
    EXPECT_TRUE(text.contains("alpha"));
    EXPECT_TRUE(text.contains("omega"));
    EXPECT_LT(text.indexOf("alpha"), text.indexOf("omega"));
}

// The command line prints the pages Print makes in the default look: the same
// text at the same size and places, the same heading fill.
TEST_F(CommandLine, PrintsThePagesOfThePrintCommand) {
    if (!pdftest::HavePdfToText() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        GTEST_SKIP() << "poppler's pdftotext and pdftoppm are not installed";
    }
    ASSERT_TRUE(Start());
    Type(1, u"start", u"Pin I/O", u"Drive High");
    Type(2, u"wait", u"Control", u"Wait");
    Grid().OnCellEditEnded(2, 12, u"a comment");
    const QString file = SaveActive(QStringLiteral("look.Tabula"));
    const QString printed = FilePath(QStringLiteral("printed.pdf"));
    // With a file name set, the direct print command writes a PDF there instead of going to a
    // printer.
    Window().Printer().setOutputFileName(printed);
    Window().Commands().Run(app::cmd::FilePrintDirect);
    ASSERT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(u'\n').toStdString();
    const QString commandLine = FilePath(QStringLiteral("command-line.pdf"));
    const ProgramRun run = RunProgram({QStringLiteral("--print-pdf"), commandLine, file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const std::vector<pdftest::PdfPage> expected = pdftest::ReadPdfWords(printed);
    const std::vector<pdftest::PdfPage> actual = pdftest::ReadPdfWords(commandLine);
    ASSERT_FALSE(expected.empty());
    // The sizes are asserted, here for pages and below for words, because the loops index both
    // lists by the length of the expected one.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t page = 0; page < expected.size(); ++page) {
        EXPECT_TRUE(expected[page].Has(QStringLiteral("Line#")));
        ASSERT_EQ(actual[page].words.size(), expected[page].words.size());
        for (std::size_t i = 0; i < expected[page].words.size(); ++i) {
            const pdftest::PdfWord& want = expected[page].words[i];
            const pdftest::PdfWord& got = actual[page].words[i];
            EXPECT_EQ(got.text, want.text);
            // Positions get no tolerance beyond floating-point rounding, so a slightly different
            // scale or margin fails here.
            EXPECT_DOUBLE_EQ(got.left, want.left) << want.text.toStdString();
            EXPECT_DOUBLE_EQ(got.top, want.top) << want.text.toStdString();
            EXPECT_DOUBLE_EQ(got.Height(), want.Height()) << want.text.toStdString();
        }
    }
    // Fills and lines too: the pages look the same to the pixel.
    auto pixels = [](const QString& pdf) {
        QProcess render;
        // Given no output name, pdftoppm writes the images of all pages one after another to
        // standard output, so a single comparison covers the whole document.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), pdf});
        EXPECT_TRUE(render.waitForFinished(60000));
        return render.readAllStandardOutput();
    };
    const QByteArray want = pixels(printed);
    // Two failed renderings would both be empty and compare equal, so the expected one must hold
    // something.
    EXPECT_FALSE(want.isEmpty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print the image bytes.
    EXPECT_TRUE(pixels(commandLine) == want);
}

// The two lines the guide gives make git show a changed sheet as changed text.
TEST_F(CommandLine, GitDiffShowsTheChangedStatement) {
    const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
    if (git.isEmpty()) {
        GTEST_SKIP() << "git is not installed";
    }
    const QString repository = FilePath(QStringLiteral("repository"));
    ASSERT_TRUE(QDir().mkpath(repository));
    QProcessEnvironment environment = HeadlessEnvironment();
    // With HOME moved and the system file switched off, the git settings of the machine and its
    // user cannot change the result.
    environment.insert(QStringLiteral("HOME"), repository);
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    // Runs one git command in the repository and returns its output. A nonzero exit fails the
    // test; plain git diff exits with 0 even when it finds differences. The program that git
    // starts for the conversion inherits this environment too.
    auto runGit = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(repository);
        process.start(git, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    };
    runGit({QStringLiteral("init"), QStringLiteral("-q")});
    // A commit needs an identity, and the user's own is out of reach with HOME moved.
    runGit(
        {QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("t@example.org")});
    runGit({QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("T")});
    // Git hands this command to the shell with the name of a file holding one version of the sheet
    // added at the end. The inner quotes keep a program path with spaces in one piece.
    runGit({QStringLiteral("config"), QStringLiteral("diff.tabula.textconv"),
            QStringLiteral("'%1' --export tsv").arg(QStringLiteral(TABULA_PROGRAM))});
    // Ties files ending in .Tabula to the diff driver configured above; without it git would not
    // call the converter.
    QFile attributes(QDir(repository).filePath(QStringLiteral(".gitattributes")));
    ASSERT_TRUE(attributes.open(QIODevice::WriteOnly));
    attributes.write("*.Tabula diff=tabula\n");
    attributes.close();

    ASSERT_TRUE(Start());
    Type(4, u"setup", u"Objects", u"Serial");
    Type(5, u"blink", u"Pin I/O", u"Drive Low");
    SaveActive(QStringLiteral("repository/program.Tabula"));
    runGit({QStringLiteral("add"), QStringLiteral(".")});
    runGit({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
            QStringLiteral("first")});
    // Only the Type column of row 5 changes after the commit, so the working file differs from the
    // committed one in a single exported line.
    Grid().OnCellEditEnded(5, 4, u"Drive High");
    SaveActive(QStringLiteral("repository/program.Tabula"));

    const QByteArray diff = runGit({QStringLiteral("diff"), QStringLiteral("--no-color")});
    // The export's own line number follows the diff sign, so row 5 appears as "-5" with the old
    // type and "+5" with the new one.
    EXPECT_TRUE(diff.contains("-5\t1\tblink\tPin I/O\tDrive Low\t")) << diff.toStdString();
    EXPECT_TRUE(diff.contains("+5\t1\tblink\tPin I/O\tDrive High\t")) << diff.toStdString();
    EXPECT_FALSE(diff.contains("Binary files")) << diff.toStdString();
    // The unchanged statement around it is context, not a change.
    EXPECT_FALSE(diff.contains("\n-4\t")) << diff.toStdString();
}

}  // namespace
}  // namespace apptest
