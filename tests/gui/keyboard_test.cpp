// The program played from the keyboard alone on the offscreen platform: where the focus goes
// after each step, the menu bar seen when entered by keyboard, and a whole battle played by keys
// through the real dialogs.
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/program.h"
#include "tests/gui/waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

/// Where the keyboard is, as the user would say it: the prompt or question that is up, the
/// menu or list that is open with its highlighted item, the menu bar's active item, or the
/// focused control.
QString where() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* prompt = qobject_cast<QInputDialog*>(modal))
            return "prompt " + prompt->labelText();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return "question " + box->text();
        return "a modal window";
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(popup))
            return "menu " + (menu->activeAction() ? menu->activeAction()->text() : "");
        if (auto* view = popup->findChild<QAbstractItemView*>())
            return "list " + view->currentIndex().data().toString();
        return "a popup";
    }
    QWidget* focus = QApplication::focusWidget();
    if (auto* bar = qobject_cast<QMenuBar*>(focus))
        return "bar " + (bar->activeAction() ? bar->activeAction()->text() : "");
    if (focus && focus->objectName().isEmpty())
        return QStringLiteral("an unnamed %1 in \"%2\"")
            .arg(QLatin1String(focus->metaObject()->className()), focus->window()->windowTitle());
    return focus ? focus->objectName() : "nothing";
}

/// Where the toolkit sends a key: into an open popup, else into the prompt or question that is
/// up (the window system gives it the keys even before the toolkit has moved its focus there),
/// else to the focused control.
QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

/// Types keys written as text, with named keys in braces: "{Backspace}2{Return}".
void type(const QString& keys) {
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"Alt", {Qt::Key_Alt, Qt::NoModifier}},
        {"Alt+Down", {Qt::Key_Down, Qt::AltModifier}},
        {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Ctrl+L", {Qt::Key_L, Qt::ControlModifier}},
        {"Ctrl+N", {Qt::Key_N, Qt::ControlModifier}},
        {"Ctrl+O", {Qt::Key_O, Qt::ControlModifier}},
        {"Ctrl+Q", {Qt::Key_Q, Qt::ControlModifier}},
        {"Ctrl+R", {Qt::Key_R, Qt::ControlModifier}},
        {"F1", {Qt::Key_F1, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
        {"F10", {Qt::Key_F10, Qt::NoModifier}},
        {"Return", {Qt::Key_Return, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}}};
    for (int i = 0; i < keys.size(); ++i) {
        // A key that closes a window leaves, for a moment, no window active to take the next.
        if (!keyTarget() && !QTest::qWaitFor([] { return keyTarget() != nullptr; }, patience)) {
            ADD_FAILURE() << "no window takes the keys \"" << keys.mid(i).toStdString() << "\"";
            return;
        }
        if (keys[i] == '{') {
            const int end = keys.indexOf('}', i);
            const auto [key, modifiers] = named.at(keys.mid(i + 1, end - i - 1));
            QTest::keyClick(keyTarget(), key, modifiers);
            i = end;
        } else {
            QTest::keyClick(keyTarget(), keys[i].toLatin1());
        }
    }
}

/// One step of the user's: once the keyboard is at `at`, type `keys`.
struct Step {
    QString at, keys;
};

/// The steps one after the other.
std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const std::vector<Step>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// The draw's prompts answered with two cards a side, both rated 1, and the general's two
/// questions with N.
const std::vector<Step> twoCardsASide = {
    {"prompt How Many Attacker cards", "{Backspace}2{Return}"},
    {"prompt Attacker Tactical Rating", "{Backspace}1{Return}"},
    {"prompt How Many Defender Cards", "{Backspace}2{Return}"},
    {"prompt Defender Tactical Rating", "{Backspace}1{Return}"},
    {"question Is Tarvello with the Attacker", "n"},
    {"question Is Tarvello with the Defender", "n"},
};

/// Plays the steps as the program comes to each. The program's modal dialogs block inside
/// the handler that opened them, so the steps run from a timer that goes on ticking inside
/// their event loops. Gives the steps reached, and where the keyboard was when it gave up.
///
/// The offscreen platform has no window manager, so the script stands in for one: a window
/// that comes up is made active, and when the active window goes away, `main` is.
class KeyScript {
  public:
    KeyScript(std::vector<Step> steps, QWidget* main) : s_(std::make_shared<State>()) {
        s_->steps = std::move(steps);
        s_->main = main;
    }

    ::testing::AssertionResult run() {
        s_->clock.start();
        tick(s_);
        // The script gives up by itself on a step not reached in time.
        const int steps = static_cast<int>(s_->steps.size());
        (void)QTest::qWaitFor([&] { return s_->done; }, (steps + 1) * patience);
        if (s_->next == s_->steps.size())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "stuck before step " << s_->next + 1 << " (at "
                                             << s_->steps[s_->next].at.toStdString()
                                             << "), the keyboard at " << s_->stuckAt.toStdString();
    }

  private:
    struct State {
        std::vector<Step> steps;
        QWidget* main = nullptr;
        std::vector<QPointer<QWidget>> shown;
        std::size_t next = 0;
        QElapsedTimer clock;
        QString stuckAt;
        bool done = false;
    };

    static void manageWindows(State& s) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const bool framed = w->windowType() == Qt::Window || w->windowType() == Qt::Dialog;
            if (!framed || !w->isVisible() ||
                std::find(s.shown.begin(), s.shown.end(), w) != s.shown.end())
                continue;
            s.shown.emplace_back(w);
            w->activateWindow();
        }
        std::erase_if(s.shown, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        // The prompt or question in front has the keyboard; no hidden window keeps it (the
        // platform may activate a dialog after it has closed, or leave it active when hidden).
        QWidget* active = QApplication::activeWindow();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != active)
            modal->activateWindow();
        else if (!modal && (!active || !active->isVisible()))
            s.main->activateWindow();
    }

    static void tick(std::shared_ptr<State> s) {
        if (s->next == s->steps.size())
            s->done = true;
        if (s->done)
            return;
        if (s->clock.elapsed() > patience) {
            // Given up: close what is open so that every blocked handler comes back.
            if (s->stuckAt.isEmpty())
                s->stuckAt = where();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
            else if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            else
                s->done = true;
        }
        manageWindows(*s);
        // The next tick is due before the keys are typed, which may block in a dialog.
        QTimer::singleShot(10, [s] { tick(s); });
        if (s->done || !s->stuckAt.isEmpty() || where() != s->steps[s->next].at)
            return;
        // A prompt or question takes keys once the window system has made it active, as on a
        // desktop: answered before, its activation would come after it had closed, and leave
        // no window with the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !modal->isActiveWindow())
            return;
        const QString keys = s->steps[s->next++].keys;
        s->clock.start(); // each step has its own time to be reached
        type(keys);
    }

    std::shared_ptr<State> s_;
};

