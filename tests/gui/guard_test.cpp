// While one of the program's modal prompts or questions is open, no handler of the three
// windows runs, whatever reaches it: a menu item triggered, an accessibility action, a click on
// the portrait, a right release over the window, a pick in the attacker's list. And a failure
// inside a handler is reported on standard error and ends that handler only.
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
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

QAccessibleActionInterface* actions(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->actionInterface() : nullptr;
}

// The accessibility action of the item showing `text` in a menu or the menu bar.
void pressMenuItem(QWidget* menu, const char* text) {
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; i < m->childCount(); ++i)
        if (m->child(i)->text(QAccessible::Name) == QLatin1String(text)) {
            m->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    ADD_FAILURE() << "no menu item " << text;
}

// The fixture's parts are open to the tables of routes and questions below.
class GuardTest : public ::testing::Test, public Program {
  public:
    void SetUp() override {
        window.Form_Load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.menHelp_Click();
        window.menLog_Click();
        pursuit.showPursuit();
    }
    void TearDown() override { closeAll(); }

    template <typename W = QWidget> W* inPursuit(const char* name) {
        return pursuit.window()->findChild<W*>(QString::fromLatin1(name));
    }
    QComboBox* attackerList() { return child<QComboBox>("cmbAttacker"); }

    /// Two Frontal Assaults a side, nothing played yet.
    void drawBattle() {
        random.add(keepOrder());
        Dialogs dialogs({"2", "1", "2", "1", "<no>", "<no>"});
        window.menDraw_Click();
        ASSERT_EQ(attackerList()->count(), 2);
    }

    /// The user opens the attacker's list and plays the card it highlights.
    void pickFromOpenedList() {
        attackerList()->showPopup();
        QTest::keyClick(attackerList()->view(), Qt::Key_Return);
    }

    /// What every window shows and what the battle holds.
    std::string everything() {
        std::string s = snapshot(battle, window);
        s += "|help " + std::to_string(window.helpWindow()->isVisible()) +
             std::to_string(window.helpWindow()->keysShown());
        s += "|log " + std::to_string(window.logWindow()->isVisible()) +
             window.logWindow()->text().toStdString();
        s += "|clipboard " + QApplication::clipboard()->text().toStdString();
        if (fmPursuit* p = pursuit.window())
            s += "|pursuit " + std::to_string(p->isVisible()) +
                 inPursuit<QLabel>("lblWin")->text().toStdString() +
                 inPursuit<QLabel>("lblLose")->text().toStdString() + " sizes " +
                 std::to_string(inPursuit<QRadioButton>("opt1CU")->isChecked()) +
                 std::to_string(inPursuit<QRadioButton>("opt5CU")->isChecked());
        s += "|drawn " + std::to_string(random.drawn);
        return s;
    }
};

// A way a handler can be reached, tried while a question is open.
struct Route {
    const char* name;
    void (*run)(GuardTest&);
    bool helpShown = false; // the help window is open before the question
    bool logShown = false;  // so is the log
};

// A question that stands open while a route is tried, and what answering it must still do.
struct Question {
    const char* name;
    std::deque<QString> answers;
    int routeAt; // the dialog under which the route is tried
    void (*open)(GuardTest&);
    void (*answered)(GuardTest&, const std::vector<Seen>&);
};

struct Case {
    Question question;
    Route route;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.route.name << " under " << c.question.name;
}

class RouteTest : public GuardTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RouteTest, NoHandlerRunsWhileAQuestionIsOpen) {
    const Case c = GetParam();
    drawBattle();
    if (!c.route.helpShown)
        window.helpWindow()->hide();
    if (!c.route.logShown)
        window.logWindow()->hide();
    QApplication::clipboard()->setText(QStringLiteral("not the log"));
    // Pursue has values to roll with, so that a press that ran would show itself.
    random.add({face(6), face(6)});

