/*
 * Walks the accessibility tree that Qt offers to screen readers and checks the names found there.
 * CollectUnnamed descends from a window or dialog and gathers a line for each visible control with
 * no usable name, with IsControl deciding which roles count; the tests expect that list to stay
 * empty and print it when it does not. RecentItems reads the File menu through the same interface,
 * so the recent files are compared as a reader would list them. Each test starts the program
 * through the fixture before it touches the window.
 */
#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

#include "app/AboutDialog.h"
#include "app/CustomizeDialog.h"
#include "app/WindowsDialog.h"
#include "app/ribbon/RibbonBar.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using AccessibleNames = AppFixture;

// The roles of controls a person operates, and so must be able to name.
bool IsControl(QAccessible::Role role) {
    // A role missing from this list is never reported, so a new kind of control has to be added
    // here to be checked.
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PageTab:
        case QAccessible::Graphic:
        case QAccessible::Table:
        case QAccessible::List:
        case QAccessible::ComboBox:
            return true;
        default:
            return false;
    }
}

// Every shown control under the interface without a name, by role and
// object name; a table's cells are left to the table's own tests.
void CollectUnnamed(QAccessibleInterface* iface, QStringList& unnamed) {
    // Returning here skips the whole subtree, so nothing below a hidden parent is examined.
    if (iface == nullptr || iface->state().invisible) {
        return;
    }
    const QString name = iface->text(QAccessible::Name).trimmed();
    // A name needs at least one letter or digit: "+" alone is reported, while "1 +" passes.
    const bool symbolOnly = !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber();
    });
    if (IsControl(iface->role()) && (name.isEmpty() || symbolOnly)) {
        // An interface need not have a QObject behind it; the report then leaves the object name
        // empty.
        const QObject* object = iface->object();
        unnamed.append(QStringLiteral("%1 %2 \"%3\"")
                           .arg(int(iface->role()))
                           .arg(object != nullptr ? object->objectName() : QString())
                           .arg(name));
    }
    // Comes after the name check, so the table itself must still be named.
    if (iface->role() == QAccessible::Table) {
        return;
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        CollectUnnamed(iface->child(i), unnamed);
    }
}

TEST_F(AccessibleNames, EveryShownControlHasANameAPersonWouldSay) {
    ASSERT_TRUE(Start());
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(&Window()), unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral("\n")).toStdString();
}

TEST_F(AccessibleNames, TheButtonsThatShowASymbolAreNamed) {
    ASSERT_TRUE(Start());
    const auto nameOf = [this](const char* objectName) {
        auto* widget = Window().findChild<QWidget*>(QString::fromLatin1(objectName));
        QAccessibleInterface* iface =
            widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        // A missing widget gives a text that matches no expected name, so the comparison fails
        // instead of a null pointer being followed.
        return iface != nullptr ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    EXPECT_EQ(nameOf("QuickAccessMenuButton"), "Customize Quick Access Toolbar");
    EXPECT_EQ(nameOf("DocumentMenuButton"), "Open Windows");
    EXPECT_EQ(nameOf("CaptionClose"), "Close Caption Bar");
}

// The dialogs the ribbon and the menus open.
TEST_F(AccessibleNames, EveryControlOfTheDialogsHasAName) {
    ASSERT_TRUE(Start());
    auto* ribbon = dynamic_cast<app::ribbon::RibbonBar*>(
        Window().findChild<QWidget*>(QStringLiteral("Ribbon")));
    ASSERT_NE(ribbon, nullptr);
    app::AboutDialog about(&Window());
    app::WindowsDialog windows(Docs(), Window().Commands(), &Window());
    app::CustomizeDialog customize(*ribbon, &Window());
    for (QDialog* dialog : std::initializer_list<QDialog*>{&about, &windows, &customize}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // The walk ignores invisible interfaces, so a dialog left unshown would pass with nothing
        // examined.
        dialog->show();
        Settle();
        QStringList unnamed;
        CollectUnnamed(QAccessible::queryAccessibleInterface(dialog), unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral("\n")).toStdString();
        dialog->hide();
    }
}

// What a reader lists in the File menu between Print Setup and Exit: the
// recent files, or the placeholder alone, and no nameless items.
QStringList RecentItems(QMenu* menu) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    QStringList names;
    bool inList = false;
    for (int i = 0; iface != nullptr && i < iface->childCount(); ++i) {
        QAccessibleInterface* item = iface->child(i);
        const QString name = item->text(QAccessible::Name);
        if (name.startsWith(QStringLiteral("Exit"))) {
            break;
        }
        // A nameless item that is no separator is kept as an empty string, which makes the
        // caller's comparison fail.
        if (inList && item->role() != QAccessible::Separator) {
            names.append(name);
        }
        // Set after the append, so "Print Setup" itself stays out: Print Setup, separator, Recent
        // File, separator, Exit gives just "Recent File".
        inList = inList || name.startsWith(QStringLiteral("Print Setup"));
    }
    return names;
}

TEST_F(AccessibleNames, TheRecentFileListHoldsNoEmptyItems) {
    ASSERT_TRUE(Start());
    // Looks the menu up anew at each call, so no pointer is held across a rebuild of the menus.
    const auto fileMenu = [this] { return Window().menuBar()->actions().constFirst()->menu(); };
    EXPECT_EQ(RecentItems(fileMenu()), QStringList{QStringLiteral("Recent File")});

    const QString first = SaveNewDocument(QStringLiteral("first.Tabula"));
    const QString second = SaveNewDocument(QStringLiteral("second.Tabula"));
    ASSERT_TRUE(Docs().OpenDocument(first));
    ASSERT_TRUE(Docs().OpenDocument(second));
    // The file opened last comes first, so second is numbered 1.
    const QStringList both = {QStringLiteral("1 ") + second, QStringLiteral("2 ") + first};
    EXPECT_EQ(RecentItems(fileMenu()), both);

    // The menus built again without a document list the files the same way.
    ASSERT_TRUE(Docs().CloseAllDocuments(false));
    Settle();
    EXPECT_EQ(RecentItems(fileMenu()), both);
}

}  // namespace
}  // namespace apptest
