// What assistive technology is told, on the offscreen platform: every result shown as a
// notice (a notification) of the window it is written in, with the focus and every control's
// own text left alone; the opened list's highlighted card; the portrait as a button that draws,
// and the captions read as their lines.
#include "app/announce.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/waits.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

/// One event as assistive technology receives it: what it is about and what it reads then.
struct Told {
    QAccessible::Event type;
    QPointer<QObject> object;
    int child;
    QAccessible::Role role;
    QString text; // the name of a shown object, the description of a changed one
};
std::vector<Told> told;

void record(QAccessibleEvent* event) {
    const auto type = event->type();
    if (type != QAccessible::ObjectShow && type != QAccessible::DescriptionChanged &&
        type != QAccessible::Focus)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    told.push_back(
        {type, event->object(), event->child(), iface ? iface->role() : QAccessible::NoRole,
         iface ? iface->text(type == QAccessible::DescriptionChanged ? QAccessible::Description
                                                                     : QAccessible::Name)
               : QString()});
}

/// The notifications shown since event number `from`: the window each is in, and its text.
std::vector<std::pair<QWidget*, QString>> noticesSince(std::size_t from) {
    std::vector<std::pair<QWidget*, QString>> shown;
    for (std::size_t i = from; i < told.size(); ++i)
        if (told[i].type == QAccessible::ObjectShow && told[i].role == QAccessible::Notification)
            if (auto* w = qobject_cast<QWidget*>(told[i].object.data()))
                shown.emplace_back(w->window(), told[i].text);
    return shown;
}

std::size_t descriptionChanges() {
    return std::count_if(told.begin(), told.end(),
                         [](const Told& t) { return t.type == QAccessible::DescriptionChanged; });
}

QAccessibleInterface* spoken(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

const QString drawSummary = "Attacker Hand  2 Defender Hand 2\n"
                            "Attacker Tactical  1 Defender Tactical  1\n"
                            "Play Attacker Card";

class AccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        told.clear();
        window.Form_Load();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        if (fmPursuit* p = pursuit.window())
            p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename W = QWidget> W* child(const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    /// Both sides hold two cards, the attacker two Frontal Assaults; no question says Yes.
    void draw() {
        questions.entries = {"2", "1", "2", "1"};
        questions.answers = {false, false};
        random.add(bringToTop({1, 2, 40, 4}));
        window.menDraw_Click();
    }

    /// Opens the attacker's list by the keyboard and waits until it shows.
    QAbstractItemView* openList() {
        auto* list = child<QComboBox>("cmbAttacker");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, patience));
        return view;
    }

    /// Picks a card of the attacker's list by the keyboard, in the opened list.
    void pickInOpenedList() {
        QAbstractItemView* view = openList();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }

    /// Whether, since event number `from`, exactly one notice showed, in `in`, reading `text`,
    /// with the focus on `focus` in that window and no control's description changed.
    ::testing::AssertionResult announced(std::size_t from, const QString& text, QWidget* in,
                                         QWidget* focus) {
        if (!QTest::qWaitFor([from] { return !noticesSince(from).empty(); }, patience))
            return ::testing::AssertionFailure() << "no notice shown";
        if (!drained()) // a second notice would come in the same pass
            return ::testing::AssertionFailure() << "the event loop is stuck";
        const auto shown = noticesSince(from);
        if (shown.size() != 1)
            return ::testing::AssertionFailure() << shown.size() << " notices shown";
        if (shown[0].first != in)
            return ::testing::AssertionFailure()
                   << "shown in " << shown[0].first->objectName().toStdString();
        if (shown[0].second != text)
            return ::testing::AssertionFailure()
                   << "read \"" << shown[0].second.toStdString() << '"';
        // The window's focus control is the one it had: the toolkit's focus may be between two
        // windows, a popup just closed.
        if (in->focusWidget() != focus)
            return ::testing::AssertionFailure() << "the focus moved";
        if (descriptionChanges() != 0)
            return ::testing::AssertionFailure() << "a description changed";
        return ::testing::AssertionSuccess();
    }

    Cards cards;
    ScriptedRandom random;
    ScriptedQuestions questions;
    DialogQuestions unused;
    PursuitWindow pursuit{cards, random};
    Battle battle{cards, random, questions, pursuit};
    fmTarvello window{battle, unused, pursuit};
};

