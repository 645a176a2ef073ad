/*
 * Puts the program's questions to the user as modal dialogs over one window and turns the button
 * pressed into the answer the caller gets. The questions about unsaved work and foreign files
 * first go through NobodyToAsk(), which on the offscreen platform logs a line and lets the method
 * return a fixed answer without a dialog. The message boxes built here share a pattern: they add
 * their buttons, name the ones for Enter and Escape, run, and then compare clickedButton() with
 * the pointers kept.
 */
#include "app/DialogPrompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <cstdio>
#include <utility>

#include "app/SaveChangesQuestion.h"

namespace app {

namespace {

// The texts are looked up under the fixed context "Prompts". Translations are filed by that name,
// so changing it would leave them unfound and the source text would show.
QString Tr(const char* text) {
    return QCoreApplication::translate("Prompts", text);
}

// Compares with the name of Qt's platform plugin that draws no windows on a screen.
bool Offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// Offscreen there is nobody to answer; what was not asked goes to the log.
bool NobodyToAsk(const QString& unanswered) {
    if (!Offscreen()) {
        return false;
    }
    // The message is an argument and not the format, so a percent sign in a document name is
    // printed as it stands.
    std::fprintf(stderr, "%s\n", qPrintable(unanswered));
    return true;
}

}  // namespace

DialogPrompts::DialogPrompts(QWidget& window, QString caption, QString fileFilter)
    : window_(window), caption_(std::move(caption)), fileFilter_(std::move(fileFilter)) {}

// The message goes to the error stream in either case; with a screen the call then blocks until
// the box is closed.
void DialogPrompts::ReportError(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // Offscreen there is nobody to press OK.
    if (!Offscreen()) {
        QMessageBox::warning(&window_, caption_, message);
    }
}

QString DialogPrompts::AskOpenPath() {
    // Qt separates filters by two semicolons, so the program's own filter comes first and "All
    // Files" is a second choice. A cancelled dialog gives an empty string.
    return QFileDialog::getOpenFileName(&window_, Tr("Open"), QString(),
                                        fileFilter_ + QStringLiteral(";;") + Tr("All Files (*)"));
}

QString DialogPrompts::AskSavePath(const QString& suggested) {
    // Gives an empty string when cancelled. The suggested path sets both the starting folder and
    // the file name.
    return QFileDialog::getSaveFileName(&window_, Tr("Save As"), suggested, fileFilter_);
}

std::optional<ExportTarget> DialogPrompts::AskExportTarget(const ExportTarget& suggested) {
    // The qualifier is needed: a bare AskExportTarget would find this member and not the free
    // function.
    return app::AskExportTarget(&window_, suggested);
}

bool DialogPrompts::AskPrintOptions(QPrinter& printer) {
    QPrintDialog dialog(&printer, &window_);
    // The dialog works on the caller's printer, so accepted settings are found there; the return
    // value only tells whether to go on.
    return dialog.exec() == QDialog::Accepted;
}

SaveChoice DialogPrompts::AskSaveChanges(const QString& document,
                                         const QStringList& othersUnsaved) {
    // The program is ending unwatched: the work is not saved.
    if (NobodyToAsk(Tr("The changes to %1 were not saved.").arg(document))) {
        return SaveChoice::Discard;
    }
    SaveChangesQuestion question(&window_, caption_, document, othersUnsaved);
    // The result of exec() is not used; the answer is read from the question object once it has
    // closed.
    question.exec();
    return question.Choice();
}

RestoreChoice DialogPrompts::AskRestore(const QStringList& documents) {
    if (NobodyToAsk(Tr("Unsaved work of an earlier session was kept for the next start: %1")
                        .arg(documents.join(QStringLiteral(", "))))) {
        // Later and not Discard: with nobody asked, the work is kept and the question can come up
        // again.
        return RestoreChoice::Later;
    }
    QMessageBox box(QMessageBox::Question, caption_,
                    documents.size() == 1
                        ? Tr("Tabula ended before this document was saved or closed. "
                             "Restore its unsaved work?")
                        : Tr("Tabula ended before these documents were saved or closed. "
                             "Restore their unsaved work?"),
                    QMessageBox::NoButton, &window_);
    // The documents are listed one to a line below the question, so the question itself only has
    // to tell one from several.
    box.setInformativeText(documents.join(QLatin1Char('\n')));
    QPushButton* restore = box.addButton(Tr("&Restore"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(Tr("&Ask Again Next Time"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    // Escape and the window's close button count as this button, so dismissing the box puts off
    // the decision.
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == restore) {
        return RestoreChoice::Restore;
    }
    // Whatever is neither Restore nor Discard counts as Later, so only the Discard button gives
    // the work up.
    return box.clickedButton() == discard ? RestoreChoice::Discard : RestoreChoice::Later;
}

bool DialogPrompts::AskOpenForeign(const QString& file) {
    // No: the file stays closed.
    if (NobodyToAsk(Tr("%1 does not look like a Tabula document; it was not opened.").arg(file))) {
        return false;
    }
    QMessageBox box(
        QMessageBox::Question, caption_,
        Tr("%1 does not look like a Tabula document; open it as a new sheet anyway?").arg(file),
        QMessageBox::NoButton, &window_);
    box.setInformativeText(
        Tr("The sheet will start empty, and saving it will ask before replacing the file."));
    QPushButton* open = box.addButton(Tr("&Open Anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter and Escape both lead to Cancel; opening a foreign file takes a deliberate choice.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == open;
}

// Offers three ways out when a save would overwrite a foreign file: replace it, save elsewhere, or
// stop. Only the Replace button yields ReplaceChoice::Replace.
ReplaceChoice DialogPrompts::AskReplaceForeign(const QString& file) {
    // Cancel: the file stays as it is.
    if (NobodyToAsk(Tr("%1 does not look like a Tabula document; the sheet was not saved over it.")
                        .arg(file))) {
        return ReplaceChoice::Cancel;
    }
    QMessageBox box(
        QMessageBox::Warning, caption_,
        Tr("%1 does not look like a Tabula document. Replace it with this sheet?").arg(file),
        QMessageBox::NoButton, &window_);
    box.setInformativeText(
        Tr("What the file holds now will be lost. Choose Save As to keep it and save the sheet "
           "under another name."));
    QPushButton* replace = box.addButton(Tr("&Replace"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(Tr("Save &As..."), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter takes the way that keeps the foreign file and still gets the sheet saved.
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == replace) {
        return ReplaceChoice::Replace;
    }
    return box.clickedButton() == saveAs ? ReplaceChoice::SaveAs : ReplaceChoice::Cancel;
}

}  // namespace app
