#include <QAccessible>
#include <QStringList>
#include <algorithm>

#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using AccessibleNames = AppFixture;

// The roles of controls a person operates, and so must be able to name.
bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PageTab:
        case QAccessible::Graphic:
        case QAccessible::Table:
            return true;
        default:
            return false;
    }
}

// Every shown control under the interface without a name, by role and
// object name; a table's cells are left to the table's own tests.
void CollectUnnamed(QAccessibleInterface* iface, QStringList& unnamed) {
    if (iface == nullptr || iface->state().invisible) {
        return;
    }
    const QString name = iface->text(QAccessible::Name).trimmed();
    const bool symbolOnly = !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber();
    });
    if (IsControl(iface->role()) && (name.isEmpty() || symbolOnly)) {
        const QObject* object = iface->object();
        unnamed.append(QStringLiteral("%1 %2 \"%3\"")
                           .arg(int(iface->role()))
                           .arg(object != nullptr ? object->objectName() : QString())
                           .arg(name));
    }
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
        return iface != nullptr ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    EXPECT_EQ(nameOf("QuickAccessMenuButton"), "Customize Quick Access Toolbar");
    EXPECT_EQ(nameOf("DocumentMenuButton"), "Open Windows");
    EXPECT_EQ(nameOf("CaptionClose"), "Close Caption Bar");
}

}  // namespace
}  // namespace apptest
