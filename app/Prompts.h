#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/ExportFile.h"

class QPrinter;

namespace app {

// The answers to saving a closing document's unsaved work. The "All" answers
// also stand for every other document still to be asked about.
enum class SaveChoice { Save, Discard, SaveAll, DiscardAll, Cancel };
// The answers to unsaved work that an ended Tabula left behind. Later keeps
// the copies for the next start.
enum class RestoreChoice { Restore, Discard, Later };
// The answers to saving over a file that is not a Tabula document.
enum class ReplaceChoice { Replace, SaveAs, Cancel };

// Every question and message the shell puts to the user. The program asks
// through Qt's dialogs; tests answer with a fake.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A failure the user must hear of.
    virtual void ReportError(const QString& message) = 0;
    // The file to open, or empty when the user cancelled.
    virtual QString AskOpenPath() = 0;
    // Where to save, or empty when the user cancelled.
    virtual QString AskSavePath(const QString& suggested) = 0;
    // Where and how to export, offering the suggested file and kind; none when cancelled.
    virtual std::optional<ExportTarget> AskExportTarget(const ExportTarget& suggested) = 0;
    // The print dialog; true to print with the choices made in it.
    virtual bool AskPrintOptions(QPrinter& printer) = 0;
    // Asked when a document with unsaved work is about to close. When other
    // documents with unsaved work close with it (the program is quitting),
    // they are named, and the answer may be for all of them.
    virtual SaveChoice AskSaveChanges(const QString& document,
                                      const QStringList& othersUnsaved) = 0;
    // Asked at start-up when an earlier Tabula ended without closing
    // documents with unsaved work.
    virtual RestoreChoice AskRestore(const QStringList& documents) = 0;
    // Asked before a file that does not look like a Tabula document opens as
    // a new sheet, and before a save writes over such a file.
    virtual bool AskOpenForeign(const QString& file) = 0;
    virtual ReplaceChoice AskReplaceForeign(const QString& file) = 0;
};

}  // namespace app
