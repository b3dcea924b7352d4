// The odds panel of the main window: Play > Show Odds. Its figures against the search's for
// the same positions, its notices, a stale computation given up at once, the key that speaks
// the best ways, and a window that is exactly as before while the item is off.
#include "app/handlers.h"
#include "app/look.h"
#include "battle/oddsPanel.h"
#include "odds/drive.h"
#include "odds/exact.h"
#include "odds/figures.h"
#include "odds/nolookplay.h"
#include "tests/core/fakes.h"
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"
#include "tests/gui/snapshot.h"
#include "tests/gui/waits.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using odds::General;

odds::Counts counts(const std::vector<Card>& cards) {
    odds::Counts c{};
    for (const Card card : cards)
        ++c[static_cast<std::size_t>(kindOf(card))];
    return c;
}

/// One line of figures in the panel: the words before the chance, the chance as shown, and
/// whether the line is marked best.
struct Figure {
    QString words, chance;
    bool best = false;
    bool operator==(const Figure&) const = default;
};

void PrintTo(const Figure& f, std::ostream* os) {
    *os << '"' << f.words.toStdString() << "\" " << f.chance.toStdString()
        << (f.best ? " best" : "");
}

std::vector<Figure> figuresOf(const QString& text) {
    std::vector<Figure> out;
    for (const QString& line : text.split('\n')) {
        const QStringList cells = line.split('\t');
        if (cells.size() < 2)
            continue;
        out.push_back({cells[0].trimmed(), cells[1], cells.size() > 2 && cells[2] == "best"});
    }
    return out;
}

/// The figures shown, the words left out but for the first line's.
std::vector<Figure> chancesOf(const QString& text) {
    std::vector<Figure> out = figuresOf(text);
    for (std::size_t i = 1; i < out.size(); ++i)
        out[i].words.clear();
    return out;
}

/// The figures the panel shows for these chances, under its first line's words.
std::vector<Figure> shownFigures(const std::vector<odds::Choice>& choices, const QString& first) {
    std::vector<double> chances;
    for (const odds::Choice& c : choices)
        chances.push_back(c.chance);
    const odds::WayFigures shown = odds::wayFigures(chances, 1, odds::Ends::signs);
    std::vector<Figure> out{{first, QString::fromStdString(shown.bestFigure) + " %"}};
    for (std::size_t i = 0; i < chances.size(); ++i)
        out.push_back({{}, QString::fromStdString(shown.figures[i]) + " %", shown.best[i]});
    return out;
}

/// The figures the panel should show for a battle: the search's own, worked out here.
std::vector<Figure> expectedFigures(const Battle& b) {
    odds::Search search(b.attackerTactical, b.defenderTactical);
    return shownFigures(search.advise(b), "Attacker's best");
}

/// The figures the panel should show with the defender's hand hidden: the no-look search's
/// own for what the battle has shown.
std::vector<Figure> expectedWithoutLooking(const Battle& b) {
    odds::NoLookSearch search(b.attackerTactical, b.defenderTactical);
    return shownFigures(search.advise(odds::beliefOf(odds::historyOf(b), search.player())),
                        "Best, not looking");
}

/// A search that plays every pick out over every die face and keeps nothing: on a hand of
/// twenty cards a side it runs for hours, so only a stop ends it.
std::unique_ptr<odds::Search> endlessSearch(int attacker, int defender) {
    return std::make_unique<odds::Search>(attacker, defender,
                                          odds::Dice::uniform(odds::fineCells()), false);
}

/// The keyboard's round from the head: the controls Tab reaches, in order.
QStringList tabRound(fmTarvello& w) {
    QStringList round;
    QWidget* first = w.findChild<QWidget*>("picHead");
    first->setFocus();
    for (QWidget* at = first; round.size() < 40;) {
        round << at->objectName();
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (!at || at == first)
            break;
    }
    return round;
}
const Card E = card::Envelopment, FL = card::FlankLeft, FR = card::FlankRight,
           FA = card::FrontalAssault, P = card::Probe, R = card::Reserve;

