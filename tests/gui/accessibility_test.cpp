// What assistive technology is told, on the offscreen platform: every result handed to the
// focused control as its description, the portrait as a button that draws, and the captions
// read as their lines.
#include "app/announce.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

/// One description-changed event as assistive technology receives it.
struct Described {
    QPointer<QObject> object;
    QString text;
};
std::vector<Described> described;

void recordDescriptions(QAccessibleEvent* event) {
    if (event->type() == QAccessible::DescriptionChanged)
        described.push_back(
            {event->object(), event->accessibleInterface()->text(QAccessible::Description)});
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
        described.clear();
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

    /// Picks a card of the attacker's list by the keyboard, in the opened list.
    void pickInOpenedList() {
        auto* list = child<QComboBox>("cmbAttacker");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }

    /// Whether, since event number `from`, the focused control's description changed to `text`:
    /// its last description event carries the text and replaced a different description.
    ::testing::AssertionResult spokenOnTheFocus(std::size_t from, const QString& text,
                                                const QString& before) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return ::testing::AssertionFailure() << "nothing has the focus";
        std::vector<QString> values{before};
        for (std::size_t i = from; i < described.size(); ++i)
            if (described[i].object == focus)
                values.push_back(described[i].text);
        if (values.size() < 2)
            return ::testing::AssertionFailure()
                   << "no description change on " << focus->objectName().toStdString();
        if (values.back() != text || values[values.size() - 2] == text)
            return ::testing::AssertionFailure()
                   << focus->objectName().toStdString() << " ended with \""
                   << values.back().toStdString() << "\" after \""
                   << values[values.size() - 2].toStdString() << "\"";
        if (spoken(focus)->text(QAccessible::Description) != text)
            return ::testing::AssertionFailure() << "the description did not stay";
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

TEST_F(AccessibilityTest, EveryResultIsSpokenOnTheFocusedControl) {
    std::size_t from = described.size();
    QString before = QApplication::focusWidget()->accessibleDescription();
    draw();
    EXPECT_TRUE(spokenOnTheFocus(from, drawSummary, before)) << "the draw";

    random.values = {face(6), face(6)};
    from = described.size();
    pickInOpenedList();
    EXPECT_EQ(cards.roundNumber, 1);
    EXPECT_TRUE(spokenOnTheFocus(from, "Round   1 Card Frontal Assault matched play again", ""))
        << "a pick";

    // The battle's end: the focus moves to the pursuit window, and the result goes with it.
    random.values = {face(6)};
    from = described.size();
    pickInOpenedList();
    ASSERT_NE(pursuit.window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pursuit.window()));
    EXPECT_EQ(QApplication::focusWidget()->window(), pursuit.window());
    EXPECT_TRUE(spokenOnTheFocus(from, "No more cards to play, Attacker loses", ""))
        << "the pick that ends the battle";

    // Pursue twice with the same dice: the same two lines, spoken both times.
    auto* pursue = pursuit.window()->findChild<QPushButton*>("cmdPursue");
    pursue->setFocus(Qt::TabFocusReason);
    const QString losses = "Winner loses  0 CUs with no elephants\n"
                           "Loser loses  1 CUs with no elephants";
    before = "";
    for (int press = 1; press <= 2; ++press) {
        random.values = {face(1), face(1)};
        from = described.size();
        QTest::keyClick(pursue, Qt::Key_Space);
        EXPECT_TRUE(spokenOnTheFocus(from, losses, before)) << "Pursue, press " << press;
        before = losses;
    }
}

TEST_F(AccessibilityTest, ADrawThatEndsEarlyAndClearSpeakNothing) {
    questions.entries = {"3", ""};
    window.menDraw_Click();
    window.menClear_Click();
    EXPECT_EQ(questions.asked.size(), 2u);
    EXPECT_TRUE(described.empty());
}

TEST_F(AccessibilityTest, AResultLeavesTheControlWhenTheFocusLeavesIt) {
    auto* head = child("picHead");
    auto* list = child("cmbAttacker");
    head->setFocus(Qt::TabFocusReason);
    announce("first", &window);
    EXPECT_EQ(head->accessibleDescription(), "first");

    // The next result goes to the next focused control; the portrait gets its own text back.
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(head->accessibleDescription(), "Click to draw a battle");
    announce("second", &window);
    EXPECT_EQ(list->accessibleDescription(), "second");
    head->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->accessibleDescription(), "");

    // With no control focused, the window's focus control carries it.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    QCoreApplication::processEvents();
    announce("third", &window);
    EXPECT_EQ(window.focusWidget()->accessibleDescription(), "third");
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return !questions.asked.empty(); }, 2000));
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
    QAccessible::installUpdateHandler(recordDescriptions);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
