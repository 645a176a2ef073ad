#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/Prompts.h"

namespace apptest {

// Answers the program's questions as a test set them, and records what was
// asked. A file or print dialog nobody answered is cancelled.
class FakePrompts final : public app::Prompts {
  public:
    void ReportError(const QString& message) override { errors.push_back(message); }
    QString AskOpenPath() override { return openPath ? openPath() : QString(); }
    QString AskSavePath(const QString& suggested) override {
        return savePath ? savePath(suggested) : QString();
    }
    std::optional<app::ExportTarget> AskExportTarget(const app::ExportTarget& suggested) override {
        return exportTarget ? exportTarget(suggested) : std::nullopt;
    }
    bool AskPrintOptions(QPrinter& printer) override {
        return printOptions ? printOptions(printer) : false;
    }
    app::SaveChoice AskSaveChanges(const QString& document,
                                   const QStringList& othersUnsaved) override {
        askedToSave.push_back(document);
        namedWithTheQuestion.push_back(othersUnsaved);
        return saveChoices.isEmpty() ? saveChoice : saveChoices.takeFirst();
    }
    app::RestoreChoice AskRestore(const QStringList& documents) override {
        askedToRestore.push_back(documents);
        return restoreChoice;
    }
    bool AskOpenForeign(const QString& file) override {
        askedToOpenForeign.push_back(file);
        return openForeign;
    }
    app::ReplaceChoice AskReplaceForeign(const QString& file) override {
        askedToReplaceForeign.push_back(file);
        return replaceForeign;
    }

    QStringList errors;
    std::function<QString()> openPath;
    std::function<QString(const QString& suggested)> savePath;
    std::function<std::optional<app::ExportTarget>(const app::ExportTarget& suggested)>
        exportTarget;
    std::function<bool(QPrinter& printer)> printOptions;
    // What a closing document with unsaved work asks, the other documents
    // with unsaved work each question named, and the answers given: those
    // queued first, then the standing one.
    QStringList askedToSave;
    QList<QStringList> namedWithTheQuestion;
    QList<app::SaveChoice> saveChoices;
    app::SaveChoice saveChoice = app::SaveChoice::Discard;
    // What start-up offered to restore, and the answer given.
    QList<QStringList> askedToRestore;
    app::RestoreChoice restoreChoice = app::RestoreChoice::Later;
    // Files that do not look like Tabula documents: asked about, and the answers.
    QStringList askedToOpenForeign;
    bool openForeign = false;
    QStringList askedToReplaceForeign;
    app::ReplaceChoice replaceForeign = app::ReplaceChoice::Cancel;
};

}  // namespace apptest