class OddsPanelTest : public ProgramTest {
  protected:
  public:
    QAction* item() { return child<QAction>("menOdds"); }
    OddsPanel* panel() { return window.findChild<OddsPanel*>("oddsPanel"); }

    /// Puts the battle at a position and shows it, the defender's hand shown or hidden.
    void setPosition(const std::vector<Card>& attacker, const std::vector<Card>& defender,
                     int attackerRating, int defenderRating, General general,
                     bool handShown = true) {
        odds::setPosition(battle, counts(attacker), counts(defender), attackerRating,
                          defenderRating, general);
        if (handShown)
            window.menDef_Click();
        else
            window.menHide_Click();
    }
    /// Waits until the panel has worked out the battle as it stands.
    void waitForOdds() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !panel()->working(); }, 60000));
    }
    QString text() { return panel()->toPlainText(); }
};

// The figures of scripted positions are the search's, in list order, with every way tied for
// the best marked; the words group a card's several ways under it.
TEST_F(OddsPanelTest, ShowsTheSearchsChancesForEveryWayOfPlaying) {
    struct Row {
        const char* what;
        std::vector<Card> attacker, defender;
        int attackerRating, defenderRating;
        General general;
        const char* words; // the panel's lines without their figures; empty: not checked
    };
    const Row rows[] = {
        {"the flanks against three cards, the general with the attacker",
         {FL, FR},
         {E, FR, FA},
         1,
         4,
         General::attacker,
         "Attacker's best|Flank Left|Flank Right"},
        {"every kind, the general with the attacker",
         {E, FL, FR, FA, P, R},
         {FA, FL, P, R},
         3,
         3,
         General::attacker,
         "Attacker's best|Envelopment|Flank Left|Flank Right|Frontal Assault|Probe, Tarvello "
         "plays as|Probe|Envelopment|Flank Left|Flank Right|Reserve as|Envelopment|Frontal "
         "Assault|Flank Left|Flank Right|Probe, Tarvello plays as|Probe|Envelopment|Flank "
         "Left|Flank Right"},
        {"a Reserve and a flank, no general: ties",
         {FL, R},
         {FL},
         2,
         2,
         General::none,
         "Attacker's best|Flank Left|Reserve as|Envelopment|Frontal Assault|Flank Left|Flank "
         "Right|Probe"},
        {"a defender with nothing to match", {FA, FA}, {E}, 3, 3, General::defender, ""},
    };
    item()->trigger();
    ASSERT_NE(panel(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setPosition(row.attacker, row.defender, row.attackerRating, row.defenderRating,
                    row.general);
        waitForOdds();
        EXPECT_EQ(chancesOf(text()), expectedFigures(battle));
        if (*row.words) {
            QStringList lines = text().split('\n');
            for (QString& line : lines)
                line = line.section('\t', 0, 0).trimmed();
            EXPECT_EQ(lines.join('|'), QString::fromLatin1(row.words));
        }
    }
}

odds::Choice way(Card card, double chance) {
    odds::Choice c;
    c.move.card = card;
    c.name = nameOf(card);
    c.chance = chance;
    return c;
}

// A chance reads 100 % or 0 % only when certain, near the ends with a sign, ways tied as tied,
// and the best mark never on one of several ways that read alike; the key speaks in words.
TEST(OddsLines, ReadTrueNearTheEndsAndOnTies) {
    struct Row {
        const char* what;
        std::vector<odds::Choice> ways;
        const char* lines;
        const char* spoken;
    };
    const Row rows[] = {
        {"a sure win beside a near one",
         {way(FL, 1.0), way(FR, 0.999977)},
         "Attacker's best\t100 %|Flank Left\t100 %\tbest|Flank Right\t> 99.9 %",
         "Best: Flank Left, 100 %"},
        {"two near wins, told apart",
         {way(FL, 0.9999), way(FR, 0.999977)},
         "Attacker's best\t> 99.99 %|Flank Left\t99.99 %|Flank Right\t> 99.99 %\tbest",
         "Best: Flank Right, more than 99.99 %"},
        {"a tie within the rounding, a chance small but not nil",
         {way(FL, 0.5), way(FR, 0.5 - 1e-15), way(FA, 1e-9)},
         "Attacker's best\t50.0 %|Flank Left\t50.0 %\tbest|Flank Right\t50.0 %\tbest|Frontal "
         "Assault\t< 0.1 %",
         "Best: Flank Left or Flank Right, 50.0 %"},
        {"one figure at one decimal, not tied",
         {way(FL, 0.57254), way(FR, 0.57256), way(P, 0.9995)},
         "Attacker's best\t> 99.9 %|Flank Left\t57.3 %|Flank Right\t57.3 %|Probe\t> 99.9 "
         "%\tbest",
         "Best: Probe, more than 99.9 %"},
        {"the two best one figure at one decimal",
         {way(FL, 0.57254), way(FR, 0.57256)},
         "Attacker's best\t57.26 %|Flank Left\t57.25 %|Flank Right\t57.26 %\tbest",
         "Best: Flank Right, 57.26 %"},
        {"nothing wins",
         {way(FL, 0.0), way(FR, 0.0)},
         "Attacker's best\t0 %|Flank Left\t0 %\tbest|Flank Right\t0 %\tbest",
         "Best: Flank Left or Flank Right, 0 %"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(oddsLines(row.ways, false).replace('\n', '|'), QString::fromUtf8(row.lines));
        EXPECT_EQ(bestWords(row.ways, false), QString::fromUtf8(row.spoken));
    }
}

// A battle drawn through the real dialogs and played on: after the draw the chance of this
// battle, after a pick the chances from there, then the battle's end; the dice the battle
// rolls are the window's alone.
TEST_F(OddsPanelTest, FollowsADrawAndItsPicks) {
    item()->trigger();
    window.menDef_Click();
    EXPECT_EQ(text(), "No battle: draw one to see the odds.");
    // Two cards a side; the deck as built: the attacker gets two Frontal Assaults, the
    // defender two more.
    random.add(keepOrder());
    {
        Dialogs dialogs({"2", "3", "2", "3", "<no>", "<no>"});
        window.menDraw_Click();
        EXPECT_TRUE(dialogs.allAnswered());
    }
    EXPECT_TRUE(panel()->working());
    EXPECT_EQ(text(), "Working out the odds ...");
    waitForOdds();
    std::vector<Figure> figures = figuresOf(text());
    ASSERT_EQ(figures.size(), 2U);
    EXPECT_EQ(figures[1].words, "Frontal Assault");
    figures[1].words.clear();
    EXPECT_EQ(figures, expectedFigures(battle));
    // The defender matches; his roll of 6 ends his initiative and the attacker's roll of 6
    // his own: the attacker holds one card against one.
    random.add({face(6), face(6)});
    window.cmbAttacker_Click(0);
    EXPECT_EQ(random.values.size(), 0U);
    ASSERT_FALSE(battle.decided);
    waitForOdds();
    figures = figuresOf(text());
    ASSERT_EQ(figures.size(), 2U);
    figures[1].words.clear();
    EXPECT_EQ(figures, expectedFigures(battle));
    // His last card: no more cards to play, and the panel says the battle is lost.
    random.add({face(6)});
    window.cmbAttacker_Click(0);
    ASSERT_TRUE(battle.decided);
    EXPECT_EQ(text(), "The battle is lost.");
    window.menClear_Click();
    EXPECT_EQ(text(), "No battle: draw one to see the odds.");
}

// While the defender's hand is hidden the panel shows the chances without looking: the
// no-look search's over the hands he may hold, from what the play has shown, labelled so; with
// the hand shown, those of the search with the hand in view, labelled so.
TEST_F(OddsPanelTest, WithTheHandHiddenShowsTheChancesWithoutLooking) {
    item()->trigger();
    EXPECT_EQ(text(), "No battle: draw one to see the odds."); // none to work out yet
    setPosition({FL, FR, R}, {E, FR, FA}, 2, 4, General::defender, false);
    waitForOdds();
    const std::vector<Figure> hidden = chancesOf(text());
    EXPECT_EQ(hidden, expectedWithoutLooking(battle));
    EXPECT_TRUE(text().startsWith("Best, not looking\t")) << text().toStdString();
    EXPECT_TRUE(panel()->bestSaying().startsWith("Best without looking: "))
        << panel()->bestSaying().toStdString();
    window.menDef_Click();
    waitForOdds();
    EXPECT_EQ(chancesOf(text()), expectedFigures(battle));
    EXPECT_NE(chancesOf(text()), hidden);
    EXPECT_TRUE(panel()->bestSaying().startsWith("Best: "));
    window.menHide_Click();
    waitForOdds();
    EXPECT_EQ(chancesOf(text()), hidden);
    // Another hand of as many cards, as hidden, shows the same: the figures come from what
    // the attacker has seen alone.
    setPosition({FL, FR, R}, {P, P, R}, 2, 4, General::defender, false);
    waitForOdds();
    EXPECT_EQ(chancesOf(text()), hidden);
    // The most ways there are fit the panel as they do with the hand in view.
    setPosition({E, FL, FR, FA, P, R}, {E, FA, P}, 3, 3, General::attacker, false);
    waitForOdds();
    EXPECT_EQ(figuresOf(text()).size(), 17U);
    EXPECT_LE(panel()->document()->size().height(), panel()->viewport()->height());
    EXPECT_LE(panel()->document()->idealWidth(), panel()->viewport()->width());
}

// A battle drawn through the real dialogs with the hand hidden: the panel follows it pick by
// pick with what each pick has shown.
TEST_F(OddsPanelTest, FollowsAHiddenHandPickByPick) {
    item()->trigger();
    window.menHide_Click();
    random.add(keepOrder());
    {
        Dialogs dialogs({"3", "3", "3", "3", "<no>", "<no>"});
        window.menDraw_Click();
        EXPECT_TRUE(dialogs.allAnswered());
    }
    waitForOdds();
    EXPECT_EQ(chancesOf(text()), expectedWithoutLooking(battle));
    // The defender matches the Frontal Assault; his roll of 6 and the attacker's of 6 end
    // the pick.
    random.add({face(6), face(6)});
    window.cmbAttacker_Click(0);
    ASSERT_FALSE(battle.decided);
    waitForOdds();
    EXPECT_EQ(chancesOf(text()), expectedWithoutLooking(battle));
    EXPECT_TRUE(text().startsWith("Best, not looking\t")) << text().toStdString();
}

// Past the exact search's time the panel gives an estimate: labelled so, with how far it may
// lie, a best mark only where the intervals part, fitting the panel; F2 says as much.
TEST_F(OddsPanelTest, AnEstimateWithTheHandHidden) {
    item()->trigger();
    odds::NoLookLimits limits;
    limits.exact = std::chrono::milliseconds(1);
    limits.battles = 300;
    panel()->useLimits(limits);
    setPosition({E, FL, FR, FA, P, R, FL, FA, P, FR, E, FA}, {E, FL, FR, FA, P, R, FL, FA, P, FR},
                3, 3, General::attacker, false);
    waitForOdds();
    const QStringList lines = text().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Estimate, not looking \u00b1")))
        << text().toStdString();
    EXPECT_FALSE(lines[0].contains('\t'));
    const QString spoken = panel()->bestSaying();
    EXPECT_TRUE(spoken.startsWith("Best without looking, estimated: ") ||
                spoken.startsWith("Without looking, estimated: no way is clearly best"))
        << spoken.toStdString();
    EXPECT_TRUE(spoken.contains("95 % interval")) << spoken.toStdString();
    EXPECT_LE(panel()->document()->size().height(), panel()->viewport()->height());
    EXPECT_LE(panel()->document()->idealWidth(), panel()->viewport()->width());
}

// The search without looking is given up at once too when the battle moves on.
TEST_F(OddsPanelTest, GivesUpAStaleSearchWithoutLooking) {
    item()->trigger();
    odds::NoLookLimits endless;
    endless.exact = std::chrono::hours(1);
    panel()->useLimits(endless);
    std::vector<Card> bigAttacker, bigDefender;
    for (int i = 0; i < 20; ++i) {
        bigAttacker.push_back(cardKinds[static_cast<std::size_t>(i % 6)]);
        bigDefender.push_back(cardKinds[static_cast<std::size_t>((i + 3) % 6)]);
    }
    setPosition(bigAttacker, bigDefender, 3, 3, General::none, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel()->searching(); }, 5000));
    const int stopped = panel()->searchesStopped();
    random.add(std::vector<double>(20, face(6)));
    window.cmbAttacker_Click(0);
    EXPECT_EQ(text(), "Working out the odds ...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel()->searchesStopped() == stopped + 1; }, 10000));
}

// A pick, Clear, Hide Defender, a draw or the item turned off while a position is worked out
// give that work up at once: the search stops (it would run for hours).
TEST_F(OddsPanelTest, GivesUpAStaleComputationAtOnce) {
    struct Row {
        const char* what;
        std::function<void(OddsPanelTest&)> act;
        const char* shown; // what the panel says then; null: the panel is gone
    };
    // Twenty cards a side, every kind on both.
    std::vector<Card> bigAttacker, bigDefender;
    for (int i = 0; i < 20; ++i) {
        bigAttacker.push_back(cardKinds[static_cast<std::size_t>(i % 6)]);
        bigDefender.push_back(cardKinds[static_cast<std::size_t>((i + 3) % 6)]);
    }
    const Row rows[] = {
        {"a pick",
         [](OddsPanelTest& t) {
             t.random.add(std::vector<double>(20, face(6)));
             t.window.cmbAttacker_Click(0);
         },
         "Working out the odds ..."},
        {"Clear", [](OddsPanelTest& t) { t.window.menClear_Click(); },
         "No battle: draw one to see the odds."},
        // The odds without looking take the place of those with the hand in view.
        {"Hide Defender", [](OddsPanelTest& t) { t.window.menHide_Click(); },
         "Working out the odds ..."},
        {"a draw, given up at its first prompt",
         [](OddsPanelTest& t) {
             Dialogs dialogs({"<cancel>"});
             t.window.menDraw_Click();
         },
         "No battle: draw one to see the odds."},
        {"the item turned off", [](OddsPanelTest& t) { t.item()->trigger(); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!panel())
            item()->trigger();
        // The position first, then the endless search for it: one search alone is under way.
        // Those given up as the search was replaced have been counted once the loop has run
        // what was queued.
        setPosition(bigAttacker, bigDefender, 3, 3, General::none);
        panel()->useSearch(endlessSearch);
        ASSERT_TRUE(panel()->working());
        ASSERT_TRUE(QTest::qWaitFor([this] { return panel()->searching(); }, patience))
            << text().toStdString();
        ASSERT_TRUE(drained());
        const int stopped = panel()->searchesStopped();
        QPointer<OddsPanel> before = panel();
        row.act(*this);
        if (!row.shown) {
            EXPECT_TRUE(before.isNull()); // and its search stopped with it
            continue;
        }
        EXPECT_EQ(text(), row.shown);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return panel()->searchesStopped() == stopped + 1; }, patience));
        if (!panel()->working()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !panel()->searching(); }, patience));
        }
    }
}

