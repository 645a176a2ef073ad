#pragma once

#include "app/Prompts.h"

class QWidget;

namespace app {

// The questions as the desktop's dialogs over a window. Offscreen there is
// nobody to answer: each question then takes the answer that leaves files and
// work as they are, and says so on the error stream.
class DialogPrompts final : public Prompts {
  public:
    // The window must outlive the prompts; the caption heads every message box.
    DialogPrompts(QWidget& window, QString caption, QString fileFilter);

    void ReportError(const QString& message) override;
    QString AskOpenPath() override;
    QString AskSavePath(const QString& suggested) override;
    std::optional<ExportTarget> AskExportTarget(const ExportTarget& suggested) override;
    bool AskPrintOptions(QPrinter& printer) override;
    SaveChoice AskSaveChanges(const QString& document, const QStringList& othersUnsaved) override;
    RestoreChoice AskRestore(const QStringList& documents) override;
    bool AskOpenForeign(const QString& file) override;
    ReplaceChoice AskReplaceForeign(const QString& file) override;

  private:
    QWidget& window_;
    QString caption_;
    QString fileFilter_;
};

}  // namespace app