TEST_F(AccessibilityTest, EveryResultIsANoticeOfItsWindow) {
    auto* list = child("cmbAttacker");
    std::size_t from = told.size();
    draw();
    EXPECT_TRUE(announced(from, drawSummary, &window, list)) << "the draw";

    random.values = {face(6), face(6)};
    from = told.size();
    pickInOpenedList();
    EXPECT_EQ(cards.roundNumber, 1);
    // The defender's match, then the caption, which names only the card.
    EXPECT_TRUE(announced(from,
                          "The defender matches Frontal Assault with his Frontal Assault.\n"
                          "Round   1 Card Frontal Assault matched play again",
                          &window, list))
        << "a pick";

    // The battle's end: the focus moves to the pursuit window, and the result is shown there.
    random.values = {face(6)};
    from = told.size();
    pickInOpenedList();
    ASSERT_NE(pursuit.window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pursuit.window()));
    EXPECT_TRUE(announced(from, "No more cards to play, Attacker loses", pursuit.window(),
                          pursuit.window()->focusWidget()))
        << "the pick that ends the battle";

    // Pursue twice with the same dice: the same two lines, shown both times.
    auto* pursue = pursuit.window()->findChild<QPushButton*>("cmdPursue");
    pursue->setFocus(Qt::TabFocusReason);
    for (int press = 1; press <= 2; ++press) {
        random.values = {face(1), face(1)};
        from = told.size();
        QTest::keyClick(pursue, Qt::Key_Space);
        EXPECT_TRUE(announced(from,
                              "Winner loses  0 CUs with no elephants\n"
                              "Loser loses  1 CUs with no elephants",
                              pursuit.window(), pursue))
            << "Pursue, press " << press;
    }
}

TEST_F(AccessibilityTest, ADrawThatEndsEarlyAndClearSpeakNothing) {
    questions.entries = {"3", ""};
    window.menDraw_Click();
    window.menClear_Click();
    EXPECT_EQ(questions.asked.size(), 2u);
    // A result handed over after them is shown alone: nothing of theirs was shown before it
    // or waits to be joined to it.
    announce("after Clear", &window);
    ASSERT_TRUE(QTest::qWaitFor([] { return !noticesSince(0).empty(); }, patience));
    EXPECT_TRUE(drained());
    ASSERT_EQ(noticesSince(0).size(), 1u);
    EXPECT_EQ(noticesSince(0)[0].second, "after Clear");
}

TEST_F(AccessibilityTest, ClearLeavesNoResultOfTheOldBattleToBeFound) {
    auto* list = child("cmbAttacker");
    std::size_t from = told.size();
    draw();
    ASSERT_TRUE(announced(from, drawSummary, &window, list));
    random.values = {face(6), face(6), face(6)};
    pickInOpenedList();
    pickInOpenedList();
    ASSERT_NE(pursuit.window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pursuit.window()));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        auto* n = pursuit.window()->findChild<Notice*>();
        return n && n->isVisible();
    }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A result still on its way when the battle is thrown away never shows either.
    announce(QStringLiteral("Round   9 a result of the old battle"), &window);
    window.menClear_Click();
    for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(pursuit.window())}) {
        auto* notice = w->findChild<Notice*>();
        ASSERT_NE(notice, nullptr) << w->objectName().toStdString();
        EXPECT_FALSE(notice->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(spoken(notice)->state().invisible) << w->objectName().toStdString();
        EXPECT_EQ(spoken(notice)->text(QAccessible::Name), "") << w->objectName().toStdString();
    }
    from = told.size();
    announce(QStringLiteral("next"), &window);
    EXPECT_TRUE(announced(from, "next", &window, window.focusWidget()));
}

