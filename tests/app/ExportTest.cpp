// File > Export...: the sheet written in the type chosen in the dialog.

#include <QFile>

#include "app/Commands.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using Export = AppFixture;

// One answer callback serves all the exports: it records what was offered and returns the current
// answer, both held by reference, so changing answer changes the next reply.
TEST_F(Export, WritesTheChosenTypeAndReportsAFailure) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Action(app::cmd::FileExport).text(), QStringLiteral("&Export..."));
    EXPECT_TRUE(Enabled(app::cmd::FileExport));
    sheet::CTabulaGrid& grid = *Docs().ActiveDocument()->View().Grid();
    grid.OnCellEditEnded(3, 3, u"Constants");
    // A tab inside a cell would look like a column break in a tab-separated file, so it must come
    // out escaped.
    grid.SetItemText(3, 12, u"tab\there");

    app::ExportTarget suggested;
    std::optional<app::ExportTarget> answer;
    prompts_.exportTarget = [&](const app::ExportTarget& offered) {
        suggested = offered;
        return answer;
    };
    // Cancelled: nothing written.
    Window().Commands().Run(app::cmd::FileExport);
    // A document without a file is offered under its bare title, with CSV as the first choice.
    EXPECT_EQ(suggested.path, QStringLiteral("Tabula1"));
    EXPECT_EQ(suggested.options.format, sheet::ExportFormat::Csv);

    const QString tsv = FilePath(QStringLiteral("sheet.tsv"));
    answer = app::ExportTarget{tsv, {sheet::ExportFormat::Tsv, false}};
    Window().Commands().Run(app::cmd::FileExport);
    QFile written(tsv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Row 3 ends the file although the sheet is longer, since allLines is false.
    EXPECT_TRUE(written.readAll().endsWith("\n3\t1\t\tConstants\t\t\t\t\t\t\t\t\ttab\\there\n"));
    EXPECT_TRUE(prompts_.errors.isEmpty());
    // The next export offers the folder and kind chosen last.
    answer.reset();
    // Cancelled again, but the offer is still recorded.
    Window().Commands().Run(app::cmd::FileExport);
    EXPECT_EQ(suggested.path, FilePath(QStringLiteral("Tabula1")));
    EXPECT_EQ(suggested.options.format, sheet::ExportFormat::Tsv);
    EXPECT_FALSE(suggested.options.allLines);

    // The folder does not exist, so the write must fail and be reported once.
    answer = app::ExportTarget{FilePath(QStringLiteral("missing/sheet.csv")), {}};
    Window().Commands().Run(app::cmd::FileExport);
    ASSERT_EQ(prompts_.errors.size(), 1);
    EXPECT_TRUE(prompts_.errors.front().startsWith(QStringLiteral("Cannot write \"")));

    // Nothing to export without a document.
    Window().Commands().Run(app::cmd::FileClose);
    EXPECT_FALSE(Enabled(app::cmd::FileExport));
}

}  // namespace
}  // namespace apptest
