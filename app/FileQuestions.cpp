/*
 * Puts up the message boxes shown before a file that does not look like a Tabula document is
 * opened or replaced. Each question first checks whether the platform is offscreen; there it
 * prints what was left undone and returns the answer that leaves the file alone. Otherwise a modal
 * box runs and the clicked button becomes the result.
 */
#include "app/FileQuestions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace app {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("FileQuestions", text);
}

// Offscreen there is nobody to answer; the file is left as it is.
bool NobodyToAsk(const QString& unanswered) {
    // Without this test, exec would wait for a click that cannot come. The line on stderr is the
    // only trace of the refusal.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        return false;
    }
    std::fprintf(stderr, "%s\n", qPrintable(unanswered));
    return true;
}

}  // namespace

bool AskOpenForeignFile(QWidget* parent, const QString& caption, const QString& file) {
    const QString question =
        Tr("%1 does not look like a Tabula document; open it as a new sheet anyway?").arg(file);
    if (NobodyToAsk(Tr("%1 does not look like a Tabula document; it was not opened.").arg(file))) {
        return false;
    }
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::NoButton, parent);
    box.setInformativeText(
        Tr("The sheet will start empty, and saving it will ask before replacing the file."));
    QPushButton* open = box.addButton(Tr("&Open Anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter and Escape both lead to Cancel, so opening takes a deliberate choice of the other
    // button.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == open;
}

ReplaceChoice AskReplaceForeignFile(QWidget* parent, const QString& caption, const QString& file) {
    if (NobodyToAsk(Tr("%1 does not look like a Tabula document; the sheet was not saved over it.")
                        .arg(file))) {
        return ReplaceChoice::Cancel;
    }
    QMessageBox box(
        QMessageBox::Warning, caption,
        Tr("%1 does not look like a Tabula document. Replace it with this sheet?").arg(file),
        QMessageBox::NoButton, parent);
    box.setInformativeText(
        Tr("What the file holds now will be lost. Choose Save As to keep it and save the sheet "
           "under another name."));
    QPushButton* replace = box.addButton(Tr("&Replace"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(Tr("Save &As..."), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter picks Save As, which keeps the existing file and still saves the sheet; Replace has to
    // be chosen explicitly.
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == replace) {
        return ReplaceChoice::Replace;
    }
    // Whatever is neither Replace nor Save As counts as Cancel, including closing the box by
    // Escape.
    return box.clickedButton() == saveAs ? ReplaceChoice::SaveAs : ReplaceChoice::Cancel;
}

}  // namespace app
