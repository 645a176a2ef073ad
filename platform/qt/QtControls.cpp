#include "platform/qt/QtControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <algorithm>

#include "platform/VirtualKeys.h"
#include "platform/qt/Capture.h"
#include "platform/qt/InputState.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/OpenListKeyPolicy.h"
#include "platform/qt/SinkForwarding.h"
#include "platform/qt/SinkWidget.h"

namespace platform::qt {

namespace {

// A list types no characters, and its Alt+Up and Alt+Down open and close it.
KeyRules ListKeys() {
    KeyRules rules;
    rules.altIsSystemKey = false;
    rules.characters = false;
    return rules;
}

QFont FontFor(const FontObject* font) {
    return font != nullptr && font->IsValid() ? ToQFont(font->Description()) : QApplication::font();
}

}  // namespace

// --- the edit control ------------------------------------------------------------

EditWidget::EditWidget(QWidget* parent, WindowSink* sink) : QLineEdit(parent), sink_(sink) {
    setFrame(true);
}

bool EditWidget::event(QEvent* event) {
    // The sheet's undo and redo keys are the window's, not the line's own: an
    // in-place edit is one step of the sheet, committed and taken back whole.
    if (sink_ != nullptr && event->type() == QEvent::ShortcutOverride &&
        OpenListKeyPolicy::IsUndoOrRedo(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
    // The line edit itself moves the caret and types, once, unless the sink took the key.
    if (sink_ == nullptr || ForwardKeyPress(*this, *event)) {
        QLineEdit::keyPressEvent(event);
    }
}

void EditWidget::keyReleaseEvent(QKeyEvent* event) {
    if (sink_ == nullptr || ForwardKeyRelease(*this, *event)) {
        QLineEdit::keyReleaseEvent(event);
    }
}

void EditWidget::DeliverChar(uint32_t character) {
    const QPointer<EditWidget> self(this);
    const bool typed =
        DeliverToSink(*this, [character](WindowSink& sink) { sink.OnChar(character, 1, 0); });
    if (!self || sink_ == nullptr || !typed) {
        return;
    }
    if (character == VK_BACK) {
        backspace();
    } else if (character >= VK_SPACE) {
        insert(QString(QChar(static_cast<char16_t>(character))));
    }
}

void EditWidget::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu opening over the window leaves the keyboard focus where it was,
    // as on a desktop whose menus never take it: the edit goes on, and the
    // menu's Copy or Cut can still see its selected text.
    if (event->reason() != Qt::PopupFocusReason) {
        ForwardKillFocus(*this);
    }
}

// The editor wants every key, Tab included.
bool EditWidget::focusNextPrevChild(bool /*next*/) {
    return false;
}

QtEditControl::QtEditControl(EditWidget* widget, WindowSink* sink, Window* parent, uint32_t id)
    : QtWidgetWindow<EditControl>(widget, sink, parent, id), widget_(widget) {}

void QtEditControl::BeforeWidgetGoes() {
    if (widget_) {
        widget_->Detach();
    }
}

void QtEditControl::SetText(const std::u16string& text) {
    if (widget_) {
        widget_->setText(ToQString(text));
    }
}

std::u16string QtEditControl::GetText() const {
    return widget_ ? FromQString(widget_->text()) : std::u16string();
}

void QtEditControl::SetSelection(int32_t start, int32_t end) {
    if (!widget_) {
        return;
    }
    const int length = static_cast<int>(widget_->text().size());
    const int from = std::clamp(start, 0, length);
    const int to = end < 0 ? length : std::clamp(end, from, length);
    // The caret ends at the end of the selection, as after selecting everything.
    widget_->setSelection(from, to - from);
    if (from == to) {
        widget_->setCursorPosition(from);
    }
}

void QtEditControl::SetFont(const FontObject* font) {
    font_ = font;
    if (widget_) {
        widget_->setFont(FontFor(font));
    }
}

void QtEditControl::Paste() {
    if (widget_) {
        widget_->paste();
    }
}

bool QtEditControl::HasSelectedText() const {
    return widget_ && widget_->hasSelectedText();
}

void QtEditControl::Copy() {
    if (widget_) {
        widget_->copy();
    }
}

void QtEditControl::Cut() {
    if (widget_) {
        widget_->cut();
    }
}

Size QtEditControl::MeasureText(std::u16string_view text) const {
    if (!widget_) {
        return {};
    }
    const QFontMetrics metrics(widget_->font());
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void QtEditControl::SendChar(uint32_t character) {
    if (widget_ && IsWindow()) {
        widget_->DeliverChar(character);
    }
}

void QtEditControl::Default() {
    if (widget_) {
        widget_->RequestDefault();
    }
}

// --- the drop-down list ------------------------------------------------------------

ComboWidget::ComboWidget(QWidget* parent, WindowSink* sink, Window* window, uint32_t id)
    : QComboBox(parent), sink_(sink), window_(window), id_(id) {
    setEditable(false);
    view()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        picked_ = true;
        // The pick ends the edit: the list must be closed before the focus moves on.
        if (view()->isVisible()) {
            QComboBox::hidePopup();
        }
        Command(CBN_SELENDOK);
    });
}

void ComboWidget::Command(uint32_t code) {
    if (sink_ != nullptr) {
        WindowSink* sink = sink_;
        sink->OnCommand(id_, code, window_);
    }
}

void ComboWidget::showPopup() {
    picked_ = false;
    // The open list takes the mouse from whoever held it.
    TakeCaptureForPopup(window_);
    Command(CBN_DROPDOWN);
    // A button held since before the list opened belongs to a gesture that
    // began elsewhere; its release must not close the list.
    ignoreHeldRelease_ = QApplication::mouseButtons() != Qt::NoButton;
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup != window()) {
        popup->removeEventFilter(this);
        popup->installEventFilter(this);
    }
    PlacePopupBelow();
}

