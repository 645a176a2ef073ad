/*
 * Lists the open windows and lets the user activate, save or close the selected ones. Each list
 * item carries its frame's pointer, which is matched against the frames still open before it is
 * used, because frames can close while the dialog is up. Saving and closing end by filling the
 * list anew, which also resets the selection and the buttons; activating ends the dialog.
 */
#include "app/WindowsDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "app/ChildFrame.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/DocumentArea.h"
#include "app/Documents.h"

namespace app {

namespace {

constexpr int kFrameRole = Qt::UserRole;

// The frame an item stands for, or null when it has closed meanwhile.
ChildFrame* FrameOf(const Documents& documents, const QListWidgetItem* item) {
    // The stored pointer may be stale, so it is compared and not dereferenced; the pointer
    // returned comes from the current frames.
    const QObject* object = item->data(kFrameRole).value<QObject*>();
    for (ChildFrame* frame : documents.Frames()) {
        if (frame == object) {
            return frame;
        }
    }
    return nullptr;
}

}  // namespace

WindowsDialog::WindowsDialog(Documents& documents, CommandManager& commands, QWidget* parent)
    : QDialog(parent),
      documents_(documents),
      commands_(commands),
      list_(new QListWidget(this)),
      activate_(new QPushButton(tr("&Activate"), this)),
      save_(new QPushButton(tr("&Save"), this)),
      close_(new QPushButton(tr("&Close Window(s)"), this)) {
    setObjectName(QStringLiteral("WindowsDialog"));
    setWindowTitle(tr("Windows"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setAccessibleName(tr("Open windows"));
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(activate_, &QPushButton::clicked, this, [this] { ActivateChosen(); });
    connect(save_, &QPushButton::clicked, this, [this] { SaveChosen(); });
    connect(close_, &QPushButton::clicked, this, [this] { CloseChosen(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ActivateChosen(); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(activate_);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    Refill();
}

void WindowsDialog::Refill() {
    list_->clear();
    for (ChildFrame* frame : documents_.Frames()) {
        auto* item = new QListWidgetItem(documents_.FrameTitle(frame), list_);
        item->setData(kFrameRole, QVariant::fromValue<QObject*>(frame));
        // Making the item current also selects it, so the dialog starts with the active window
        // chosen.
        if (frame == documents_.ActiveFrame()) {
            list_->setCurrentItem(item);
        }
    }
    // Called outright because filling the list without an active frame may raise no selection
    // signal, and the buttons would keep their old state.
    UpdateButtons();
}

void WindowsDialog::UpdateButtons() {
    const int chosen = static_cast<int>(list_->selectedItems().size());
    activate_->setEnabled(chosen == 1);
    save_->setEnabled(chosen > 0);
    close_->setEnabled(chosen > 0);
}

void WindowsDialog::ActivateChosen() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    // A double click comes here too, without passing the button that is disabled unless one item
    // is selected.
    if (chosen.size() != 1) {
        return;
    }
    if (ChildFrame* frame = FrameOf(documents_, chosen.front())) {
        documents_.Area().Activate(frame);
    }
    accept();
}

void WindowsDialog::SaveChosen() {
    QSet<ChildFrame*> done;
    for (QListWidgetItem* item : list_->selectedItems()) {
        ChildFrame* frame = FrameOf(documents_, item);
        if (frame == nullptr || done.contains(frame)) {
            continue;
        }
        done.insert(frame);
        // Save acts on the active document, as the command does.
        documents_.Area().Activate(frame);
        commands_.Run(cmd::FileSave);
    }
    // Saving can change a title, and the frame activated last is now the active one, so it becomes
    // the selection.
    Refill();
}

void WindowsDialog::CloseChosen() {
    // Takes the pointers out of the items first, so the loop below depends on neither the list nor
    // its selection while windows close.
    QList<QObject*> chosen;
    for (QListWidgetItem* item : list_->selectedItems()) {
        chosen.push_back(item->data(kFrameRole).value<QObject*>());
    }
    // Closing one window may close others of the same document: look each up afresh.
    for (QObject* object : chosen) {
        for (ChildFrame* frame : documents_.Frames()) {
            if (frame == object) {
                documents_.CloseFrame(frame);
                // Closing changes the set of frames being walked, so the walk ends here and the
                // next pointer starts a new one. If A and B are chosen and closing A takes B
                // along, B matches no frame and is passed over.
                break;
            }
        }
    }
    Refill();
}

}  // namespace app
