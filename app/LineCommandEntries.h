#pragma once

#include <QString>
#include <functional>

#include "app/CommandRegistry.h"

namespace app {

class DocumentWindow;

// Registers Insert, Delete, Move Up, Move Down and Duplicate Line, which act
// on the sheet of the active document (asked for each time; null for none);
// `tell` shows why a command was refused.
void RegisterLineCommands(CommandRegistry& commands,
                          std::function<DocumentWindow*()> activeDocument,
                          std::function<void(const QString&)> tell);

}  // namespace app
