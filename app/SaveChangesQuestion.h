#pragma once

#include <QHash>
#include <QMessageBox>
#include <QStringList>

#include "app/Prompts.h"

class QAbstractButton;

namespace app {

// The question about a closing document's unsaved work. Every button has a
// mnemonic; while other documents with unsaved work are still to be asked
// about, it also offers to save or discard them all at once.
class SaveChangesQuestion final : public QMessageBox {
  public:
    SaveChangesQuestion(QWidget* parent, const QString& caption, const QString& document,
                        const QStringList& othersUnsaved);

    // The button pressed; Cancel while none was.
    SaveChoice Choice() const;

  private:
    QAbstractButton* AddAnswer(const QString& text, ButtonRole role, SaveChoice choice);

    QHash<const QAbstractButton*, SaveChoice> answers_;
};

}  // namespace app
