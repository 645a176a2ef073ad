#pragma once

#include <QString>

class QWidget;

namespace app {

// The answers to saving over a file that is not a Tabula document.
enum class ReplaceChoice { Replace, SaveAs, Cancel };

// Whether to open a file that does not look like a Tabula document as a new
// sheet. No when nobody can answer (offscreen): the file stays closed.
bool AskOpenForeignFile(QWidget* parent, const QString& caption, const QString& file);
// What to do when a save would write over a file that does not look like a
// Tabula document. Cancel when nobody can answer (offscreen): the file stays.
ReplaceChoice AskReplaceForeignFile(QWidget* parent, const QString& caption, const QString& file);

}  // namespace app
