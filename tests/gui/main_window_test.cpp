// The main window on the offscreen platform: layout, the wiring of every handler, the draw
// through the real dialogs, a battle played to its end, End and the close box.
#include "app/images.h"
#include "app/look.h"
#include "battle/fmLog.h"
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"
#include "tests/gui/snapshot.h"
#include "tests/gui/waits.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>

namespace {

/// Values that leave the deck as built except for the exchanges given (k, j).
std::deque<double> shuffleSwapping(std::initializer_list<std::pair<int, int>> swaps) {
    // One value comes out for each k from 1 to 48, so the deque feeds one complete shuffle of the
    // 48 cards and nothing after it. Dice for a battle have to be queued separately, once the draw
    // is over.
    std::deque<double> r;
    for (int k = 1; k <= 48; ++k) {
        int j = k;
        // The loop has no early exit, so if two exchanges name the same k, the later one wins. A k
        // that is not named keeps j = k, an exchange of a card with itself.
        for (auto [from, to] : swaps)
            if (from == k)
                j = to;
        // The value is the middle of the j-th of 48 equal slices of 0 to 1, which keeps it clear
        // of rounding at the slice edges. For the exchange (3, 40) it is 39.5 / 48 = 0.823;
        // multiplied by 48 and cut to a whole number that is 39, and adding 1 gives back 40.
        r.push_back((j - 1 + 0.5) / 48);
    }
    return r;
}

// Fixture for the tests of the main window. GoogleTest builds a new one for each test, so no
// battle state carries over. The helpers read what the widgets show, not the battle's own fields,
// so a test that sets a field directly has to run a handler before the window can be expected to
// show it.
class MainWindowTest : public ProgramTest {
  protected:
    QAction* action(const char* name) { return child<QAction>(name); }
    QComboBox* list(const char* name) { return child<QComboBox>(name); }
    QString caption(const char* name) { return child<QLabel>(name)->text(); }
    QStringList items(const char* name) {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            out << list(name)->itemText(i);
        return out;
    }

    /// Clicks `button` where the pointer would hit at `at` (window coordinates): the event
    /// goes to the deepest widget there, as the windowing system would send it.
    void clickAt(QPoint at, Qt::MouseButton button) {
        // childAt gives null where no child widget covers the point; the click then goes to the
        // window itself.
        QWidget* target = window.childAt(at);
        if (!target)
            target = &window;
        // The point is given in window coordinates, but mouseClick expects those of its target,
        // hence the mapping.
        QTest::mouseClick(target, button, {}, target->mapFrom(&window, at));
    }
    // A null offset, (0, 0), stands for "the middle of the control", so the control's exact top
    // left corner cannot be asked for with this helper.
    QPoint centreOf(const char* name, QPoint offset = {}) {
        QWidget* w = child(name);
        return w->mapTo(&window, offset.isNull() ? w->rect().center() : offset);
    }

    /// Draws a battle through the real dialogs.
    std::vector<Seen> draw(std::deque<QString> answers) {
        // The answers have to be in place before the handler runs, because the prompts come up
        // inside menDraw_Click and the call returns only when the draw is over or given up.
        Dialogs dialogs(std::move(answers));
        window.menDraw_Click();
        // An answer left over means that fewer prompts came up than the test planned for.
        EXPECT_TRUE(dialogs.allAnswered());
        return dialogs.seen();
    }