// A position asked for while another is worked out takes its place: the panel shows only the
// later one's figures.
TEST_F(OddsPanelTest, APickStartsItsOwnPositionInPlaceOfTheStaleOne) {
    item()->trigger();
    setPosition({FL, FR, FA}, {E, FR, FA}, 2, 4, General::none);
    // The pick is made before the panel has shown anything of the position before it.
    ASSERT_TRUE(panel()->working());
    int shown = 0;
    QObject::connect(panel(), &OddsPanel::shown, [&] { ++shown; });
    // Frontal Assault, which the defender matches; his roll of 6 and the attacker's of 6.
    random.add({face(6), face(6)});
    window.cmbAttacker_Click(2);
    ASSERT_FALSE(battle.decided);
    waitForOdds();
    EXPECT_EQ(chancesOf(text()), expectedFigures(battle));
    EXPECT_EQ(shown, 2); // "working" for the new position, then its figures
}

// F2 speaks the best ways once a press, whatever the panel shows, and nothing on its own.
TEST_F(OddsPanelTest, OneKeySpeaksTheBestWaysOnce) {
    item()->trigger();
    setPosition({FL, R}, {FL}, 2, 2, General::none);
    waitForOdds();
    QStringList spoken;
    QObject::connect(panel(), &OddsPanel::spoken, [&](const QString& s) { spoken << s; });
    window.activateWindow();
    child("cmbAttacker")->setFocus();
    QTest::keyClick(&window, Qt::Key_F2);
    ASSERT_EQ(spoken.size(), 1);
    // Every way tied for the best is named.
    const std::vector<Figure> figures = figuresOf(text());
    EXPECT_TRUE(spoken[0].startsWith("Best: ")) << spoken[0].toStdString();
    EXPECT_TRUE(spoken[0].endsWith(", " + figures[0].chance)) << spoken[0].toStdString();
    int best = 0;
    for (const Figure& f : figures)
        best += f.best ? 1 : 0;
    EXPECT_EQ(spoken[0].count(" or "), best - 1) << spoken[0].toStdString();
    // While the figures are worked out it says so; when they come, nothing more is said.
    setPosition({FL, FR, FA}, {E, FR, FA}, 2, 4, General::none);
    QTest::keyClick(&window, Qt::Key_F2);
    waitForOdds();
    EXPECT_TRUE(drained());
    ASSERT_EQ(spoken.size(), 2);
    EXPECT_EQ(spoken[1], "Working out the odds ...");
}

