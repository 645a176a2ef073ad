#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>

#include "app/Commands.h"
#include "app/SaveChangesQuestion.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;
using SaveChoice = app::SaveChoice;

class Closing : public AppFixture {
  protected:
    // A document with a typed cell, shown in two windows; the second is active.
    app::ChildFrame* ChangedDocumentInTwoWindows() {
        FocusCell(Window(), 2, 2);
        Type(Window(), QStringLiteral("kept"));
        const qsizetype before = Docs().Frames().size();
        Window().Commands().Run(cmd::WindowNew);
        Settled();
        EXPECT_EQ(Docs().Frames().size(), before + 1);
        return Docs().ActiveFrame();
    }
    QStringList TabTitles() {
        Docs().UpdateTitles();
        QStringList titles;
        for (app::ChildFrame* frame : Docs().Frames()) {
            titles.push_back(Docs().Area().Title(frame));
        }
        return titles;
    }
    QString ActiveTitle() { return Docs().Area().Title(Docs().ActiveFrame()); }
};

// Close on one of a document's windows closes only that window; the document
// and its work stay in the other, and nothing is asked.
TEST_F(Closing, CloseOnOneOfTwoWindowsClosesOnlyThatWindowWithoutAsking) {
    ASSERT_TRUE(Start());
    app::ChildFrame* second = ChangedDocumentInTwoWindows();
    app::DocumentWindow* page = Docs().ActiveDocument();
    prompts_.saveChoice = SaveChoice::Discard;

    Window().Commands().Run(cmd::FileClose);
    Settled();
    EXPECT_TRUE(prompts_.askedToSave.isEmpty());
    ASSERT_EQ(Docs().Frames().size(), 1);
    EXPECT_FALSE(Docs().Frames().contains(second));
    EXPECT_EQ(Docs().ActiveDocument(), page);
    EXPECT_TRUE(Docs().ActiveFrame()->HoldsPage());
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(2, 2), u"kept");
    EXPECT_EQ(TabTitles(), QStringList{QStringLiteral("Tabula1*")});
}

// Closing the last window of a changed document asks before anything goes,
// and Cancel leaves every window as it was.
TEST_F(Closing, CloseOnTheLastWindowAsksFirstAndCancelKeepsEverything) {
    ASSERT_TRUE(Start());
    ChangedDocumentInTwoWindows();
    Window().Commands().Run(cmd::FileClose);
    Settled();
    ASSERT_EQ(Docs().Frames().size(), 1);

    prompts_.saveChoice = SaveChoice::Cancel;
    Window().Commands().Run(cmd::FileClose);
    Settled();
    EXPECT_EQ(prompts_.askedToSave, QStringList{QStringLiteral("Tabula1")});
    ASSERT_EQ(Docs().Frames().size(), 1);
    EXPECT_TRUE(Docs().ActiveFrame()->HoldsPage());
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(2, 2), u"kept");
    EXPECT_EQ(TabTitles(), QStringList{QStringLiteral("Tabula1*")});

    prompts_.saveChoice = SaveChoice::Discard;
    Window().Commands().Run(cmd::FileClose);
    Settled();
    EXPECT_TRUE(Docs().Frames().isEmpty());
}

// Quitting asks about each changed document once, before any window closes:
// a cancel on a later document still finds every window open.
TEST_F(Closing, QuittingAsksOncePerDocumentBeforeAnythingCloses) {
    ASSERT_TRUE(Start());
    // An unchanged document first, then a changed one with two windows.
    Docs().NewDocument();
    Settled();
    ChangedDocumentInTwoWindows();
    ASSERT_EQ(TabTitles(), (QStringList{QStringLiteral("Tabula1"), QStringLiteral("Tabula2:1*"),
                                        QStringLiteral("Tabula2:2*")}));

    prompts_.saveChoice = SaveChoice::Cancel;
    EXPECT_FALSE(Window().close());
    EXPECT_EQ(prompts_.askedToSave, QStringList{QStringLiteral("Tabula2")});
    EXPECT_EQ(TabTitles(), (QStringList{QStringLiteral("Tabula1"), QStringLiteral("Tabula2:1*"),
                                        QStringLiteral("Tabula2:2*")}));
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(2, 2), u"kept");

    prompts_.askedToSave.clear();
    prompts_.saveChoice = SaveChoice::Discard;
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(prompts_.askedToSave, QStringList{QStringLiteral("Tabula2")});
    EXPECT_TRUE(Docs().Frames().isEmpty());
}