    Dialogs dialogs(c.question.answers);
    std::string before, after;
    std::size_t seenBefore = 0, seenAfter = 0;
    dialogs.onShown([&](int n) {
        if (n != c.question.routeAt)
            return;
        before = everything();
        seenBefore = dialogs.seen().size();
        c.route.run(*this);
        EXPECT_TRUE(pressesDone());
        after = everything();
        seenAfter = dialogs.seen().size();
    });
    c.question.open(*this);
    ASSERT_FALSE(before.empty()) << "the route was never tried";
    EXPECT_EQ(after, before);
    EXPECT_EQ(seenAfter, seenBefore) << "a dialog came up inside the question";
    EXPECT_TRUE(dialogs.allAnswered());
    c.question.answered(*this, dialogs.seen());
}

const Question questionsAsked[] = {
    {"the draw's first prompt",
     {"<cancel>"},
     0,
     [](GuardTest& t) { t.window.menDraw_Click(); },
     [](GuardTest& t, const std::vector<Seen>& seen) {
         EXPECT_EQ(seen, std::vector<Seen>{prompt("How Many Attacker cards", "Attacker")});
         EXPECT_EQ(t.attackerList()->count(), 0);
     }},
    {"the draw's question",
     {"3", "2", "1", "0", "<no>", "<no>"},
     4,
     [](GuardTest& t) {
         t.random.values.clear();
         t.random.add(keepOrder());
         t.window.menDraw_Click();
     },
     [](GuardTest& t, const std::vector<Seen>& seen) {
         ASSERT_EQ(seen.size(), 6u);
         EXPECT_EQ(seen[4], question("Is Tarvello with the Attacker", "Attacker"));
         EXPECT_EQ(seen[5], question("Is Tarvello with the Defender", "Defender"));
         EXPECT_EQ(t.attackerList()->count(), 3);
     }},
    {"Quit Tarvello?",
     {"<no>"},
     0,
     [](GuardTest& t) { t.window.menEnd_Click(); },
     [](GuardTest& t, const std::vector<Seen>& seen) {
         EXPECT_EQ(seen, std::vector<Seen>{question("Quit Tarvello?", "Tarvello")});
         EXPECT_TRUE(t.window.isVisible());
         EXPECT_EQ(t.attackerList()->count(), 2);
     }},
    {"Are you Sure?",
     {"<no>"},
     0,
     [](GuardTest& t) { t.pursuit.window()->cmdClose_Click(); },
     [](GuardTest& t, const std::vector<Seen>& seen) {
         EXPECT_EQ(seen, std::vector<Seen>{question("Are you Sure?", "Close")});
         ASSERT_NE(t.pursuit.window(), nullptr);
         EXPECT_TRUE(t.pursuit.window()->isVisible());
     }},
};