// Under an open prompt or question the item and the key do nothing.
TEST_F(OddsPanelTest, TheItemAndTheKeyDoNothingUnderAnOpenQuestion) {
    {
        const handler::QuestionOpen open;
        item()->trigger();
        EXPECT_EQ(panel(), nullptr);
        EXPECT_FALSE(item()->isChecked());
    }
    item()->trigger();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(item()->isChecked());
    setPosition({FL, R}, {FL}, 2, 2, General::none);
    waitForOdds();
    int spoken = 0;
    QObject::connect(panel(), &OddsPanel::spoken, [&] { ++spoken; });
    window.activateWindow();
    {
        const handler::QuestionOpen open;
        QTest::keyClick(&window, Qt::Key_F2);
        EXPECT_EQ(spoken, 0);
        item()->trigger();
        EXPECT_NE(panel(), nullptr);
        EXPECT_TRUE(item()->isChecked());
    }
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(spoken, 1);
}

// The panel stands in the free surface, clear of every control and of the pursuit window's
// place, in the window's caption face, its text selectable and read out; the most it shows
// (the general with the attacker, a Reserve and a Probe) fits without scrolling at this scale.
TEST_F(OddsPanelTest, StandsInTheFreeSurfaceAndFits) {
    window.showNormal();
    window.move(0, 0);
    item()->trigger();
    OddsPanel* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->font(), captionFont());
    EXPECT_EQ(p->parentWidget(), window.centralWidget());
    EXPECT_TRUE(window.centralWidget()->rect().contains(p->geometry()));
    for (QWidget* c : window.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c != p) {
            EXPECT_FALSE(c->geometry().intersects(p->geometry())) << c->objectName().toStdString();
        }
    }
    // The pursuit window opens with its client area at this place of the screen.
    const QRect pursuit = twipsRect(4215, 4920, 5250, 2865);
    EXPECT_FALSE(QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).intersects(pursuit));

    setPosition({E, FL, FR, FA, P, R}, {E, FA, FL, FR, P, R}, 3, 3, General::attacker);
    waitForOdds();
    EXPECT_EQ(figuresOf(text()).size(), 17U);
    // Every line with the widest chances there are: near an end, and two more decimals where
    // the best and the next would read alike.
    const QStringList shown = text().split('\n');
    for (const char* widest : {"> 99.9 %", "< 0.1 %", "99.998 %", "100 %"}) {
        SCOPED_TRACE(widest);
        QStringList lines = shown;
        for (QString& line : lines)
            if (line.contains('\t'))
                line = line.section('\t', 0, 0) + "\t" + widest + "\tbest";
        QTextCursor all(p->document());
        all.select(QTextCursor::Document);
        all.insertText(lines.join('\n'));
        const QTextDocument* doc = p->document();
        EXPECT_LE(doc->size().height(), p->viewport()->height());
        EXPECT_LE(doc->idealWidth(), p->viewport()->width());
        EXPECT_EQ(p->verticalScrollBar()->maximum(), 0);
    }
    // A notice wraps within the panel.
    window.menHide_Click();
    EXPECT_LE(p->document()->size().height(), p->viewport()->height());
    EXPECT_LE(p->document()->idealWidth(), p->viewport()->width());
    window.menDef_Click();

    EXPECT_TRUE(p->isReadOnly());
    EXPECT_TRUE(p->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_TRUE(p->textInteractionFlags() & Qt::TextSelectableByMouse);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(p);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()), p->toPlainText());
    EXPECT_TRUE(a->state().readOnly);
    // In the keyboard's round right after the attacker's list, whose cards it gives the
    // chances of.
    const QStringList round = tabRound(window);
    ASSERT_GE(round.indexOf("cmbAttacker"), 0);
    EXPECT_EQ(round.value(round.indexOf("cmbAttacker") + 1), "oddsPanel");
    EXPECT_EQ(round.count("oddsPanel"), 1);
}