TEST_F(AccessibilityTest, TheOddsKeyWithTheOddsOffSaysHowToTurnThemOn) {
    const QString off = "The odds are off: Play > Show Odds, or Ctrl+O, shows them.";
    std::size_t from = told.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(announced(from, off, &window, window.focusWidget()));
    auto* bar = window.findChild<QStatusBar*>("statusBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->currentMessage(), off); // on screen too

    // Once they are on, the key is the panel's: it says what the panel says.
    window.menOdds_Click();
    EXPECT_EQ(bar->currentMessage(), "");
    from = told.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(
        announced(from, "No battle: draw one to see the odds.", &window, window.focusWidget()));
    EXPECT_EQ(bar->currentMessage(), "");
}

TEST_F(AccessibilityTest, ResultsOfOnePassAreOneAnnouncement) {
    announce("first", &window);
    announce("second", &window);
    EXPECT_TRUE(noticesSince(0).empty()) << "shown before the handler returned";
    EXPECT_TRUE(announced(0, "first\nsecond", &window, QApplication::focusWidget()));

    // The same text again is shown again: a repeated result is a new one.
    const std::size_t from = told.size();
    announce("first", &window);
    EXPECT_TRUE(announced(from, "first", &window, QApplication::focusWidget()));
    // One notice a window, reading the last result only.
    EXPECT_EQ(window.findChildren<Notice*>().size(), 1);
    EXPECT_EQ(spoken(window.findChild<Notice*>())->text(QAccessible::Name), "first");
    EXPECT_EQ(spoken(window.findChild<Notice*>())->role(), QAccessible::Notification);
}

TEST_F(AccessibilityTest, AResultWaitsForItsWindowToComeToTheFront) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    announce("behind", &window);
    EXPECT_TRUE(drained());
    EXPECT_TRUE(noticesSince(0).empty()) << "shown while its window was behind another";
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(announced(0, "behind", &window, window.focusWidget()));

    // A window that does not come to the front shows it all the same, a moment later.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const std::size_t from = told.size();
    announce("never in front", &window);
    EXPECT_TRUE(announced(from, "never in front", &window, window.focusWidget()));
}

TEST_F(AccessibilityTest, TheOpenedListTellsItsHighlightedCard) {
    draw();
    QAbstractItemView* view = openList();
    const std::size_t from = told.size();
    const auto focusOnItem = [&](int row) {
        return QTest::qWaitFor(
            [&] {
                for (std::size_t i = from; i < told.size(); ++i)
                    if (told[i].type == QAccessible::Focus && told[i].object == view &&
                        told[i].child == row)
                        return true;
                return false;
            },
            patience);
    };
    EXPECT_TRUE(focusOnItem(0)) << "opened on the first card";
    EXPECT_EQ(spoken(view)->child(0)->text(QAccessible::Name), "Frontal Assault");
}

TEST_F(AccessibilityTest, ThePursuitWindowIsAWindowNotADialog) {
    // A screen reader reads a dialog's labels when it comes to the front: the losses of an
    // earlier Pursue would be read as new when a later battle brings the window back.
    pursuit.showPursuit();
    ASSERT_NE(pursuit.window(), nullptr);
    EXPECT_EQ(spoken(pursuit.window())->role(), QAccessible::Window);
    EXPECT_EQ(spoken(pursuit.window())->text(QAccessible::Name), "Pursuit");
}

TEST_F(AccessibilityTest, ThePortraitIsAButtonThatDraws) {
    auto* head = child<PictureBox>("picHead");
    QAccessibleInterface* portrait = spoken(head);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->role(), QAccessible::Button);
    EXPECT_EQ(portrait->text(QAccessible::Name), "Head");
    EXPECT_EQ(portrait->text(QAccessible::Description), "Click to draw a battle");
    EXPECT_TRUE(portrait->state().focusable);
    ASSERT_NE(portrait->actionInterface(), nullptr);
    EXPECT_TRUE(portrait->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));

    // Its press draws (here the draw ends at once, cancelled at the first prompt), from the event
    // loop, as a button's does.
    questions.entries = {""};
    portrait->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !questions.asked.empty(); }, patience));
    EXPECT_EQ(questions.asked.size(), 1u);

    // It takes the focus from the keyboard, and shows it (by a mark round it, focus_test.cpp).
    const auto shown = [&] {
        QCoreApplication::processEvents();
        const QRect place(head->mapTo(&window, QPoint(0, 0)), head->size());
        return window.grab(place.adjusted(-4, -4, 4, 4)).toImage();
    };
    child("cmbAttacker")->setFocus(Qt::TabFocusReason);
    const QImage unfocused = shown();
    for (int tab = 0; tab < 30 && !head->hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(head->hasFocus());
    EXPECT_TRUE(portrait->state().focused);
    EXPECT_NE(shown(), unfocused);
}

