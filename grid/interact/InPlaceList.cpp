#include "grid/interact/InPlaceList.h"

#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/layout/Coordinates.h"
#include "platform/VirtualKeys.h"

namespace grid {

namespace {

constexpr int32_t kDroppedLines = 4;
constexpr int32_t kMaximumDropWidth = 200;
constexpr std::u16string_view kDropWidthSlack = u"0";
constexpr uint32_t kListWindowStyle = platform::WS_CHILD | platform::WS_VISIBLE |
                                      platform::WS_BORDER | platform::WS_VSCROLL |
                                      platform::CBS_AUTOHSCROLL;

// Characters that open a list as any key would, choosing nothing: a click,
// control keys, and the codes the grid passes for space and navigation keys.
bool TypesAhead(uint32_t character) {
    constexpr uint32_t kDeleteCharacter = 0x7F;
    constexpr uint32_t kLastCodeUnit = 0xFFFF;
    return character > platform::VK_DOWN && character != kDeleteCharacter &&
           character <= kLastCodeUnit;
}

bool IsNavigationKey(uint32_t key) {
    return key == platform::VK_PRIOR || key == platform::VK_NEXT ||
           (key >= platform::VK_LEFT && key <= platform::VK_DOWN);
}

}  // namespace

CInPlaceList* CInPlaceList::Create(CGridCtrl& grid, const platform::Rect& rect, uint32_t style,
                                   uint32_t id, int32_t row, int32_t column,
                                   const std::vector<std::u16string>& options,
                                   const std::u16string& text) {
    // Room below the cell for the dropped list.
    // Summed wide: a cell may be as tall as the coordinate bound.
    const int32_t cellHeight = rect.Height();
    platform::Rect dropped = rect;
    dropped.bottom =
        ClampCoordinate(int64_t{dropped.bottom} + int64_t{kDroppedLines} * cellHeight +
                        grid.GetSystemMetric(platform::SystemMetric::HorizontalScrollBarHeight));

    auto* list = new CInPlaceList(grid, row, column, text, rect);
    list->control_ = platform::CurrentPlatform().CreateCombo(*list, grid.GetGridWindow(), dropped,
                                                             kListWindowStyle | style, id);
    if (!list->control_) {
        delete list;
        return nullptr;
    }
    list->Fill(options);
    return list;
}

CInPlaceList::CInPlaceList(CGridCtrl& grid, int32_t row, int32_t column, const std::u16string& text,
                           const platform::Rect& cellRect)
    : CInPlaceEditor(grid, row, column), initialText_(text), cellRect_(cellRect) {}

CInPlaceList::~CInPlaceList() {
    // A cell still pointing at this list (its edit never reached the grid) lets go of it.
    if (CGridCtrl* grid = Grid()) {
        auto* cell = dynamic_cast<CGridCellCombo*>(grid->GetCell(row_, column_));
        if (cell != nullptr && cell->ListEditor() == this) {
            cell->LeaveEditState();
        }
    }
}

void CInPlaceList::Fill(const std::vector<std::u16string>& options) {
    for (const std::u16string& option : options) {
        control_->AddString(option);
    }
    if (CGridCtrl* grid = Grid()) {
        control_->SetFont(grid->OnGetFont());
    }
    control_->SetSelectionFieldHeight(cellRect_.Height());
    control_->SetDroppedWidth(MeasureDropWidth());
    // An empty text begins every option; it must not pick the first one for the user.
    if (initialText_.empty() || control_->SelectStringPrefix(initialText_) < 0) {
        control_->SetWindowText(initialText_);
    }
}

void CInPlaceList::Open(uint32_t firstCharacter) {
    // The letter goes where a desktop list's type-ahead takes it; it picks
    // nothing until the list ends.
    if (TypesAhead(firstCharacter)) {
        control_->SelectStringPrefix(std::u16string(1, static_cast<char16_t>(firstCharacter)));
    }
    control_->ShowDropDown(true);
    if (control_->IsWindow()) {
        control_->SetFocus();
    }
}

int32_t CInPlaceList::MeasureDropWidth() const {
    const int32_t scrollBar = platform::CurrentPlatform().GetSystem().GetSystemMetric(
        platform::SystemMetric::VerticalScrollBarWidth);
    int32_t widest = 0;
    for (int32_t i = 0; i < control_->GetCount(); ++i) {
        widest = std::max(widest, control_->MeasureText(control_->GetItemText(i)) + scrollBar);
    }
    return std::min(widest + control_->MeasureText(kDropWidthSlack), kMaximumDropWidth);
}

uint32_t CInPlaceList::OnGetDlgCode() {
    return platform::DLGC_WANTALLKEYS;
}

void CInPlaceList::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Plain navigation keys move within the list; with Ctrl they leave it.
    if (IsNavigationKey(key) && platform::CurrentPlatform().GetSystem().GetKeyModifiers().control) {
        LeaveWithKey(key);
        return;
    }
    platform::WindowSink::OnKeyDown(key, repeat, flags);
}

void CInPlaceList::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_ESCAPE) {
        control_->SetWindowText(initialText_);
        LeaveWithKey(key);
        return;
    }
    if (key == platform::VK_TAB || key == platform::VK_RETURN) {
        LeaveWithKey(key);
        return;
    }
    platform::WindowSink::OnKeyUp(key, repeat, flags);
}

bool CInPlaceList::OnCommand(uint32_t /*id*/, uint32_t code, platform::Window* /*source*/) {
    switch (code) {
        case platform::CBN_DROPDOWN:
            control_->SetDroppedWidth(MeasureDropWidth());
            return true;
        case platform::CBN_SELENDOK:
            // A pick from the open list ends the edit as Enter would.
            OnKeyUp(platform::VK_RETURN, 1, 0);
            return true;
        case platform::CBN_SELENDCANCEL:
            OnKeyUp(platform::VK_ESCAPE, 1, 0);
            return true;
        default:
            return false;
    }
}

void CInPlaceList::OnKillFocus(platform::Window* gaining) {
    platform::WindowSink::OnKillFocus(gaining);
    if (gaining != control_.get()) {
        EndEdit();
    }
}

void CInPlaceList::EndEdit() {
    // One end per list, however many focus changes and keys ask for it.
    if (ended_) {
        return;
    }
    ended_ = true;
    ReportEnd(*control_, control_->IsWindow() ? control_->GetWindowText() : std::u16string());
    // An open list holds the keyboard and the mouse until it closes.
    if (control_->IsWindow() && control_->IsDroppedDown()) {
        control_->ShowDropDown(false);
    }
    HandFocusToGrid(*control_);
    // Closed after the current event, so the event that ended it finishes on a live window.
    platform::ComboControl* control = control_.get();
    control->Post([control] { control->DestroyWindow(); });
}

}  // namespace grid