// The Play menu keeps its items, Show Odds after the log and off.
TEST_F(OddsPanelTest, TheItemComesAfterTheLogInThePlayMenuAndIsOffAtStart) {
    QStringList names;
    for (QAction* a : child<QMenu>("menPlay")->actions())
        names << a->objectName();
    ASSERT_GE(names.size(), 6);
    EXPECT_EQ(names.mid(0, 5),
              QStringList({"menDraw", "menClear", "menDef", "menHide", "menHelp"}));
    EXPECT_EQ(names.value(names.indexOf("menLog") + 1), "menOdds");
    EXPECT_EQ(item()->text(), "Show Odds");
    EXPECT_TRUE(item()->isCheckable());
    EXPECT_FALSE(item()->isChecked());
    EXPECT_EQ(panel(), nullptr);
}

} // namespace

// While the item is off the window looks, takes the focus and plays exactly as one that never
// had the panel: the same picture, the same round of the keyboard, the same battle from the
// same dice.
TEST(OddsPanelOff, TheWindowIsUnchangedWhileTheItemIsOff) {
    const auto play = [](Program& p, bool panelOnAndOff) {
        p.window.Form_Load();
        p.window.showNormal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p.window));
        p.window.activateWindow();
        if (panelOnAndOff) {
            p.child<QAction>("menOdds")->trigger();
            p.window.menDef_Click();
        }
        p.random.add(keepOrder());
        {
            Dialogs dialogs({"3", "2", "3", "2", "<no>", "<no>"});
            p.window.menDraw_Click();
        }
        if (panelOnAndOff) {
            // Off once it has shown the battle's figures.
            EXPECT_TRUE(QTest::qWaitFor(
                [&p] {
                    const auto* panel = p.window.findChild<OddsPanel*>();
                    return panel && !panel->working();
                },
                patience));
            p.child<QAction>("menOdds")->trigger();
            p.window.menHide_Click();
        }
        EXPECT_EQ(p.window.findChild<OddsPanel*>(), nullptr);
        QApplication::processEvents();
        struct Seen {
            QImage picture;
            QStringList round;
            std::string state;
        } seen{p.window.grab().toImage(), tabRound(p.window), {}};
        p.random.add({face(6), face(6), face(6), face(6)});
        p.window.cmbAttacker_Click(0);
        seen.state = snapshot(p.battle, p.window) + std::to_string(p.random.values.size());
        p.closeAll();
        return seen;
    };
    Program plain;
    const auto before = play(plain, false);
    Program toggled;
    const auto after = play(toggled, true);
    EXPECT_TRUE(before.picture == after.picture);
    EXPECT_EQ(before.round, after.round);
    EXPECT_EQ(before.state, after.state);
}
