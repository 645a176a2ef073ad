/*
 * Builds a message box that remembers which answer each button stands for, so that after the box
 * has run, the clicked button can be looked up to get the answer. The two answers for all
 * documents are added when others are unsaved too.
 */
#include "app/SaveChangesQuestion.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

namespace app {

namespace {

// The translation context is "Prompts", not this class's name, so the texts must be filed there.
QString Tr(const char* text) {
    return QCoreApplication::translate("Prompts", text);
}

}  // namespace

SaveChangesQuestion::SaveChangesQuestion(QWidget* parent, const QString& caption,
                                         const QString& document, const QStringList& othersUnsaved)
    : QMessageBox(QMessageBox::Warning, caption,
                  Tr("Save changes to %1 before closing?").arg(document), QMessageBox::NoButton,
                  parent) {
    QString consequence = Tr("If you don't save, your changes will be lost.");
    if (!othersUnsaved.isEmpty()) {
        consequence += QLatin1Char('\n') +
                       Tr("Also unsaved: %1.").arg(othersUnsaved.join(QStringLiteral(", ")));
    }
    setInformativeText(consequence);
    QAbstractButton* save = AddAnswer(Tr("&Save"), AcceptRole, SaveChoice::Save);
    AddAnswer(Tr("Do&n't Save"), DestructiveRole, SaveChoice::Discard);
    if (!othersUnsaved.isEmpty()) {
        AddAnswer(Tr("Save &All"), AcceptRole, SaveChoice::SaveAll);
        AddAnswer(Tr("&Discard All"), DestructiveRole, SaveChoice::DiscardAll);
    }
    QAbstractButton* cancel = AddAnswer(Tr("&Cancel"), RejectRole, SaveChoice::Cancel);
    // The cast holds because AddAnswer returns the QPushButton that addButton made, as its base
    // type.
    setDefaultButton(static_cast<QPushButton*>(save));
    setEscapeButton(cancel);
}

QAbstractButton* SaveChangesQuestion::AddAnswer(const QString& text, ButtonRole role,
                                                SaveChoice choice) {
    QPushButton* button = addButton(text, role);
    answers_.insert(button, choice);
    return button;
}

SaveChoice SaveChangesQuestion::Choice() const {
    // clickedButton() is null until a button is pressed, and null is no key in the hash, so Cancel
    // comes back.
    return answers_.value(clickedButton(), SaveChoice::Cancel);
}

}  // namespace app