// Some styles lay the open list over the field, where it can cover the
// heading row; a drop-down list hangs below its cell, or above it when the
// screen has no room below.
void ComboWidget::PlacePopupBelow() {
    QWidget* popup = view()->window();
    if (popup == window() || !popup->isVisible()) {
        return;
    }
    const QPoint below = mapToGlobal(QPoint(0, height()));
    QRect placed(below, popup->size());
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const QPoint above = mapToGlobal(QPoint(0, 0)) - QPoint(0, popup->height());
        if (placed.bottom() > available.bottom() && above.y() >= available.top()) {
            placed.moveTopLeft(above);
        }
        placed.moveLeft(std::clamp(placed.left(), available.left(),
                                   std::max(available.left(), available.right() - placed.width())));
    }
    popup->move(placed.topLeft());
}

void ComboWidget::hidePopup() {
    QComboBox::hidePopup();
    // A pick announces itself right after the list hides; anything else is a
    // close without a pick.
    const QPointer<ComboWidget> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && !self->picked_) {
                self->Command(CBN_SELENDCANCEL);
            }
        },
        Qt::QueuedConnection);
}

void ComboWidget::ChooseEnd(bool first) {
    QItemSelectionModel* selection = view()->selectionModel();
    const int rows = model()->rowCount(rootModelIndex());
    if (selection == nullptr || rows == 0) {
        return;
    }
    const QModelIndex end = model()->index(first ? 0 : rows - 1, modelColumn(), rootModelIndex());
    selection->setCurrentIndex(end, QItemSelectionModel::ClearAndSelect);
    view()->scrollTo(end);
}

void ComboWidget::TypeAhead(const QString& letter) {
    QItemSelectionModel* selection = view()->selectionModel();
    const int rows = model()->rowCount(rootModelIndex());
    if (selection == nullptr || rows == 0 || letter.isEmpty()) {
        return;
    }
    const int from = HighlightedRow() + 1;
    for (int step = 0; step < rows; ++step) {
        const int row = (from + step) % rows;
        if (itemText(row).startsWith(letter, Qt::CaseInsensitive)) {
            const QModelIndex found = model()->index(row, modelColumn(), rootModelIndex());
            selection->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
            view()->scrollTo(found);
            return;
        }
    }
}