// Quitting with several changed documents offers to save or discard them all
// at once, besides answering for each in turn.
TEST_F(Closing, QuittingWithSeveralChangedDocumentsOffersSaveAllAndDiscardAll) {
    struct Case {
        const char* name;
        QList<SaveChoice> answers;
        QStringList asked;
        QStringList saved;
        bool quit;
    };
    const Case cases[] = {
        {"Save All", {SaveChoice::SaveAll}, {"Tabula1"}, {"Tabula1", "Tabula2", "Tabula3"}, true},
        {"Discard All", {SaveChoice::DiscardAll}, {"Tabula1"}, {}, true},
        {"one by one, then all",
         {SaveChoice::Discard, SaveChoice::SaveAll},
         {"Tabula1", "Tabula2"},
         {"Tabula2", "Tabula3"},
         true},
        {"each in turn",
         {SaveChoice::Save, SaveChoice::Discard, SaveChoice::Save},
         {"Tabula1", "Tabula2", "Tabula3"},
         {"Tabula1", "Tabula3"},
         true},
        {"Cancel after a save",
         {SaveChoice::Save, SaveChoice::Cancel},
         {"Tabula1", "Tabula2"},
         {"Tabula1"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        for (int document = 0; document < 3; ++document) {
            if (document > 0) {
                Docs().NewDocument();
                Settled();
            }
            FocusCell(Window(), 2, 2);
            Type(Window(), QStringLiteral("work"));
        }
        QStringList saved;
        prompts_.savePath = [this, &saved](const QString& suggested) {
            saved.push_back(suggested.section(QLatin1Char('.'), 0, 0));
            return FilePath(QStringLiteral("%1-%2").arg(saved.size()).arg(suggested));
        };
        prompts_.askedToSave.clear();
        prompts_.namedWithTheQuestion.clear();
        prompts_.saveChoices = c.answers;

        EXPECT_EQ(Window().close(), c.quit);
        EXPECT_EQ(prompts_.askedToSave, c.asked);
        EXPECT_EQ(saved, c.saved);
        // Each question names the documents still to be asked about.
        ASSERT_FALSE(prompts_.namedWithTheQuestion.isEmpty());
        EXPECT_EQ(prompts_.namedWithTheQuestion.front(),
                  (QStringList{QStringLiteral("Tabula2"), QStringLiteral("Tabula3")}));
        EXPECT_EQ(Docs().Frames().size(), c.quit ? 0 : 3);
        prompts_.saveChoices.clear();
    }
}

// The question's buttons answer to their mnemonics, and the answers for all
// are offered only while other documents wait.
TEST_F(Closing, TheSaveChangesQuestionAnswersToItsMnemonics) {
    struct Case {
        Qt::Key key;
        bool othersWaiting;
        SaveChoice answer;
    } const cases[] = {
        {Qt::Key_S, false, SaveChoice::Save},       {Qt::Key_N, false, SaveChoice::Discard},
        {Qt::Key_C, false, SaveChoice::Cancel},     {Qt::Key_A, true, SaveChoice::SaveAll},
        {Qt::Key_D, true, SaveChoice::DiscardAll},  {Qt::Key_N, true, SaveChoice::Discard},
        {Qt::Key_Escape, true, SaveChoice::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() +
                     (c.othersWaiting ? " with others waiting" : ""));
        const QStringList others =
            c.othersWaiting ? QStringList{QStringLiteral("Tabula2")} : QStringList{};
        app::SaveChangesQuestion question(nullptr, QStringLiteral("Tabula"),
                                          QStringLiteral("Tabula1"), others);
        QStringList buttons;
        for (QAbstractButton* button : question.buttons()) {
            buttons.push_back(button->text());
        }
        buttons.sort();
        EXPECT_EQ(buttons, c.othersWaiting ? (QStringList{"&Cancel", "&Discard All", "&Save",
                                                          "Do&n't Save", "Save &All"})
                                           : (QStringList{"&Cancel", "&Save", "Do&n't Save"}));
        question.show();
        QTest::keyClick(&question, c.key);
        // A mnemonic presses its button with the button's short animation.
        for (int wait = 0; wait < 100 && question.isVisible(); ++wait) {
            QTest::qWait(20);
        }
        EXPECT_FALSE(question.isVisible());
        EXPECT_EQ(question.Choice(), c.answer);
    }
}

// The keys people expect from other programs close the active window and go
// from tab to tab, whether the sheet or one of its editors has the keyboard.
TEST_F(Closing, KeysCloseTheActiveWindowAndSwitchTabs) {
    ASSERT_TRUE(Start());
    Docs().NewDocument();
    Docs().NewDocument();
    Settled();
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers) {
        Window().activateWindow();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        Settled();
    };
    FocusCell(Window(), 5, 2);
    struct Step {
        const char* keys;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* activeAfter;
    } const steps[] = {
        {"Ctrl+F6 wraps to the first tab", Qt::Key_F6, Qt::ControlModifier, "Tabula1"},
        {"Ctrl+F6", Qt::Key_F6, Qt::ControlModifier, "Tabula2"},
        {"Ctrl+Shift+F6", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "Tabula1"},
        {"Ctrl+Shift+F6 wraps to the last tab", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier,
         "Tabula3"},
        {"Ctrl+Page Up", Qt::Key_PageUp, Qt::ControlModifier, "Tabula2"},
        {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, "Tabula3"},
        {"Ctrl+Page Down wraps", Qt::Key_PageDown, Qt::ControlModifier, "Tabula1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        press(step.key, step.modifiers);
        EXPECT_EQ(ActiveTitle(), QString::fromLatin1(step.activeAfter));
        // The sheet of the tab shown takes the keyboard.
        EXPECT_EQ(QApplication::focusWidget(), Docs().ActiveDocument()->SheetWidget());
    }

    // Ctrl+Page Down is the tabs' key, not a page down in the sheet.
    FocusCell(Window(), 5, 2);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(ActiveTitle(), QStringLiteral("Tabula2"));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(ActiveTitle(), QStringLiteral("Tabula1"));
    const grid::CCellID focus = ActiveGrid(Window()).GetFocusedCell();
    EXPECT_EQ(focus.row, 5);
    EXPECT_EQ(focus.col, 2);

    // From an open editor: the typed text is committed and the tab changes.
    FocusCell(Window(), 3, 2);
    Type(Window(), QStringLiteral("typed"), false);
    ASSERT_NE(QApplication::focusWidget(), Docs().ActiveDocument()->SheetWidget());
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(ActiveTitle(), QStringLiteral("Tabula2"));
    Docs().Area().Activate(Docs().Frames().front());
    Settled();
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(3, 2), u"typed");

    // Ctrl+W and Ctrl+F4 close the active window, like File > Close.
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(TabTitles(), (QStringList{QStringLiteral("Tabula2"), QStringLiteral("Tabula3")}));
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Docs().Frames().size(), 1);
    EXPECT_EQ(prompts_.askedToSave, QStringList{QStringLiteral("Tabula1")});
}

}  // namespace
}  // namespace apptest