// Keys go to the active window.
class KeyboardTest : public ProgramTest {
  protected:
    KeyboardTest() : ProgramTest(Wait::active) {}
};

TEST_F(KeyboardTest, AWholeBattleIsPlayedByKeys) {
    // The attacker holds two Frontal Assaults, the defender an Envelopment and a Frontal
    // Assault; neither side keeps the initiative, so the second pick loses the battle.
    random.add(bringToTop({1, 2, 40}));
    random.add({face(6), face(6), face(6)});
    random.add({face(1), face(1)}); // the pursuit's two dice
    const std::vector<Step> steps = joined({
        {{"picHead", "{Alt}"},
         {"bar End", "{Right}"},
         {"bar Play", "{Down}"},
         {"menu Draw", "{Return}"}},
        twoCardsASide,
        // The draw leaves the focus on the list; it opens on its first card.
        {{"cmbAttacker", "{Down}"},
         {"list Frontal Assault", "{Return}"},
         {"cmbAttacker", "{Alt+Down}"},
         {"list Frontal Assault", "{Return}"},
         // The battle is lost: the pursuit window comes up with the focus on its first option.
         {"opt1CU", "{Tab}"},
         {"cmdPursue", "{Space}"},
         {"cmdPursue", "{Tab}"},
         {"cmdClose", "{Return}"},
         {"question Are you Sure?", "y"},
         // Back in the main window, the head that draws the next battle has the focus, not the
         // disabled list nor the defender's.
         {"picHead", ""}},
    });
    EXPECT_TRUE(KeyScript(steps, &window).run());
    EXPECT_EQ(child<QLabel>("lblCard")->text(), "No more cards to play, Attacker loses");
    EXPECT_FALSE(child("cmbAttacker")->isEnabled());
    EXPECT_TRUE(random.values.empty()); // the pursuit rolled its dice
    EXPECT_EQ(pursuit.window(), nullptr);
}

