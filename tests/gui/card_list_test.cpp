// The attacker's list on the offscreen platform: which keys, wheel turns and clicks play a card
// and which only open the list or do nothing. Each row starts from a fresh draw, with the list
// closed, nothing picked and the keyboard focus on it.
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <vector>

namespace {

/// One thing the user does: a key sent where the keyboard focus is, a notch of the wheel with
/// the pointer over the list, or a click on an item of the opened list.
struct Act {
    enum Kind { key, wheel, click } kind;
    Qt::Key k = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int arg = 0; // the wheel's direction (+1 away from the user), or the row clicked
};
Act key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {Act::key, k, m};
}
Act wheel(int direction) {
    return {Act::wheel, Qt::Key_unknown, Qt::NoModifier, direction};
}
Act click(int row) {
    return {Act::click, Qt::Key_unknown, Qt::NoModifier, row};
}

struct Row {
    const char* name;
    std::vector<Act> acts;
    int highlighted; // the card highlighted in the list left open, or -1 for a closed list
    QString played;  // the card played, or empty when none was
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

const QStringList hand = {"Flank Left", "Frontal Assault", "Probe"};

class CardListTest : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        window.Form_Load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The attacker holds Flank Left, Frontal Assault and Probe; the defender three
        // Reserves. With both ratings this low and the dice showing 6, a pick is one match by
        // the defender and nothing more.
        random.add(bringToTop({13, 2, 31, 45, 46, 47}));
        random.add({face(6), face(6)});
        asked.entries = {"3", "1", "3", "0"};
        asked.answers = {false, false};
        window.menDraw_Click();
        list = window.findChild<QComboBox*>(QStringLiteral("cmbAttacker"));
        ASSERT_EQ(items(), hand);
        list->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), list);
    }
    void TearDown() override {
        list->hidePopup();
        if (fmPursuit* p = pursuit.window())
            p->close();
    }

    QStringList items() const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    bool open() const { return list->view()->isVisible(); }

    void perform(const Act& act) {
        switch (act.kind) {
        case Act::key:
            // Where the toolkit sends a key: into the opened list, else to the focused control.
            QTest::keyClick(open() ? list->view() : QApplication::focusWidget(), act.k,
                            act.modifiers);
            break;
        case Act::wheel: {
            const QPointF at = list->rect().center();
            QWheelEvent notch(at, list->mapToGlobal(at), {}, {0, 120 * act.arg}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // As the windowing system delivers it, so that it may pass on to the window behind.
            QSpontaneKeyEvent::setSpontaneous(&notch);
            QApplication::instance()->notify(list, &notch);
            break;
        }
        case Act::click: {
            QAbstractItemView* view = list->view();
            const QPoint at = view->visualRect(list->model()->index(act.arg, 0)).center();
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        }
    }

    Cards cards;
    ScriptedRandom random;
    ScriptedQuestions asked;
    DialogQuestions dialogs; // the battle asks the scripted questions instead
    PursuitWindow pursuit{cards, random};
    Battle battle{cards, random, asked, pursuit};
    fmTarvello window{battle, dialogs, pursuit};
    QComboBox* list = nullptr;
};

TEST_P(CardListTest, OnlyAChoiceInTheOpenedListPlaysACard) {
    const Row& row = GetParam();
    QWidget* focused = QApplication::focusWidget();
    if (row.acts.front().kind == Act::wheel) {
        // Scrolling past the list, with the focus elsewhere.
        focused = window.findChild<QWidget*>(QStringLiteral("optFA"));
        focused->setFocus();
    }
    for (const Act& act : row.acts)
        perform(act);

    EXPECT_EQ(open(), row.highlighted >= 0);
    if (row.highlighted >= 0) {
        EXPECT_EQ(list->view()->currentIndex().row(), row.highlighted);
        // Highlighted as the user sees it: the one card selected.
        const QModelIndexList selected = list->view()->selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front().row(), row.highlighted);
    }
    if (row.played.isEmpty()) {
        EXPECT_EQ(cards.roundNumber, 0);
        EXPECT_EQ(items(), hand);
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblCard"))->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), open() ? list->view() : focused);
    } else {
        EXPECT_EQ(cards.roundNumber, 1);
        EXPECT_EQ(nameOf(cards.attackerCard), row.played.toStdString());
        QStringList left = hand;
        left.removeOne(row.played);
        EXPECT_EQ(items(), left);
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblCard"))->text(),
                  "Round   1 Card Reserve matched play again");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Picks, CardListTest,
    ::testing::Values(
        // On the closed list: browsing opens it on the card the key names, and plays nothing.
        Row{"Down", {key(Qt::Key_Down)}, 0, ""}, Row{"Up", {key(Qt::Key_Up)}, 2, ""},
        Row{"PageDown", {key(Qt::Key_PageDown)}, 0, ""},
        Row{"PageUp", {key(Qt::Key_PageUp)}, 2, ""}, Row{"Home", {key(Qt::Key_Home)}, 0, ""},
        Row{"End", {key(Qt::Key_End)}, 2, ""}, Row{"P", {key(Qt::Key_P)}, 2, ""},
        Row{"F", {key(Qt::Key_F)}, 0, ""}, Row{"FThenR", {key(Qt::Key_F), key(Qt::Key_R)}, 1, ""},
        Row{"LetterOfNoCard", {key(Qt::Key_X)}, -1, ""},
        Row{"AltAndALetter", {key(Qt::Key_F, Qt::AltModifier)}, -1, ""},
        Row{"ControlAndALetter", {key(Qt::Key_P, Qt::ControlModifier)}, -1, ""},
        Row{"AltDown", {key(Qt::Key_Down, Qt::AltModifier)}, 0, ""},
        Row{"F4", {key(Qt::Key_F4)}, 0, ""}, Row{"Space", {key(Qt::Key_Space)}, 0, ""},
        Row{"ReturnOnTheClosedList", {key(Qt::Key_Return)}, -1, ""},
        Row{"WheelDown", {wheel(-1)}, -1, ""}, Row{"WheelUp", {wheel(+1)}, -1, ""},
        // In the opened list: Return, Enter or a click chooses; nothing else does.
        Row{"Return", {key(Qt::Key_Down, Qt::AltModifier), key(Qt::Key_Return)}, -1, "Flank Left"},
        Row{"Enter", {key(Qt::Key_F4), key(Qt::Key_Enter, Qt::KeypadModifier)}, -1, "Flank Left"},
        Row{"DownThenReturn",
            {key(Qt::Key_Down, Qt::AltModifier), key(Qt::Key_Down), key(Qt::Key_Return)},
            -1,
            "Frontal Assault"},
        Row{"UpThenReturn", {key(Qt::Key_Up), key(Qt::Key_Return)}, -1, "Probe"},
        Row{"Click", {key(Qt::Key_Down, Qt::AltModifier), click(2)}, -1, "Probe"},
        Row{"Escape", {key(Qt::Key_Down), key(Qt::Key_Escape)}, -1, ""},
        Row{"F4Again", {key(Qt::Key_Down), key(Qt::Key_F4)}, -1, ""},
        Row{"SpaceInTheList", {key(Qt::Key_Down), key(Qt::Key_Space)}, 0, ""}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// On Wayland the opened list has no keyboard of its own: the compositor gives each key to the
// main window, and the toolkit passes it on to the opened list. The key that plays a card must
// go no further, or it reaches the control the pick left the focus on: after a lost battle the
// head, which draws again.
class KeysThroughTheWindow : public ProgramTest {
  protected:
    KeysThroughTheWindow() : ProgramTest(Wait::active) {}
};

TEST_F(KeysThroughTheWindow, TheKeyThatPlaysACardGoesNoFurther) {
    // Two Frontal Assaults against an Envelopment and a Frontal Assault, neither side keeping
    // the initiative: the first pick is matched, the second loses the battle.
    random.add(bringToTop({1, 2, 40}));
    random.add({face(6), face(6), face(6)});
    Dialogs dialogs({"2", "1", "2", "1", "<no>", "<no>"});
    window.menDraw_Click();
    ASSERT_TRUE(dialogs.allAnswered());
    auto* list = child<QComboBox>("cmbAttacker");
    ASSERT_EQ(list->count(), 2);

    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Enter, Qt::KeypadModifier},
                                                              {Qt::Key_Return, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(list->view()->isVisible());
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                window.windowHandle(), type, key, modifiers, QStringLiteral("\r"));
        EXPECT_FALSE(list->view()->isVisible());
    }
    EXPECT_EQ(child<QLabel>("lblCard")->text(), "No more cards to play, Attacker loses");
    EXPECT_EQ(QApplication::focusWidget(), child("picHead"));
    EXPECT_EQ(dialogs.seen().size(), 6u); // no second draw
}

} // namespace
