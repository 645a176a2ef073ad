#include "grid/interact/InPlaceEdit.h"

#include <algorithm>

#include "grid/GridCtrl.h"
#include "platform/VirtualKeys.h"

namespace grid {

namespace {

constexpr uint32_t kEditStyle =
    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::ES_AUTOHSCROLL;
// Room kept free after the text while typing.
constexpr std::u16string_view kGrowthSlack = u"  ";

// The process-wide guard of the end-of-edit sequence: the focus changes it
// causes must not start it again.
bool g_ending = false;

bool IsNavigationKey(uint32_t key) {
    return key == platform::VK_PRIOR || key == platform::VK_NEXT ||
           (key >= platform::VK_LEFT && key <= platform::VK_DOWN);
}

// Characters that open the editor with everything selected and type nothing.
bool SelectsWithoutTyping(uint32_t character) {
    return character == platform::VK_TAB ||
           (character >= platform::VK_SPACE && character <= platform::VK_DOWN);
}

}  // namespace

CInPlaceEdit* CInPlaceEdit::Create(CGridCtrl& grid, const platform::Rect& rect, uint32_t alignment,
                                   uint32_t id, int32_t row, int32_t column,
                                   const std::u16string& text, uint32_t firstCharacter) {
    auto* editor = new CInPlaceEdit(grid, row, column, text, firstCharacter, rect);
    editor->control_ = platform::CurrentPlatform().CreateEdit(*editor, grid.GetGridWindow(), rect,
                                                              kEditStyle | alignment, id);
    if (!editor->control_) {
        delete editor;
        return nullptr;
    }
    return editor;
}

CInPlaceEdit::CInPlaceEdit(CGridCtrl& grid, int32_t row, int32_t column, const std::u16string& text,
                           uint32_t firstCharacter, const platform::Rect& rect)
    : CInPlaceEditor(grid, row, column),
      initialText_(text),
      firstCharacter_(firstCharacter),
      exitOnArrows_(firstCharacter != platform::VK_LBUTTON),
      rect_(rect) {}

CInPlaceEdit::~CInPlaceEdit() {
    // A cell still pointing at this editor (its edit never reached the grid) lets go of it.
    if (CGridCtrl* grid = Grid()) {
        CGridCellBase* cell = grid->GetCell(row_, column_);
        if (cell != nullptr && control_ && cell->GetEditorWindow() == control_.get()) {
            cell->LeaveEditState();
        }
    }
}

void CInPlaceEdit::Open() {
    const std::u16string& text = initialText_;
    const uint32_t firstCharacter = firstCharacter_;
    if (CGridCtrl* grid = Grid()) {
        control_->SetFont(grid->OnGetFont());
    }
    control_->SetText(text);
    control_->SetFocus();

    const auto length = static_cast<int32_t>(text.size());
    if (firstCharacter == platform::VK_LBUTTON || firstCharacter == platform::VK_RETURN ||
        firstCharacter == platform::VK_BACK) {
        control_->SetSelection(length, -1);
        control_->ScrollCaretIntoView();
        if (firstCharacter != platform::VK_BACK) {
            return;
        }
    } else {
        control_->SetSelection(0, -1);
        if (SelectsWithoutTyping(firstCharacter)) {
            return;
        }
    }
    // The character arrives after the editor is up, so it replaces the
    // selection (or, for Backspace, deletes the last character).
    waiting_.push_back(firstCharacter);
    control_->Post([this, life = std::weak_ptr<bool>(life_)] {
        if (!life.expired()) {
            TypeWaiting();
        }
    });
}

void CInPlaceEdit::TypeCharacter(uint32_t character) {
    if (!waiting_.empty()) {
        waiting_.push_back(character);
        return;
    }
    control_->SendChar(character);
}

void CInPlaceEdit::TypeWaiting() {
    const std::weak_ptr<bool> life = life_;
    const std::vector<uint32_t> characters = std::move(waiting_);
    waiting_.clear();
    for (uint32_t character : characters) {
        if (life.expired()) {
            return;
        }
        control_->SendChar(character);
    }
}

uint32_t CInPlaceEdit::OnGetDlgCode() {
    return platform::DLGC_WANTALLKEYS;
}

void CInPlaceEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const platform::KeyModifiers modifiers =
        platform::CurrentPlatform().GetSystem().GetKeyModifiers();
    const bool control = modifiers.control;
    if (IsNavigationKey(key) && (exitOnArrows_ || control)) {
        LeaveWithKey(key);
        return;
    }
    // Copy and Cut keys go the grid's way, so they act as the menu's commands do.
    const bool copy = control && (key == platform::VK_C || key == platform::VK_INSERT);
    const bool cut = (control && key == platform::VK_X) ||
                     (modifiers.shift && !control && key == platform::VK_DELETE);
    if (CGridCtrl* grid = Grid(); grid != nullptr && (copy || cut)) {
        if (copy) {
            grid->OnEditCopy();
        } else {
            grid->OnEditCut();
        }
        return;
    }
    platform::WindowSink::OnKeyDown(key, repeat, flags);
}

void CInPlaceEdit::OnChar(uint32_t character, uint32_t repeat, uint32_t flags) {
    // Typed before the character that opened the editor has landed: that one
    // goes first, so fast typing keeps its order (Enter and Escape included).
    if (!waiting_.empty()) {
        waiting_.push_back(character);
        TypeWaiting();
        return;
    }
    if (character == platform::VK_TAB || character == platform::VK_RETURN) {
        LeaveWithKey(character);
        return;
    }
    if (character == platform::VK_ESCAPE) {
        control_->SetText(initialText_);
        LeaveWithKey(character);
        return;
    }
    platform::WindowSink::OnChar(character, repeat, flags);
    // The control types the character only after this handler returns, so
    // the new text is measured once it is there.
    control_->Post([this, life = std::weak_ptr<bool>(life_)] {
        if (!life.expired()) {
            GrowToText();
        }
    });
}

uint32_t CInPlaceEdit::OnInputMethodChar(uint32_t character, uint32_t flags) {
    OnChar(character, 1, flags);
    return 0;
}

// Alt combinations type nothing into the text.
void CInPlaceEdit::OnSysKeyDown(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) {}

void CInPlaceEdit::GrowToText() {
    const platform::Size needed =
        control_->MeasureText(control_->GetText() + std::u16string(kGrowthSlack));
    if (needed.cx <= rect_.Width()) {
        return;
    }
    CGridCtrl* grid = Grid();
    const int32_t limit = grid != nullptr && grid->HasLiveWindow()
                              ? grid->GetGridWindow()->GetClientRect().right
                              : rect_.left + needed.cx;
    // The editor grows to the right, up to the grid's edge, and never shrinks.
    const int32_t right = std::min(rect_.left + needed.cx, limit);
    if (right > rect_.right) {
        rect_.right = right;
        control_->MoveWindow(rect_, true);
    }
}

void CInPlaceEdit::OnKillFocus(platform::Window* gaining) {
    platform::WindowSink::OnKillFocus(gaining);
    EndEdit();
}

void CInPlaceEdit::EndEdit() {
    if (g_ending || ended_) {
        return;
    }
    g_ending = true;
    ended_ = true;
    ReportEnd(*control_, control_->GetText());
    // Ended by a scroll, a resize or the program rather than by a key.
    HandFocusToGrid(*control_);
    g_ending = false;
    // Destroying the window deletes this editor (PostNcDestroy).
    control_->DestroyWindow();
}

}  // namespace grid