const Route routes[] = {
    {"Draw triggered", [](GuardTest& t) { t.child<QAction>("menDraw")->trigger(); }},
    {"Clear triggered", [](GuardTest& t) { t.child<QAction>("menClear")->trigger(); }},
    {"View Defender triggered", [](GuardTest& t) { t.child<QAction>("menDef")->trigger(); }},
    {"Help triggered", [](GuardTest& t) { t.child<QAction>("menHelp")->trigger(); }},
    {"Battle Log triggered", [](GuardTest& t) { t.child<QAction>("menLog")->trigger(); }},
    {"Battle Log's press action",
     [](GuardTest& t) { pressMenuItem(t.child<QMenu>("menPlay"), "Battle Log"); }},
    {"End triggered", [](GuardTest& t) { t.child<QAction>("menEnd")->trigger(); }},
    {"Same Hands Again triggered", [](GuardTest& t) { t.child<QAction>("menAgain")->trigger(); }},
    {"Same Hands Again's press action",
     [](GuardTest& t) { pressMenuItem(t.child<QMenu>("menPlay"), "Same Hands Again"); }},
    {"Show Odds triggered", [](GuardTest& t) { t.child<QAction>("menOdds")->trigger(); }},
    {"Show Odds's press action",
     [](GuardTest& t) { pressMenuItem(t.child<QMenu>("menPlay"), "Show Odds"); }},
    {"Draw's press action", [](GuardTest& t) { pressMenuItem(t.child<QMenu>("menPlay"), "Draw"); }},
    {"Clear's press action",
     [](GuardTest& t) { pressMenuItem(t.child<QMenu>("menPlay"), "Clear"); }},
    {"End's press action on the bar",
     [](GuardTest& t) { pressMenuItem(t.window.menuBar(), "End"); }},
    {"an option's press action",
     [](GuardTest& t) {
         actions(t.child("optFA"))->doAction(QAccessibleActionInterface::pressAction());
     }},
    {"an option's toggle action",
     [](GuardTest& t) {
         actions(t.child("optFA"))->doAction(QAccessibleActionInterface::toggleAction());
     }},
    {"the attacker's list opened by its action, then Down and Return",
     [](GuardTest& t) {
         QComboBox* list = t.attackerList();
         actions(list)->doAction(QAccessibleActionInterface::showMenuAction());
         QTest::keyClick(list->view(), Qt::Key_Down);
         QTest::keyClick(list->view(), Qt::Key_Return);
     }},
    {"a left click on the portrait",
     [](GuardTest& t) { QTest::mouseClick(t.child("picHead"), Qt::LeftButton); }},
    {"a right release over the free surface",
     [](GuardTest& t) {
         QWidget* surface = t.child("surface");
         QTest::mouseRelease(surface, Qt::RightButton, {},
                             QPoint(surface->width() - 3, surface->height() - 3));
     }},
    {"Pursue's press action",
     [](GuardTest& t) {
         actions(t.inPursuit<QPushButton>("cmdPursue"))
             ->doAction(QAccessibleActionInterface::pressAction());
     }},
    {"the pursuit's 5+ CUs by its toggle action",
     [](GuardTest& t) {
         actions(t.inPursuit<QRadioButton>("opt5CU"))
             ->doAction(QAccessibleActionInterface::toggleAction());
     }},
    {"the pursuit's 5+ CUs by its press action",
     [](GuardTest& t) {
         actions(t.inPursuit<QRadioButton>("opt5CU"))
             ->doAction(QAccessibleActionInterface::pressAction());
     }},
    {"the pursuit's Close by its press action",
     [](GuardTest& t) {
         actions(t.inPursuit<QPushButton>("cmdClose"))
             ->doAction(QAccessibleActionInterface::pressAction());
     }},
    {"the help window's Close by its press action",
     [](GuardTest& t) {
         actions(t.window.helpWindow()->findChild<QPushButton*>("cmdClose"))
             ->doAction(QAccessibleActionInterface::pressAction());
     },
     true},
    {"the help window's Keys by its press action",
     [](GuardTest& t) {
         actions(t.window.helpWindow()->findChild<QPushButton*>("cmdKeys"))
             ->doAction(QAccessibleActionInterface::pressAction());
     },
     true},
    {"the log's Copy by its press action",
     [](GuardTest& t) {
         actions(t.window.logWindow()->findChild<QPushButton*>("cmdCopy"))
             ->doAction(QAccessibleActionInterface::pressAction());
     },
     false, true},
    {"the log's Close by its press action",
     [](GuardTest& t) {
         actions(t.window.logWindow()->findChild<QPushButton*>("cmdClose"))
             ->doAction(QAccessibleActionInterface::pressAction());
     },
     false, true},
};

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Question& q : questionsAsked)
        for (const Route& r : routes)
            cases.push_back({q, r});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRouteUnderEveryQuestion, RouteTest, ::testing::ValuesIn(everyCase()));