int ComboWidget::HighlightedRow() const {
    const QItemSelectionModel* selection = view()->selectionModel();
    const QModelIndex current = view()->currentIndex();
    return selection != nullptr && current.isValid() && selection->isSelected(current)
               ? current.row()
               : -1;
}

bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->window() && watched != window()) {
        if (event->type() == QEvent::MouseButtonPress) {
            ignoreHeldRelease_ = false;
        } else if (event->type() == QEvent::MouseButtonRelease && ignoreHeldRelease_) {
            ignoreHeldRelease_ = false;
            return true;
        }
        return QComboBox::eventFilter(watched, event);
    }
    if (watched == view() && event->type() == QEvent::ShortcutOverride && sink_ != nullptr &&
        OpenListKeyPolicy::HoldsBackShortcut(*static_cast<QKeyEvent*>(event),
                                             HighlightedRow() >= 0)) {
        event->accept();
        return true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress && sink_ != nullptr &&
        HandleOpenListKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

bool ComboWidget::HandleOpenListKey(QKeyEvent& key) {
    const QItemSelectionModel* selection = view()->selectionModel();
    const bool nothingChosen = selection != nullptr && !selection->hasSelection();
    switch (OpenListKeyPolicy::Decide(key, nothingChosen, HighlightedRow() >= 0)) {
        case OpenListKey::ChooseEnd:
            ChooseEnd(key.key() == Qt::Key_Down);
            return true;
        case OpenListKey::ChooseCurrent:
            // Chosen where it stands, the list's own step goes on from there.
            if (const QModelIndex current = view()->currentIndex(); current.isValid()) {
                view()->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            }
            return false;
        case OpenListKey::PasteBeside:
            PasteBesideTheList(key);
            return true;
        case OpenListKey::LeaveOnRelease:
            Leave(key, true);
            return true;
        case OpenListKey::LeaveOnPress:
            Leave(key, false);
            return true;
        case OpenListKey::TypeAhead:
            TypeAhead(key.text());
            return true;
        case OpenListKey::Keep:
        case OpenListKey::Close:
            return false;
    }
    return false;
}

void ComboWidget::Leave(const QKeyEvent& key, bool onRelease) {
    // Leaving the open list takes the highlighted item with it.
    if (const int row = HighlightedRow(); row >= 0) {
        setCurrentIndex(row);
    }
    picked_ = true;
    QComboBox::hidePopup();
    const DeliveringInput input(key.modifiers());
    WindowSink* sink = sink_;
    if (onRelease) {
        sink->OnKeyUp(OpenListKeyPolicy::IsEnter(key) ? VK_RETURN : VK_TAB, 0, 0);
    } else {
        sink->OnKeyDown(VirtualKeyOf(key), 0, 0);
    }
}

// The open list holds the keyboard, so the window's paste shortcut never
// fires; a list has nothing to paste into. The list closes without a pick,
// and the key goes on to the window that has the focus then (the grid), which
// pastes into its cells.
void ComboWidget::PasteBesideTheList(const QKeyEvent& key) {
    picked_ = true;
    QComboBox::hidePopup();
    const QPointer<ComboWidget> self(this);
    Command(CBN_SELENDCANCEL);
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (self && (focus == this || focus->window() == view()->window()))) {
        return;
    }
    QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
    QApplication::sendEvent(focus, &again);
}

void ComboWidget::keyPressEvent(QKeyEvent* event) {
    if (sink_ == nullptr || ForwardKeyPress(*this, *event, ListKeys())) {
        QComboBox::keyPressEvent(event);
    }
}

void ComboWidget::keyReleaseEvent(QKeyEvent* event) {
    if (sink_ == nullptr || ForwardKeyRelease(*this, *event)) {
        QComboBox::keyReleaseEvent(event);
    }
}

