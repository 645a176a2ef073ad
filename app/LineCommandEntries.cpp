/*
 * Puts the line commands into the command registry, each with a test that says whether it can run
 * now and an action that runs it. Both look up the active document afresh at each call, so the
 * entries follow the user from sheet to sheet without being registered again.
 */
#include "app/LineCommandEntries.h"

#include <utility>

#include "app/Commands.h"
#include "app/DocumentWindow.h"
#include "sheet/LineCommands.h"
#include "sheet/TabulaView.h"

namespace app {

namespace {

// Gives null when no document is active, which both lambdas below test for.
sheet::CTabulaGrid* SheetOf(DocumentWindow* page) {
    return page != nullptr ? page->View().Grid() : nullptr;
}

// The length is passed along because a string view need not end in a null character.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void RegisterLineCommands(CommandRegistry& commands,
                          std::function<DocumentWindow*()> activeDocument,
                          std::function<void(const QString&)> tell) {
    const std::pair<uint32_t, sheet::LineCommand> entries[] = {
        {cmd::EditInsertLine, sheet::LineCommand::Insert},
        {cmd::EditDeleteLine, sheet::LineCommand::Delete},
        {cmd::EditMoveLineUp, sheet::LineCommand::MoveUp},
        {cmd::EditMoveLineDown, sheet::LineCommand::MoveDown},
        {cmd::EditDuplicateLine, sheet::LineCommand::Duplicate},
    };
    for (const auto& [id, command] : entries) {
        // The lambdas outlive this call, so they copy the callbacks and the command; references to
        // them would dangle.
        commands.Add(id, {[activeDocument, command] {
                              const sheet::CTabulaGrid* grid = SheetOf(activeDocument());
                              return grid != nullptr && grid->HasLiveWindow() &&
                                     sheet::CanRunLineCommand(*grid, command);
                          },
                          {},
                          [activeDocument, command, tell] {
                              sheet::CTabulaGrid* grid = SheetOf(activeDocument());
                              // Only a refusal because lines would be lost gets a message; other
                              // results pass silently.
                              if (grid != nullptr && sheet::RunLineCommand(*grid, command) ==
                                                         sheet::LineResult::WouldLoseLines) {
                                  tell(ToQString(sheet::kLinesWouldBeLostMessage));
                              }
                          }});
    }
}

}  // namespace app