TEST_F(GuardTest, DrawPressedInsideADrawLeavesOneDeal) {
    // Draw pressed at the draw's first prompt, and at its first question. A second draw run
    // inside the first would take "21" (kept as the attacker's count) and Cancel, and the first
    // would then deal 21 cards into a hand of 20.
    for (const int at : {0, 4}) {
        random.values.clear();
        random.add(keepOrder());
        Dialogs dialogs({"4", "2", "3", "1", "<no>", "<no>"}, {"21", "<cancel>"});
        dialogs.onShown([&](int n) {
            if (n == at)
                pressMenuItem(child<QMenu>("menPlay"), "Draw");
        });
        testing::internal::CaptureStderr();
        window.menDraw_Click();
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(dialogs.seen().size(), 6u) << at;
        EXPECT_EQ(battle.attackerCount, 4) << at;
        EXPECT_EQ(attackerList()->count(), 4) << at;
        EXPECT_EQ(said.find("tarvello:"), std::string::npos) << said;
    }
    // The battle goes on from the one deal.
    random.add({face(6), face(6), face(6)});
    pickFromOpenedList();
    EXPECT_EQ(attackerList()->count(), 3);
}

// A handler whose battle procedure fails: its one line on standard error.
struct Failing {
    const char* name;
    void (*run)(GuardTest&);
    const char* said;
};

void PrintTo(const Failing& f, std::ostream* os) {
    *os << f.name;
}

class FailureTest : public GuardTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailureTest, AFailureEndsTheHandlerOnlyAndIsReportedInOneLine) {
    const Failing f = GetParam();
    drawBattle();
    random.values.clear(); // the dice fail at the next roll
    testing::internal::CaptureStderr();
    f.run(*this);
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    const QStringList ours = said.split('\n').filter(QRegularExpression("^tarvello:"));
    EXPECT_EQ(ours, QStringList{QString::fromLatin1(f.said)}) << said.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The window shows the battle as it stands, and the program goes on.
    const std::string shown = snapshot(battle, window);
    window.menHide_Click();
    EXPECT_EQ(snapshot(battle, window), shown);
    Dialogs dialogs({"<cancel>"});
    child<QAction>("menDraw")->trigger();
    EXPECT_EQ(dialogs.seen(), std::vector<Seen>{prompt("How Many Attacker cards", "Attacker")});
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, FailureTest,
    ::testing::Values(Failing{"a draw whose shuffle fails",
                              [](GuardTest& t) {
                                  Dialogs dialogs({"1", "1", "1", "1", "<no>", "<no>"});
                                  t.window.menDraw_Click();
                              },
                              "tarvello: menDraw_Click: ScriptedRandom: no value left"},
                      Failing{"a pick whose roll fails",
                              [](GuardTest& t) { t.pickFromOpenedList(); },
                              "tarvello: cmbAttacker_Click: ScriptedRandom: no value left"},
                      Failing{"Pursue whose die fails",
                              [](GuardTest& t) { t.pursuit.window()->cmdPursue_Click(); },
                              "tarvello: cmdPursue_Click: ScriptedRandom: no value left"}));

} // namespace

TEST_F(GuardTest, AnItemPressedUnderAQuestionPutsTheWindowBackOnceOnly) {
    // A battle lost on its last card, then a draw whose first prompt stands open while Help is
    // pressed: the window shows the battle again once, and nothing goes on changing after.
    random.add(keepOrder());
    {
        Dialogs dialogs({"1", "1", "1", "1", "<no>", "<no>"});
        window.menDraw_Click();
    }
    random.add({face(1)});
    pickFromOpenedList();
    ASSERT_FALSE(attackerList()->isEnabled());

    int changes = -1;
    const auto counting = [&changes] { ++changes; };
    QObject::connect(attackerList(), &QComboBox::currentIndexChanged, counting);
    for (QRadioButton* option : window.findChildren<QRadioButton*>())
        QObject::connect(option, &QRadioButton::toggled, counting);
    Dialogs dialogs({"<cancel>"});
    dialogs.onShown([&](int) {
        child<QAction>("menHelp")->trigger();
        changes = 0;
        // A window put back again and again changes anew at each pass of the event loop: a
        // few passes show it.
        for (int pass = 0; pass < 5; ++pass)
            EXPECT_TRUE(drained());
    });
    window.menDraw_Click();
    EXPECT_LE(changes, 2);
}
