/*
 * Lets the user put together an ordered list of command ids by moving entries between two lists.
 * The constructor fills the left list with what the ribbon offers and the right one with the
 * commands now on the toolbar. The edits then work on the right-hand list widget itself, which is
 * the only record of the choice until Chosen() reads it back. The ribbon is held by const
 * reference, so it has to outlive the dialog, and nothing here writes to it. Every edit ends in
 * UpdateButtons(), so that the buttons match the rows.
 */
#include "app/CustomizeDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "app/ribbon/RibbonBar.h"

namespace app {

namespace {

// Each row carries its command id under this role; the text is for display only, and Chosen()
// rebuilds the ids from here.
constexpr int kCommandRole = Qt::UserRole;
constexpr int kIconSize = 16;

// A command without an icon of its own keeps an icon's room, so that every
// name in a list starts at the same place.
QIcon IconOrRoom(const QIcon& icon) {
    if (!icon.isNull()) {
        return icon;
    }
    QPixmap room(kIconSize, kIconSize);
    // A new QPixmap starts with undefined content, so the blank has to be cleared before use.
    room.fill(Qt::transparent);
    return QIcon(room);
}

}  // namespace

CustomizeDialog::CustomizeDialog(const ribbon::RibbonBar& ribbon, QWidget* parent)
    : QDialog(parent),
      ribbon_(ribbon),
      available_(new QListWidget(this)),
      toolbar_(new QListWidget(this)),
      add_(new QPushButton(tr("&Add >>"), this)),
      remove_(new QPushButton(tr("<< &Remove"), this)),
      up_(new QPushButton(tr("Move &Up"), this)),
      down_(new QPushButton(tr("Move &Down"), this)) {
    setObjectName(QStringLiteral("CustomizeDialog"));
    setWindowTitle(tr("Customize"));
    setModal(true);
    for (QListWidget* list : {available_, toolbar_}) {
        list->setIconSize(QSize(kIconSize, kIconSize));
    }
    for (uint32_t id : ribbon.CustomizableCommands()) {
        AddItem(available_, id);
    }
    for (uint32_t id : ribbon.QuickAccessCommands()) {
        AddItem(toolbar_, id);
    }
    auto* reset = new QPushButton(tr("R&eset"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add_, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(up_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(reset, &QPushButton::clicked, this, [this] { ResetToDefault(); });
    connect(available_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(toolbar_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // A double click does not pass through the Add button, so it gets here even while that button
    // is disabled; AddSelected() makes its own checks for this reason.
    connect(available_, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    right->addWidget(up_);
    right->addWidget(down_);
    right->addStretch(1);
    right->addWidget(reset);

    auto* layout = new QGridLayout(this);
    auto* availableLabel = new QLabel(tr("&Choose commands from the ribbon:"), this);
    // The buddy makes the label's mnemonic move the keyboard focus to the list.
    availableLabel->setBuddy(available_);
    auto* toolbarLabel = new QLabel(tr("&Quick Access Toolbar:"), this);
    toolbarLabel->setBuddy(toolbar_);
    // Lists take no name from their labels: readers get it here.
    available_->setAccessibleName(tr("Commands on the ribbon"));
    toolbar_->setAccessibleName(tr("Quick Access Toolbar"));
    layout->addWidget(availableLabel, 0, 0);
    layout->addWidget(toolbarLabel, 0, 2);
    layout->addWidget(available_, 1, 0);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(toolbar_, 1, 2);
    layout->addLayout(right, 1, 3);
    layout->addWidget(buttons, 2, 0, 1, 4);
    UpdateButtons();
}

void CustomizeDialog::AddItem(QListWidget* list, uint32_t id) {
    // Passing the list to the constructor appends the item at the bottom and makes the list its
    // owner.
    auto* item = new QListWidgetItem(IconOrRoom(CommandIcon(ribbon_.CommandIconName(id))),
                                     ribbon_.CommandText(id), list);
    item->setData(kCommandRole, id);
}

QList<uint32_t> CustomizeDialog::Chosen() const {
    QList<uint32_t> chosen;
    for (int i = 0; i < toolbar_->count(); ++i) {
        chosen.push_back(toolbar_->item(i)->data(kCommandRole).toUInt());
    }
    return chosen;
}

// Puts the current ribbon command at the end of the toolbar, at most once: with 57603 and 57643
// there, adding 57643 changes nothing, while 57607 becomes the third row. The new row is made
// current, so Move Up acts on it at once.
void CustomizeDialog::AddSelected() {
    const QListWidgetItem* item = available_->currentItem();
    if (item == nullptr) {
        return;
    }
    const uint32_t id = item->data(kCommandRole).toUInt();
    if (Chosen().contains(id)) {
        return;
    }
    AddItem(toolbar_, id);
    toolbar_->setCurrentRow(toolbar_->count() - 1);
    UpdateButtons();
}

void CustomizeDialog::RemoveSelected() {
    const int row = toolbar_->currentRow();
    if (row < 0) {
        return;
    }
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete toolbar_->takeItem(row);
    // With the row gone its id may be added again, and the row count that Move Down depends on has
    // changed.
    UpdateButtons();
}

void CustomizeDialog::MoveSelected(int step) {
    const int row = toolbar_->currentRow();
    const int target = row + step;
    // The test on row is needed besides the one on target: without a current row, -1 + 1 gives 0,
    // which would pass as a target.
    if (row < 0 || target < 0 || target >= toolbar_->count()) {
        return;
    }
    QListWidgetItem* item = toolbar_->takeItem(row);
    // The target also holds after the take: moving row 1 down, old row 2 slides to 1 and the item
    // goes in at 2, behind it.
    toolbar_->insertItem(target, item);
    toolbar_->setCurrentRow(target);
    UpdateButtons();
}

// Goes back to the ribbon definition's list, not to the commands the dialog opened with. Only the
// list widget changes, so Cancel can still drop the reset.
void CustomizeDialog::ResetToDefault() {
    toolbar_->clear();
    for (uint32_t id : ribbon_.Definition().quickAccess) {
        AddItem(toolbar_, id);
    }
    UpdateButtons();
}

void CustomizeDialog::UpdateButtons() {
    const QListWidgetItem* candidate = available_->currentItem();
    add_->setEnabled(candidate != nullptr &&
                     !Chosen().contains(candidate->data(kCommandRole).toUInt()));
    const int row = toolbar_->currentRow();
    remove_->setEnabled(row >= 0);
    up_->setEnabled(row > 0);
    // With three rows and row 2 current, 2 + 1 < 3 fails and Move Down is off, while Move Up stays
    // on.
    down_->setEnabled(row >= 0 && row + 1 < toolbar_->count());
}

}  // namespace app