void ComboWidget::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the list, or working in it, moves the focus into the list's own
    // window; that is not leaving the edit.
    QWidget* gaining = QApplication::focusWidget();
    const QWidget* popup = view()->window();
    const bool intoList = event->reason() == Qt::PopupFocusReason || view()->isVisible() ||
                          (gaining != nullptr && gaining->window() == popup && popup != window());
    if (!intoList) {
        ForwardKillFocus(*this);
    }
}

bool ComboWidget::focusNextPrevChild(bool /*next*/) {
    return false;
}

QtComboControl::QtComboControl(ComboWidget* widget, WindowSink* sink, Window* parent, uint32_t id,
                               int32_t droppedHeight)
    : QtWidgetWindow<ComboControl>(widget, sink, parent, id),
      widget_(widget),
      droppedHeight_(droppedHeight) {}

void QtComboControl::BeforeWidgetGoes() {
    if (widget_) {
        widget_->Detach();
    }
}

void QtComboControl::AddString(const std::u16string& text) {
    if (widget_) {
        widget_->addItem(ToQString(text));
    }
}

int32_t QtComboControl::GetCount() const {
    return widget_ ? widget_->count() : 0;
}

std::u16string QtComboControl::GetItemText(int32_t index) const {
    return widget_ ? FromQString(widget_->itemText(index)) : std::u16string();
}

int32_t QtComboControl::SelectStringPrefix(const std::u16string& prefix) {
    if (!widget_) {
        return -1;
    }
    const int index = widget_->findText(ToQString(prefix), Qt::MatchStartsWith);
    if (index >= 0) {
        SetCurSel(index);
    }
    return index;
}

int32_t QtComboControl::GetCurSel() const {
    return widget_ ? widget_->currentIndex() : -1;
}

void QtComboControl::SetCurSel(int32_t index) {
    if (widget_) {
        unlistedText_.reset();
        widget_->setCurrentIndex(index);
    }
}

std::u16string QtComboControl::GetWindowText() const {
    if (!widget_) {
        return {};
    }
    if (widget_->currentIndex() < 0 && unlistedText_) {
        return FromQString(*unlistedText_);
    }
    return FromQString(widget_->currentText());
}

void QtComboControl::SetWindowText(const std::u16string& text) {
    if (!widget_) {
        return;
    }
    const QString qtext = ToQString(text);
    const int index = widget_->findText(qtext, Qt::MatchExactly | Qt::MatchCaseSensitive);
    widget_->setCurrentIndex(index);
    if (index < 0) {
        unlistedText_ = qtext;
        widget_->setPlaceholderText(qtext);
    } else {
        unlistedText_.reset();
    }
}

void QtComboControl::SetFont(const FontObject* font) {
    if (widget_) {
        widget_->setFont(FontFor(font));
    }
}

void QtComboControl::SetSelectionFieldHeight(int32_t height) {
    if (!widget_) {
        return;
    }
    // The room asked for below the field sets how many lines the open list shows.
    if (height > 0) {
        widget_->setMaxVisibleItems(std::max(1, (droppedHeight_ - height) / height));
    }
    widget_->resize(widget_->width(), height);
}

void QtComboControl::SetDroppedWidth(int32_t width) {
    if (widget_) {
        widget_->view()->setMinimumWidth(width);
    }
}

void QtComboControl::ShowDropDown(bool show) {
    if (!widget_) {
        return;
    }
    show ? widget_->showPopup() : widget_->hidePopup();
}

bool QtComboControl::IsDroppedDown() const {
    return widget_ && widget_->view()->isVisible();
}

bool QtComboControl::HasFocus() const {
    if (!IsWindow()) {
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return false;
    }
    const QWidget* popup = widget_->view()->window();
    return focus == widget_ || (popup != widget_->window() && focus->window() == popup);
}

int32_t QtComboControl::MeasureText(std::u16string_view text) const {
    return widget_ ? QFontMetrics(widget_->font()).horizontalAdvance(ToQString(text)) : 0;
}

void QtComboControl::Default() {
    if (widget_) {
        widget_->RequestDefault();
    }
}

}  // namespace platform::qt