// A key pressed on the focused portrait, and whether it draws.
struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool draws;
};

void PrintTo(const Key& k, std::ostream* os) {
    *os << k.name;
}

class PortraitKeyTest : public AccessibilityTest, public ::testing::WithParamInterface<Key> {};

TEST_P(PortraitKeyTest, SpaceAndReturnOnTheFocusedPortraitDraw) {
    const Key k = GetParam();
    auto* head = child("picHead");
    head->setFocus(Qt::TabFocusReason);
    questions.entries = {""};
    QTest::keyClick(head, k.key, k.modifiers);
    EXPECT_EQ(questions.asked.size(), k.draws ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PortraitKeyTest,
    ::testing::Values(Key{"Space", Qt::Key_Space, {}, true},
                      Key{"Return", Qt::Key_Return, {}, true},
                      Key{"Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
                      Key{"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, false},
                      Key{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false},
                      Key{"D", Qt::Key_D, {}, false}, Key{"Down", Qt::Key_Down, {}, false}));

TEST_F(AccessibilityTest, AHeldSpaceDrawsOnce) {
    auto* head = child("picHead");
    head->setFocus(Qt::TabFocusReason);
    questions.entries = {"", "", ""};
    QTest::keyPress(head, Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        QTest::sendKeyEvent(QTest::KeyAction::Press, head, Qt::Key_Space, ' ', {}, -1);
    QTest::keyRelease(head, Qt::Key_Space);
    EXPECT_EQ(questions.asked.size(), 1u);
}

// A caption as the rules write it, and what assistive technology is told of its label.
struct Caption {
    const char* label;
    std::string caption;
    QString shown, name;
};

void PrintTo(const Caption& c, std::ostream* os) {
    *os << c.label << " \"" << QString::fromStdString(c.caption).replace('\r', "\\r").toStdString()
        << '"';
}

class CaptionTest : public AccessibilityTest, public ::testing::WithParamInterface<Caption> {};

TEST_P(CaptionTest, CaptionsAreReadAsTheirLinesAndNotWhileEmpty) {
    const Caption c = GetParam();
    (c.label == std::string("lblCard") ? battle.lblCard : battle.lblDefenderHand).caption =
        c.caption;
    window.menDef_Click();
    auto* label = child<QLabel>(c.label);
    EXPECT_EQ(label->text(), c.shown);
    EXPECT_TRUE(label->accessibleName().isEmpty());
    EXPECT_EQ(spoken(label)->text(QAccessible::Name), c.name);
    EXPECT_EQ(spoken(label)->state().invisible, c.name.isEmpty());
}

TEST_F(AccessibilityTest, TheHiddenHandIsNotThereToBeRead) {
    // Assistive technology reaches hidden controls too: hidden, the label holds no card.
    battle.lblDefenderHand.caption = "\rProbe\rReserve";
    window.menHide_Click();
    auto* label = child<QLabel>("lblDefenderHand");
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(spoken(label)->text(QAccessible::Name), "");
    window.menDef_Click();
    EXPECT_EQ(spoken(label)->text(QAccessible::Name), "Probe\nReserve");
    window.menHide_Click();
    EXPECT_EQ(spoken(label)->text(QAccessible::Name), "");
}

INSTANTIATE_TEST_SUITE_P(
    Labels, CaptionTest,
    ::testing::Values(Caption{"lblCard", "", "", ""},
                      Caption{"lblCard", "Round 1 Attacker plays Probe",
                              "Round 1 Attacker plays Probe", "Round 1 Attacker plays Probe"},
                      Caption{"lblDefenderHand", "", "", ""},
                      Caption{"lblDefenderHand", "\rEnvelopment\rProbe\rReserve",
                              "\nEnvelopment\nProbe\nReserve", "Envelopment\nProbe\nReserve"},
                      Caption{"lblDefenderHand", "\rProbe", "\nProbe", "Probe"}));

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // As a screen reader would: accessibility on, and every update seen here.
    QAccessible::installUpdateHandler(record);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