TEST_F(KeyboardTest, EveryMenuItemsKeyRunsIt) {
    // The attacker holds two Frontal Assaults, the defender an Envelopment and a Frontal
    // Assault; neither side keeps the initiative.
    random.add(bringToTop({1, 2, 40}));
    random.add({face(6), face(6)});
    const std::vector<Step> steps = joined({
        {{"picHead", "{Ctrl+N}"}},
        twoCardsASide,
        // A card's first letter still opens the list on it.
        {{"cmbAttacker", "f"},
         {"list Frontal Assault", "{Return}"},
         // The log opens with its text in hand; Escape hides it.
         {"cmbAttacker", "{Ctrl+L}"},
         {"lstLog", "{Escape}"},
         // The keys work from the program's other windows too.
         {"cmbAttacker", "{F1}"},
         {"cmdClose", "{Ctrl+L}"},
         {"lstLog", "{Escape}"},
         {"cmbAttacker", "{Ctrl+O}"},
         // The hands of the battle just fought, at once.
         {"cmbAttacker", "{Ctrl+R}"},
         {"cmbAttacker", "{Ctrl+Q}"},
         {"question Quit Tarvello?", "n"},
         {"cmbAttacker", ""}},
    });
    EXPECT_TRUE(KeyScript(steps, &window).run());
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(child<QComboBox>("cmbAttacker")->count(), 2);
    EXPECT_EQ(cards.roundNumber, 0);
    EXPECT_TRUE(std::holds_alternative<step::DrawnAgain>(battle.record.back()));
    EXPECT_NE(window.findChild<QWidget*>("oddsPanel"), nullptr);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(KeyboardTest, ADrawGivenUpLeavesTheFocusWhereItWas) {
    child("optFA")->setFocus();
    const std::vector<Step> steps = {
        {"optFA", "{F10}"},
        {"bar End", "{Right}"},
        {"bar Play", "{Down}"},
        {"menu Draw", "{Return}"},
        {"prompt How Many Attacker cards", "{Escape}"},
        {"optFA", ""},
    };
    EXPECT_TRUE(KeyScript(steps, &window).run());
}

TEST_F(KeyboardTest, ALostBattleTakesTheFocusOffTheDisabledList) {
    // The attacker's last card, which the defender cannot answer: the list is disabled while
    // the focus is on it, and the pursuit window takes the keyboard.
    random.add({face(6)});
    battle.attackerCount = 1;
    battle.defenderCount = 1;
    battle.attackerTactical = 1;
    battle.defenderTactical = 1;
    battle.generalSide = GeneralSide::none;
    battle.cards.attackerHand(1) = card::FrontalAssault;
    battle.cards.defenderHand(1) = card::Envelopment;
    battle.cmbAttacker.clear();
    battle.cmbAttacker.addItem(card::FrontalAssault);
    window.menHide_Click(); // shows the state
    auto* list = child<QComboBox>("cmbAttacker");
    list->setFocus();
    type("{Down}{Return}");
    ASSERT_FALSE(list->isEnabled());
    ASSERT_NE(pursuit.window(), nullptr);
    EXPECT_EQ(window.focusWidget(), child("picHead"));
    // Tab from the head passes the disabled list by.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), child("picHead"));
    type("{Tab}");
    EXPECT_EQ(QApplication::focusWidget(), child("cmbDefender"));
}

TEST_F(KeyboardTest, TheMenuBarShowsItsActiveItemWhenEnteredByKeyboard) {
    QMenuBar* bar = window.menuBar();
    const QRect end = bar->actionGeometry(child<QAction>("menEnd"));
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage shown = bar->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        int n = 0;
        for (int y = int(end.top() * ratio); y < int(end.bottom() * ratio); ++y)
            for (int x = int(end.left() * ratio); x < int(end.right() * ratio); ++x)
                n += shown.pixelColor(x, y) == highlight;
        return n;
    };
    ASSERT_EQ(highlighted(), 0);
    for (const char* keys : {"{Alt}", "{F10}"}) {
        type(keys);
        ASSERT_EQ(bar->activeAction(), child<QAction>("menEnd")) << keys;
        // Most of the item stands on the highlight colour.
        EXPECT_GT(highlighted(), end.width() * end.height() / 2) << keys;
        type("{Escape}");
        EXPECT_EQ(highlighted(), 0) << keys;
    }
}

} // namespace