    /// The user picks the first item of the attacker's list with the keyboard: Down opens the
    /// list on it, Return plays it.
    void pickFirstCard() {
        QComboBox* attacker = list("cmbAttacker");
        // After a draw the list has no current item (index -1), so Down lands on the first card.
        attacker->setFocus();
        QTest::keyClick(attacker, Qt::Key_Down);
        // Once the list is open, the key has to go to its popup view, not to the combo box.
        QTest::keyClick(attacker->view(), Qt::Key_Return);
    }
};

TEST_F(MainWindowTest, ControlsStandAtTheirPlacesWithTheirCaptionsAndFonts) {
    EXPECT_EQ(window.windowTitle(), "Verdalia");
    // The size below is that of the normal window state, so any maximised or full-screen state is
    // left first.
    window.showNormal();
    EXPECT_EQ(window.size(), QSize(730, 536));
    EXPECT_EQ(window.centralWidget()->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_TRUE(window.centralWidget()->autoFillBackground());

    // One expected control. The rectangle holds x, y, width and height in twips and is converted
    // with twipsRect only when compared. Positions count from the parent, as geometry() does:
    // optEnv at (240, 360) is measured inside Frame1, not from the window's corner.
    struct Row {
        const char* name;
        QRect twips;
        QString caption;
        double points; // 0: the window's caption font
    };
    const Row rows[] = {
        {"picHead", {4200, 120, 2295, 2655}, "", 0},
        {"Label3", {120, 120, 4095, 375}, "Commentary", 15.75},
        {"lblDraw", {240, 960, 3495, 615}, "Click on the head to draw the Attacker's Hand", 0},
        {"lblCard", {240, 1800, 3615, 495}, "", 0},
        {"Label1", {240, 3120, 1575, 495}, "Attacker", 15.75},
        {"Label2", {3960, 3120, 1575, 495}, "Defender", 15.75},
        {"cmbAttacker", {240, 3600, 1815, 315}, "", 0},
        {"cmbDefender", {3960, 3600, 1815, 315}, "", 0},
        {"Frame1", {240, 4080, 3495, 3255}, "Play Attacker Reserve cards as ...", 12},
        {"optEnv", {240, 360, 1575, 375}, "Envelopment", 9.75},
        {"optFL", {240, 840, 1335, 495}, "Flank Left", 9.75},
        {"optFR", {240, 1440, 1215, 375}, "Flank Right", 9.75},
        {"optFA", {240, 1920, 1575, 495}, "Frontal Assault", 9.75},
        {"optP", {240, 2400, 975, 495}, "Probe", 9.75},
        {"fraTarvello", {4080, 4080, 2775, 3255}, "Tarvello plays probe as...", 12},
        {"optTarvelloProbe", {120, 480, 1455, 375}, "Probe", 9.75},
        {"optTarvelloEnv", {120, 960, 1455, 375}, "Envelopment", 9.75},
        {"optTarvelloFL", {120, 1440, 1215, 375}, "Flank Left", 9.75},
        {"optTarvelloFR", {120, 1920, 1335, 495}, "Flank Right", 9.75},
        {"lblDefenderHand", {6840, 0, 1575, 5295}, "", 0},
    };
    for (const Row& row : rows) {
        QWidget* c = child(row.name);
        const QRect& t = row.twips;
        EXPECT_EQ(c->geometry(), twipsRect(t.x(), t.y(), t.width(), t.height())) << row.name;
        // The caption comes from whichever base class offers one: buttons, labels or group boxes.
        // A combo box matches none of them, so its text stays empty and agrees with the "" in its
        // row.
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            text = g->title();
        EXPECT_EQ(text, row.caption) << row.name;
        if (row.points > 0) {
            // font().family() is the family asked for, not the one the system found for it. That
            // is why the face really used is looked up through QFontInfo further down.
            EXPECT_EQ(c->font().family(), "Times New Roman") << row.name;
            EXPECT_DOUBLE_EQ(c->font().pointSizeF(), row.points) << row.name;
            EXPECT_EQ(c->font().weight(), QFont::Normal) << row.name;
            EXPECT_FALSE(c->font().italic()) << row.name;
        } else {
            EXPECT_EQ(c->font(), captionFont()) << row.name;
        }
    }
    // The serif face with the metrics the captions were laid out for.
    EXPECT_EQ(QFontInfo(child("Label3")->font()).family(), "Liberation Serif");
    for (const char* name : {"Label1", "Label2", "Label3"})
        EXPECT_TRUE(child<QLabel>(name)->alignment() & Qt::AlignHCenter) << name;
    // Radio buttons exclude each other among the children of one parent. The parents checked here
    // are what make the two frames independent groups; with a common parent, a choice in one frame
    // would clear the choice in the other.
    for (const char* name : {"optEnv", "optFL", "optFR", "optFA", "optP"})
        EXPECT_EQ(child(name)->parent(), child("Frame1")) << name;
    for (const char* name :
         {"optTarvelloProbe", "optTarvelloEnv", "optTarvelloFL", "optTarvelloFR"})
        EXPECT_EQ(child(name)->parent(), child("fraTarvello")) << name;
    EXPECT_FALSE(list("cmbAttacker")->isEditable());
    EXPECT_FALSE(list("cmbDefender")->isEditable());
    EXPECT_EQ(child<QLabel>("picHead")->pixmap().size(), QSize(148, 179));
    // The window icon: 16 and 32 pixels, and 64 for a 32 on a high-dpi screen.
    const QList<QSize> sizes = tarvelloIcon().availableSizes();
    for (int n : {16, 32, 64})
        EXPECT_TRUE(sizes.contains(QSize(n, n))) << n;
    // Asked for at a pixel ratio of 1.0, the icon has to give exactly 16 by 16 pixels, whatever
    // larger sizes it also holds.
    EXPECT_EQ(tarvelloIcon().pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    // The raw renderings read back with their colours: the portrait stands on the window's blue.
    const QImage portrait = renderedImage(QStringLiteral(":/images/portrait.argb"));
    // An assertion that stops the test, since reading a pixel means nothing if the image failed to
    // load.
    ASSERT_EQ(portrait.size(), QSize(148, 179));
    EXPECT_EQ(portrait.pixelColor(0, 0), tarvelloBlue());
    EXPECT_TRUE(renderedImage(QStringLiteral(":/images/no-such.argb")).isNull());

    // The bar: "End" is a command of its own, "Play" a menu of its items, each with its key
    // or none.
    const QList<QAction*> bar = window.menuBar()->actions();
    // Stops the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0], action("menEnd"));
    EXPECT_EQ(bar[0]->text(), "End");
    EXPECT_EQ(bar[0]->menu(), nullptr);
    EXPECT_EQ(bar[0]->shortcut().toString(), "Ctrl+Q");
    EXPECT_EQ(bar[1]->text(), "Play");
    // Two parallel lists: the same position in each belongs to the same item. An item with no
    // shortcut adds an empty string, so "Help", fifth in the first list, lines up with "F1", fifth
    // in the second.
    QStringList play, keys;
    for (QAction* a : bar[1]->menu()->actions()) {
        play << a->text();
        keys << a->shortcut().toString();
    }
    EXPECT_EQ(play, QStringList({"Draw", "Clear", "View Defender", "Hide Defender", "Help",
                                 "Battle Log", "Show Odds", "Same Hands Again"}));
    EXPECT_EQ(keys, QStringList({"Ctrl+N", "", "", "", "F1", "Ctrl+L", "Ctrl+O", "Ctrl+R"}));

    // Named for assistive technology where the control's own text says nothing; the
    // captions speak for themselves.
    EXPECT_FALSE(child("picHead")->accessibleName().isEmpty());
    EXPECT_FALSE(child("cmbAttacker")->accessibleName().isEmpty());
    EXPECT_FALSE(child("cmbDefender")->accessibleName().isEmpty());
    for (const char* name : {"lblCard", "lblDraw", "lblDefenderHand"})
        EXPECT_TRUE(child(name)->accessibleName().isEmpty()) << name;
}

TEST_F(MainWindowTest, LoadShowsTheStateBeforeTheFirstDraw) {
    EXPECT_EQ(caption("lblDraw"), "Click on the head to draw the Attacker's Hand");
    EXPECT_TRUE(child<QRadioButton>("optEnv")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("optTarvelloProbe")->isChecked());
    EXPECT_FALSE(child("lblDefenderHand")->isVisible());
    EXPECT_FALSE(child("fraTarvello")->isEnabled());
    EXPECT_TRUE(child("Frame1")->isEnabled());
    EXPECT_EQ(list("cmbAttacker")->count(), 0);
    EXPECT_EQ(list("cmbDefender")->count(), 0);
    EXPECT_EQ(caption("lblCard"), "");
    // Loading the window seeds the generator exactly once.
    EXPECT_EQ(random.reseeds, 1);
    // Deck positions count from 1 to 48. The unshuffled order matters to the other tests, which
    // rely on Frontal Assault cards lying at the front when shuffleSwapping is given no exchanges.
    EXPECT_EQ(battle.deck(1), card::FrontalAssault);
    EXPECT_EQ(battle.deck(48), card::Reserve);
}

// Where a click lands and with which button, and whether it starts a draw.
struct Click {
    const char* where; // a control, or "" for the window's free surface
    QPoint offset;     // inside that control, or on the surface
    Qt::MouseButton button;
    bool draws;
};

// GoogleTest finds this function by its argument type and uses it to describe a failing parameter.
// It has to stay in the same namespace as Click to be found.
void PrintTo(const Click& c, std::ostream* os) {
    const char* button = c.button == Qt::LeftButton    ? "left"
                         : c.button == Qt::RightButton ? "right"
                                                       : "middle";
    *os << button << " click on " << (*c.where ? c.where : "the free surface");
}

// Joins the window fixture with the parameter, so that each row below runs against a window of its
// own.
class ClickTest : public MainWindowTest, public ::testing::WithParamInterface<Click> {};

TEST_P(ClickTest, OnlyARightReleaseOnTheFreeSurfaceOrALeftClickOnThePortraitDraws) {
    const Click c = GetParam();
    window.menDef_Click(); // the defender's hand label stands in the way too
    // Both branches give window coordinates, as clickAt needs. For a control the offset counts
    // from its corner, with {} meaning its middle; for the free surface it counts from the central
    // widget's corner.
    const QPoint at =
        *c.where ? centreOf(c.where, c.offset) : window.centralWidget()->mapTo(&window, c.offset);
    // A single cancel is enough for the rows that draw, because it ends the draw at the first
    // prompt. In the other rows it stays unused, so this test looks at the number of dialogs seen
    // and not at whether all answers were taken.
    Dialogs dialogs({"<cancel>"});
    clickAt(at, c.button);
    EXPECT_EQ(dialogs.seen().size(), c.draws ? 1u : 0u) << (*c.where ? c.where : "surface");
    if (c.draws) {
        EXPECT_EQ(dialogs.seen()[0], prompt("How Many Attacker cards", "Attacker"));
    }
}

// Just two rows draw: the right button on the free surface and the left button on the portrait.
// The others pair each of these places with the wrong buttons, or put the right button on a
// control, where the click must not pass through to the surface beneath.
INSTANTIATE_TEST_SUITE_P(Wiring, ClickTest,
                         ::testing::Values(Click{"", {650, 450}, Qt::RightButton, true},
                                           Click{"", {650, 450}, Qt::LeftButton, false},
                                           Click{"", {650, 450}, Qt::MiddleButton, false},
                                           Click{"lblCard", {}, Qt::RightButton, false},
                                           Click{"Label3", {}, Qt::RightButton, false},
                                           Click{"lblDefenderHand", {}, Qt::RightButton, false},
                                           Click{"Frame1", {200, 190}, Qt::RightButton, false},
                                           Click{"fraTarvello", {160, 190}, Qt::RightButton, false},
                                           Click{"optFA", {}, Qt::RightButton, false},
                                           Click{"cmbAttacker", {}, Qt::RightButton, false},
                                           Click{"cmbDefender", {}, Qt::RightButton, false},
                                           Click{"picHead", {}, Qt::RightButton, false},
                                           Click{"picHead", {}, Qt::MiddleButton, false},
                                           Click{"picHead", {}, Qt::LeftButton, true}));

TEST_F(MainWindowTest, MenusRunTheirHandlers) {
    {
        Dialogs dialogs({"<cancel>"});
        action("menDraw")->trigger();
        EXPECT_EQ(dialogs.seen().size(), 1u);
    }
    action("menDef")->trigger();
    EXPECT_TRUE(child("lblDefenderHand")->isVisible());
    action("menHide")->trigger();
    EXPECT_FALSE(child("lblDefenderHand")->isVisible());

    // These two fields are set behind the window's back to look like a battle under way, so that
    // Clear has something to undo: the round has to go from 1 back to 0.
    battle.lblCard.caption = "Round  1 Card Probe matched play again";
    cards.roundNumber = 1;
    action("menClear")->trigger();
    EXPECT_EQ(caption("lblCard"), "");
    EXPECT_EQ(cards.roundNumber, 0);

    action("menHelp")->trigger();
    // A QPointer turns null if the window is destroyed. The second Help has to bring back this
    // same object, so hiding the window must neither delete it nor lead to a new one.
    QPointer<fmHelp> help = window.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->hide();
    action("menHelp")->trigger();
    EXPECT_EQ(window.helpWindow(), help.data());
    EXPECT_TRUE(help->isVisible());
}

TEST_F(MainWindowTest, TheKeyboardReachesBothMenus) {
    // Alt (or F10) enters the bar on "End"; Return runs it.
    for (Qt::Key key : {Qt::Key_Alt, Qt::Key_F10}) {
        // Repeated for each key, because the quit question of the first pass took the activation
        // away from the window, and the menu key only works in an active one.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Answering No keeps the window open, which the second pass and the rest of the test need.
        Dialogs quit({"<no>"});
        QTest::keyClick(&window, key);
        ASSERT_EQ(window.menuBar()->activeAction(), action("menEnd"));
        // While the bar is being worked from the keyboard it holds the focus, so the key goes to
        // the focus widget and not to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Waits for the question instead of expecting it at once, since the command need not have
        // run by the time keyClick returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !quit.seen().empty(); }, patience));
        EXPECT_EQ(quit.seen()[0], question("Quit Tarvello?", "Tarvello"));
    }
    // Right to "Play", Down opens it, Down and Return pick "Draw".
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Dialogs dialogs({"<cancel>"});
    QTest::keyClick(&window, Qt::Key_Alt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QMenu* play = child<QMenu>("menPlay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return play->isVisible(); }, patience));
    QTest::keyClick(play, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty(); }, patience));
    EXPECT_EQ(dialogs.seen()[0], prompt("How Many Attacker cards", "Attacker"));
}

TEST_F(MainWindowTest, DrawAsksThroughTheRealDialogsAndShowsTheHands) {
    // With no exchanges the deck keeps its order, so the hands dealt are known in advance.
    random.values = shuffleSwapping({});
    window.menDef_Click();
    // Refused entries make the same prompt come again: 0 and 21 are refused as a number of cards
    // before 5 is taken, and -1 and 7 as a rating before 2 is taken. That makes 3 + 1 + 1 + 3
    // prompts and 2 questions, ten in all, one for each answer.
    const auto seen = draw({"0", "21", "5", "3", "7", "-1", "7", "2", "<no>", "<no>"});
    const std::vector<Seen> expected = {
        prompt("How Many Attacker cards", "Attacker"),
        prompt("How Many Attacker cards", "Attacker"),
        prompt("How Many Attacker cards", "Attacker"),
        prompt("Attacker Tactical Rating", "Attacker"),
        prompt("How Many Defender Cards", "Defender"),
        prompt("Defender Tactical Rating", "Defender"),
        prompt("Defender Tactical Rating", "Defender"),
        prompt("Defender Tactical Rating", "Defender"),
        question("Is Tarvello with the Attacker", "Attacker"),
        question("Is Tarvello with the Defender", "Defender"),
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(caption("lblDraw"), "Attacker Hand  5 Defender Hand 7\n"
                                  "Attacker Tactical  3 Defender Tactical  2\n"
                                  "Play Attacker Card");
    // The three lines fit the label, none wrapped or cut off.
    QLabel* summary = child<QLabel>("lblDraw");
    const QFontMetrics metrics(summary->font());
    EXPECT_LE(3 * metrics.lineSpacing(), summary->height());
    for (const QString& line : summary->text().split('\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), summary->width()) << line.toStdString();
    // 5 and 7 cards come off the front of the unshuffled deck, and these first twelve are all
    // Frontal Assaults.
    EXPECT_EQ(items("cmbAttacker"), QStringList(5, "Frontal Assault"));
    EXPECT_EQ(list("cmbAttacker")->currentIndex(), -1);
    EXPECT_EQ(list("cmbAttacker")->currentText(), "");
    // The label's text begins with a line break, followed by one card to a line.
    EXPECT_EQ(caption("lblDefenderHand"), "\n" + QStringList(7, "Frontal Assault").join('\n'));
    EXPECT_FALSE(child("fraTarvello")->isEnabled());
}

TEST_F(MainWindowTest, YesToTheFirstQuestionEnablesTheGeneralsFrame) {
    random.values = shuffleSwapping({});
    const auto seen = draw({"1", "1", "1", "1", "<yes>"});
    // Yes to the first question leaves the second unasked: Tarvello cannot be with both sides, so
    // the attacker's question is the last one seen.
    EXPECT_EQ(seen.back(), question("Is Tarvello with the Attacker", "Attacker"));
    EXPECT_EQ(battle.generalSide, GeneralSide::attacker);
    EXPECT_TRUE(child("fraTarvello")->isEnabled());
}

TEST_F(MainWindowTest, CancelEndsTheDrawWithTheWindowReset) {
    battle.lblCard.caption = "Round 1 Attacker plays Probe";
    battle.cmbAttacker.clear();
    battle.cmbAttacker.addItem(card::Probe);
    battle.cmbDefender.clear();
    battle.cmbDefender.addItem(card::Reserve);
    // Here the handler serves to carry the fields set above into the widgets; the next line makes
    // sure that it did, as the test would otherwise prove nothing.
    window.menHide_Click();
    ASSERT_EQ(items("cmbAttacker"), QStringList{"Probe"});

    // The reset stands on the window already while the prompts are up.
    Dialogs dialogs({"4", "2", "<cancel>"});
    QStringList behindPrompts;
    // The callback runs as each dialog is shown, and so records what the window looks like behind
    // it. A label and two lists that are all empty give "||", once for each of the three prompts.
    dialogs.onShown([&](int) {
        behindPrompts << caption("lblCard") + "|" + items("cmbAttacker").join(',') + "|" +
                             items("cmbDefender").join(',');
    });
    window.menDraw_Click();
    EXPECT_EQ(behindPrompts, QStringList(3, "||"));
    ASSERT_EQ(dialogs.seen().size(), 3u);
    // Entries accepted before the cancel stay in the battle's fields; the defender's count, whose
    // prompt was cancelled, is 0.
    EXPECT_EQ(battle.attackerCount, 4);
    EXPECT_EQ(battle.attackerTactical, 2);
    EXPECT_EQ(battle.defenderCount, 0);
    EXPECT_EQ(caption("lblDraw"), "Click on the head to draw the Attacker's Hand");
    // No random number is used up by a draw given up at a prompt, so the shuffle must come after
    // the prompts.
    EXPECT_EQ(random.drawn, 0);
}

TEST_F(MainWindowTest, EveryPromptStartsFromItsDefaultAndEveryWayOfCancellingEndsTheDraw) {
    for (const char* cancel : {"<cancel>", "<escape>", "<close-box>"}) {
        // An entry typed at the first prompt, then the second one cancelled; twice, so that the
        // second draw's prompts come after a cancelled one.
        for (int round = 0; round < 2; ++round) {
            Dialogs dialogs({"7", cancel});
            QStringList selected;
            dialogs.onShown([&](int) {
                // The entry field is looked up in whichever dialog is modal at that moment, as the
                // callback is not handed the dialog.
                auto* edit = QApplication::activeModalWidget()->findChild<QLineEdit*>();
                selected << edit->selectedText() + "|" + edit->text();
            });
            window.menDraw_Click();
            EXPECT_EQ(dialogs.seen(),
                      (std::vector<Seen>{prompt("How Many Attacker cards", "Attacker"),
                                         prompt("Attacker Tactical Rating", "Attacker")}))
                << cancel;
            // The default 1 is in the field and fully selected, so typing replaces it. In the
            // second round this also shows that the 7 typed earlier was not kept as the new
            // default.
            EXPECT_EQ(selected, QStringList({"1|1", "1|1"})) << cancel;
            EXPECT_EQ(battle.attackerCount, 7) << cancel;
            EXPECT_EQ(battle.attackerTactical, 0) << cancel;
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << cancel;
        }
    }
}

TEST_F(MainWindowTest, AnEntryIsReadWholeHoweverLong) {
    // A number, then more blanks than a field keeps by default, then a letter: no number.
    Dialogs dialogs({"<paste>5" + QString(40000, ' ') + "x"});
    window.menDraw_Click();
    // A line edit holds 32767 characters by default. Cut there, the entry would be a 5 followed by
    // blanks, its letter lost, and could pass for the number 5. Read whole it is no number, and
    // the draw ends after this one prompt with the count at 0.
    EXPECT_EQ(dialogs.seen(), std::vector<Seen>{prompt("How Many Attacker cards", "Attacker")});
    EXPECT_EQ(battle.attackerCount, 0);
}

TEST_F(MainWindowTest, ABattlePlayedThroughTheWindowEndsInThePursuit) {
    // The attacker holds two Frontal Assaults, the defender an Envelopment and a Frontal
    // Assault; neither side keeps the initiative.
    random.values = shuffleSwapping({{3, 40}});
    draw({"2", "1", "2", "1", "<no>", "<no>"});
    ASSERT_EQ(items("cmbAttacker"), QStringList(2, "Frontal Assault"));

    // The dice are queued only now, after the draw has used up the shuffle values.
    random.values = {face(6), face(6)};
    pickFirstCard();
    EXPECT_EQ(caption("lblCard"), "Round   1 Card Frontal Assault matched play again");
    // The card played has left the attacker's list, and the selection is cleared again so that the
    // next pick starts from the top. On the defender's side it is the Envelopment that has gone.
    EXPECT_EQ(items("cmbAttacker"), QStringList{"Frontal Assault"});
    EXPECT_EQ(list("cmbAttacker")->currentIndex(), -1);
    EXPECT_EQ(items("cmbDefender"), QStringList{"Frontal Assault"});
    EXPECT_EQ(pursuit.window(), nullptr);

    random.values = {face(6)};
    pickFirstCard();
    EXPECT_EQ(caption("lblCard"), "No more cards to play, Attacker loses");
    EXPECT_FALSE(list("cmbAttacker")->isEnabled());
    EXPECT_EQ(cards.decidingCard, card::FrontalAssault);
    EXPECT_EQ(cards.roundNumber, 2);
    ASSERT_NE(pursuit.window(), nullptr);
    EXPECT_TRUE(pursuit.window()->isVisible());
    // A value left over would mean that a roll the test counted on was never made.
    EXPECT_TRUE(random.values.empty());
}

TEST_F(MainWindowTest, SameHandsAgainDealsTheBattleJustFoughtWithNoPrompt) {
    QAction* again = action("menAgain");
    // Before the first completed draw there is nothing to deal again.
    EXPECT_FALSE(again->isEnabled());
    // A draw that was cancelled does not count as completed and leaves the command disabled.
    draw({"<cancel>"});
    EXPECT_FALSE(again->isEnabled());

    random.values = shuffleSwapping({{3, 40}});
    draw({"2", "1", "2", "1", "<no>", "<no>"});
    EXPECT_TRUE(again->isEnabled());
    // What the window shows of the battle, and the hands as far as they were dealt.
    const auto shown = [this] {
        // The comparison starts at "picHead", so whatever the snapshot holds before it is left
        // out. The name has to occur in the snapshot: substr throws if find does not succeed.
        const std::string all = snapshot(battle, window);
        return all.substr(all.find("picHead")) + cards.attackerHand(1) + cards.attackerHand(2) +
               cards.defenderHand(1) + cards.defenderHand(2);
    };
    const std::string dealt = shown();
    // The battle fought to its end, the pursuit window up, then a draw given up.
    random.values = {face(6), face(6), face(6)};
    pickFirstCard();
    pickFirstCard();
    ASSERT_FALSE(list("cmbAttacker")->isEnabled());
    ASSERT_NE(pursuit.window(), nullptr);
    // The 5 overwrites the attacker's count before the cancel, so the 2 expected after dealing
    // again has to come from the remembered battle and not from what was last entered.
    draw({"5", "<cancel>"});
    // Makes sure that the state really has changed; otherwise the equality checked after the
    // command would hold even if the command did nothing.
    ASSERT_NE(shown(), dealt);

    {
        // No answers are queued, as dealing again must not bring up any dialog.
        Dialogs none({});
        again->trigger();
        EXPECT_TRUE(none.seen().empty());
    }
    EXPECT_EQ(shown(), dealt);
    EXPECT_EQ(battle.attackerCount, 2);
    EXPECT_EQ(cards.roundNumber, 0);
    EXPECT_EQ(caption("lblDraw"), "Attacker Hand  2 Defender Hand 2\n"
                                  "Attacker Tactical  1 Defender Tactical  1\n"
                                  "Play Attacker Card");
    // The focus is on the attacker's list, so play can go on from the keyboard straight away.
    EXPECT_EQ(window.focusWidget(), list("cmbAttacker"));
    window.menLog_Click();
    EXPECT_TRUE(window.logWindow()->text().contains(
        "The hands are those of the battle before, dealt again; the dice are fresh."));
    // The battle is played afresh, on the dice rolled now.
    random.values = {face(6), face(6)};
    pickFirstCard();
    EXPECT_EQ(cards.roundNumber, 1);
    EXPECT_TRUE(random.values.empty());
}

TEST_F(MainWindowTest, ListsRunOnlyOnTheUsersPick) {
    random.values = shuffleSwapping({});
    draw({"3", "1", "1", "1", "<no>", "<no>"});
    // A change made by code plays nothing.
    list("cmbAttacker")->setCurrentIndex(1);
    // Setting the index from code does not send the activated signal, which Qt keeps for a choice
    // by the user. The refreshes of the window can therefore change the lists without playing a
    // card.
    EXPECT_EQ(cards.roundNumber, 0);
    // Choosing in the defender's list does nothing.
    battle.cmbDefender.clear();
    battle.cmbDefender.addItem(card::Probe);
    window.menHide_Click();
    // Sends the signal of a user's choice directly, without opening the list.
    emit list("cmbDefender")->activated(0);
    EXPECT_EQ(cards.roundNumber, 0);
    EXPECT_EQ(items("cmbAttacker").size(), 3);
}

TEST_F(MainWindowTest, OptionsGoBothWays) {
    // First direction: a click on the widget has to reach the battle's field.
    QTest::mouseClick(child<QRadioButton>("optFA"), Qt::LeftButton);
    EXPECT_EQ(battle.frame1, ReserveOption::optFA);
    EXPECT_TRUE(child<QRadioButton>("optFA")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("optEnv")->isChecked());

    // Second direction: the fields change and the handler brings the widgets into line. The
    // earlier choice of optFA has to survive this refresh, as the last line checks.
    battle.tarvelloOption = ProbeOption::optTarvelloFR;
    battle.fraTarvelloEnabled = true;
    window.menHide_Click();
    EXPECT_TRUE(child<QRadioButton>("optTarvelloFR")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("optTarvelloProbe")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("optFA")->isChecked());
}

TEST_F(MainWindowTest, EndWithNoLeavesTheBattleAsItWas) {
    random.values = shuffleSwapping({{3, 40}});
    // Yes puts Tarvello with the attacker, and one round is then played, so the snapshot is of a
    // battle in mid-course and not of a fresh window.
    draw({"2", "1", "2", "1", "<yes>"});
    random.values = {face(6), face(6)};
    pickFirstCard();
    const std::string before = snapshot(battle, window);

    Dialogs dialogs({"<no>"});
    action("menEnd")->trigger();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0], question("Quit Tarvello?", "Tarvello"));
    EXPECT_EQ(snapshot(battle, window), before);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, EveryQuestionStartsOnYesAndEveryWayOfAnsweringWorksEachTime) {
    // The one question box, asked again and again: each time after one answered No from the
    // keyboard, which moved the focus to No.
    const std::pair<const char*, bool> ways[] = {
        {"<yes>", true},        {"<no>", false},           {"<key>Return", true},
        {"<key>Space", true},   {"<key>Tab Space", false}, {"<key>Right Return", false},
        {"<key>Escape", false}, {"<close-box>", false},    {"<key>Tab Tab Return", true}};
    for (const auto& [way, yes] : ways) {
        // The first answer is the same in each pass: Tab moves from Yes to No and Space presses
        // it. If the box kept that focus, a plain Return in the second question would answer No
        // where Yes is expected. With two buttons, Tab Tab comes round to Yes again.
        Dialogs dialogs({"<key>Tab Space", way});
        EXPECT_FALSE(questions.yesNo("Is Tarvello with the Attacker", "Attacker"));
        EXPECT_EQ(questions.yesNo("Is Tarvello with the Defender", "Defender"), yes) << way;
        EXPECT_EQ(dialogs.seen(),
                  (std::vector<Seen>{question("Is Tarvello with the Attacker", "Attacker"),
                                     question("Is Tarvello with the Defender", "Defender")}))
            << way;
        EXPECT_TRUE(dialogs.allAnswered());
    }
    // End asks through the same box, with its own words.
    Dialogs dialogs({"<key>Tab Space", "<key>Escape"});
    // Triggered twice, so that the second question again follows one answered from the No button.
    // Escape counts as No, and the window stays open.
    action("menEnd")->trigger();
    action("menEnd")->trigger();
    EXPECT_EQ(dialogs.seen(), std::vector<Seen>(2, question("Quit Tarvello?", "Tarvello")));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, EndWithYesEndsTheProgramWithEveryWindow) {
    window.menHelp_Click();
    pursuit.showPursuit();
    // Held through a QPointer because closing may delete the window; the checks at the end accept
    // either a deleted or a hidden one.
    QPointer<fmPursuit> pursuitWindow = pursuit.window();
    Dialogs dialogs({"<yes>"});
    // Queued with a zero timer so that the command runs inside the event loop started below. A
    // request to quit made before exec has no effect.
    QTimer::singleShot(0, action("menEnd"), &QAction::trigger);
    QTimer::singleShot(patience, [] { QCoreApplication::exit(99); }); // a safety net only
    // 0 is the program's own way out; 99 would show that the safety net had to stop the loop.
    EXPECT_EQ(QApplication::exec(), 0);
    // Deletions put off with deleteLater may still be pending once the loop has ended, so they are
    // carried out here before the pointer is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.helpWindow()->isVisible());
    EXPECT_TRUE(pursuitWindow.isNull() || !pursuitWindow->isVisible());
}

TEST_F(MainWindowTest, TheCloseBoxAsksNothingAndTakesTheOtherWindowsAlong) {
    window.menHelp_Click();
    pursuit.showPursuit();
    QPointer<fmPursuit> pursuitWindow = pursuit.window();
    Dialogs dialogs({});
    // close returns true only if the window accepted being closed.
    EXPECT_TRUE(window.close());
    QCoreApplication::processEvents();
    // processEvents does not carry out deferred deletions, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_FALSE(window.helpWindow()->isVisible());
    EXPECT_TRUE(pursuitWindow.isNull() || !pursuitWindow->isVisible());
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication is constructed, which is when the platform is chosen. A
    // platform already set in the environment is kept, so the tests can also be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tests close windows themselves; the program's own quitting is tested on purpose.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    // The application object lives on this stack frame until the tests are done; no widget may
    // exist without it.
    return RUN_ALL_TESTS();
}
