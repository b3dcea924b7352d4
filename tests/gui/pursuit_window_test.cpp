// The pursuit window on the offscreen platform: layout, the presses through the real dice
// rules, and its life from creation to destruction.
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/waits.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <vector>

namespace {

/// What a modal message box showed before the test answered it.
struct Box {
    // The texts are copied out, so they can still be checked when the box itself is gone.
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // True when the box offers exactly Yes and No; a further button makes it false.
    bool yesAndNo = false;
};

/// The answer to one modal message box, filled in once the box has been answered.
struct Answer {
    // Empty until a box has been found. The tests assert it before reading through it, so a box
    // that did not come fails there.
    std::optional<Box> box;
    bool stop = false; // stops waiting for a box that is not to come
};

void poll(QMessageBox::StandardButton button, std::shared_ptr<Answer> answer,
          QDeadlineTimer deadline) {
    QTimer::singleShot(10, [=] {
        if (answer->stop || deadline.hasExpired())
            return;
        // Answered once active, as the user answers it: answered earlier, its activation
        // would come after it had closed.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) {
            poll(button, answer, deadline);
            return;
        }
        answer->box = Box{box->text(), box->windowTitle(), box->icon(),
                          box->standardButtons() == (QMessageBox::Yes | QMessageBox::No)};
        box->button(button)->click();
    });
}

/// Answers the next modal message box with `button`, if it comes soon. Scheduled before
/// the call that blocks; polls until the box is up, records what it shows, then presses.
std::shared_ptr<Answer> answerNextBox(QMessageBox::StandardButton button) {
    auto answer = std::make_shared<Answer>();
    poll(button, answer, QDeadlineTimer(patience));
    return answer;
}

/// Lets closed windows finish their deferred deletion.
void settle() {
    // An explicit send of the DeferredDelete events is needed, since processEvents() by itself
    // does not carry out such deletions outside a running event loop. Destroying a window can post
    // further events and deletions, so the two steps are repeated.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Each test gets a battle, dice and display of its own, so draws and reseeds are counted from the
// start of that test. The usual course is shown(), then values put into `random`, then
// press("cmdPursue"), which uses them up before it returns, then win() and lose() to read the
// result from the labels.
class PursuitWindowTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // No box may be left waiting for an answer.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    fmPursuit* shown() {
        display.showPursuit();
        fmPursuit* w = display.window();
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The control is looked up in the window that `display` holds now, so after closing and
    // showing again this finds the new window's controls. There must be a window at the time of
    // the call.
    template <typename W> W* child(const char* name) {
        W* w = display.window()->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString win() { return child<QLabel>("lblWin")->text(); }
    QString lose() { return child<QLabel>("lblLose")->text(); }
    // Returns once the click has been handled. For cmdClose that includes the question it asks, so
    // its answer has to be scheduled first.
    void press(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }

    // `cards` and `random` are declared before `display`, which is built on them and so has to be
    // destroyed before them.
    Cards cards;
    ScriptedRandom random;
    PursuitWindow display{cards, random};
};

TEST_F(PursuitWindowTest, ControlsStandAtTheirPlacesWithTheirCaptions) {
    fmPursuit* w = shown();
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
    EXPECT_EQ(w->windowTitle(), "Pursuit");
    // The place counts from the primary screen's corner: with that corner at (1920, 0) the window
    // is expected at (2201, 328).
    EXPECT_EQ(w->geometry(), QRect(281, 328, 350, 191).translated(screen));
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(128, 128, 255));

    // `place` is relative to the control's parent. The option buttons lie in the frame, so opt1CU
    // at (8, 24) in a frame at (16, 8) is at (24, 32) in the window.
    struct Row {
        const char* name;
        QRect place;
        QString caption;
    };
    const Row rows[] = {
        {"fraSize", {16, 8, 153, 105}, "Loser Force Size"},
        {"opt1CU", {8, 24, 97, 25}, "1-4 CUs"},
        {"opt5CU", {8, 64, 81, 33}, "5+ CUs"},
        {"lblWin", {176, 16, 153, 33}, "Winner Losses"},
        {"lblLose", {176, 72, 153, 33}, "Loser Losses"},
        {"cmdPursue", {40, 128, 105, 33}, "Pursue"},
        {"cmdClose", {208, 128, 105, 33}, "Close"},
    };
    for (const Row& row : rows) {
        QWidget* c = child<QWidget>(row.name);
        EXPECT_EQ(c->geometry(), row.place) << row.name;
        QString caption;
        // Radio and push buttons are both QAbstractButtons, so one cast serves them. A control of
        // any other kind leaves the caption empty and fails the comparison.
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            caption = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            caption = g->title();
        EXPECT_EQ(caption, row.caption) << row.name;
        // What a screen reader speaks for the control.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(spoken, nullptr) << row.name;
        EXPECT_EQ(spoken->text(QAccessible::Name), row.caption) << row.name;
    }
    EXPECT_EQ(child<QRadioButton>("opt1CU")->parent(), child<QGroupBox>("fraSize"));
    EXPECT_EQ(child<QRadioButton>("opt5CU")->parent(), child<QGroupBox>("fraSize"));

    // Only the frame's caption is in Times New Roman; everything else keeps the window's font.
    const QFont caption = child<QGroupBox>("fraSize")->font();
    EXPECT_EQ(caption.family(), "Times New Roman");
    EXPECT_DOUBLE_EQ(caption.pointSizeF(), 9.75);
    EXPECT_EQ(caption.weight(), QFont::Normal);
    // The option buttons are the ones at risk: they are children of the frame, and Qt passes a
    // widget's font down to its children unless they have their own.
    for (const char* name : {"opt1CU", "opt5CU", "lblWin", "lblLose", "cmdPursue", "cmdClose"})
        EXPECT_EQ(child<QWidget>(name)->font(), w->font()) << name;

    for (const char* name : {"lblWin", "lblLose"})
        EXPECT_TRUE(child<QLabel>(name)->wordWrap()) << name;
    for (const char* name : {"cmdPursue", "cmdClose"})
        EXPECT_EQ(child<QPushButton>(name)->palette().color(QPalette::Button),
                  QColor(128, 128, 255))
            << name;
    // This is what makes Enter on an option button ask about closing, as a later test checks.
    EXPECT_TRUE(child<QPushButton>("cmdClose")->isDefault());

    // Focus starts on the first option button and runs through the window in reading order.
    EXPECT_EQ(w->focusWidget(), child<QWidget>("opt1CU"));
    QWidget* next = child<QWidget>("opt1CU");
    for (const char* name : {"opt5CU", "cmdPursue", "cmdClose"}) {
        // The focus chain holds every widget of the window, so those that take no focus, such as
        // the labels, are stepped over. The chain is a ring and opt1CU takes focus, so the loop
        // ends. It also stops at opt5CU, which Tab passes by while opt1CU is chosen.
        do
            next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(next, child<QWidget>(name)) << name;
    }

    // A label's caption is what a screen reader reads: no fixed accessible names.
    for (const char* name : {"lblWin", "lblLose"})
        EXPECT_TRUE(child<QLabel>(name)->accessibleName().isEmpty()) << name;
}

TEST_F(PursuitWindowTest, PursueReadsTheBattleAtEachPress) {
    shown();
    EXPECT_TRUE(child<QRadioButton>("opt1CU")->isChecked());

    // Set after the window was shown, so a window that had read the battle when it was created
    // would give another result.
    cards.roundNumber = 1;
    cards.decidingCard = card::FrontalAssault;
    random.values = {face(6), face(3)};
    press("cmdPursue");
    EXPECT_EQ(win(), "Winner loses  1 CUs with 1 elephant");
    EXPECT_EQ(lose(), "Loser loses  3 CUs with 1 elephant");
    // Two reseeds a press, one for each die drawn: 2 here and 6 after the third press.
    EXPECT_EQ(random.reseeds, 2);

    // A new battle ended meanwhile, and the loser is larger: the next press sees both.
    cards.roundNumber = 5;
    cards.decidingCard = card::Envelopment;
    QTest::mouseClick(child<QRadioButton>("opt5CU"), Qt::LeftButton);
    random.values = {face(6), face(4)};
    press("cmdPursue");
    EXPECT_EQ(win(), "Winner loses  0 CUs with no elephants");
    EXPECT_EQ(lose(), "Loser loses  5 CUs with no elephants");

    // Same battle and same size, other dice: only the loser's result changes.
    random.values = {face(2), face(5)};
    press("cmdPursue");
    EXPECT_EQ(win(), "Winner loses  0 CUs with no elephants");
    EXPECT_EQ(lose(), "Loser loses all units");
    EXPECT_EQ(random.reseeds, 6);
    // The last press took both of its values and asked for no third.
    EXPECT_TRUE(random.values.empty());
}

TEST_F(PursuitWindowTest, CloseAsksAndOnlyYesDestroysTheWindow) {
    // A QPointer turns null when its window is destroyed, which tells a destroyed window from a
    // hidden one.
    QPointer<fmPursuit> w = shown();
    cards.roundNumber = 2;
    random.values = {face(5), face(1)};
    press("cmdPursue");
    const QString won = win(), lost = lose();

    const auto no = answerNextBox(QMessageBox::No);
    press("cmdClose");
    ASSERT_TRUE(no->box);
    EXPECT_EQ(no->box->text, "Are you Sure?");
    EXPECT_EQ(no->box->title, "Close");
    EXPECT_EQ(no->box->icon, QMessageBox::Question);
    EXPECT_TRUE(no->box->yesAndNo);
    // Done before looking at the window, so that a deletion wrongly scheduled by No would have
    // taken effect by now.
    settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(win(), won);
    EXPECT_EQ(lose(), lost);

    const auto yes = answerNextBox(QMessageBox::Yes);
    press("cmdClose");
    ASSERT_TRUE(yes->box);
    settle();
    EXPECT_FALSE(w);
    EXPECT_EQ(display.window(), nullptr);
}

TEST_F(PursuitWindowTest, TheFrameClosesItWithoutAsking) {
    QPointer<fmPursuit> w = shown();
    // Answers a box only if one wrongly appears.
    const auto unasked = answerNextBox(QMessageBox::No);
    QCloseEvent fromFrame;
    QCoreApplication::sendEvent(w->windowHandle(), &fromFrame);
    settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(drained()); // a box asked for later would be up and answered by now
    EXPECT_FALSE(unasked->box);
    unasked->stop = true;
}

TEST_F(PursuitWindowTest, EscapeAsksAsCloseDoes) {
    // From every control: No keeps the window and its results, Yes closes and destroys it.
    for (const char* from : {"opt1CU", "cmdPursue", "cmdClose"}) {
        for (const bool yes : {false, true}) {
            QPointer<fmPursuit> w = shown();
            // Without an active window focusWidget() may be null, and the key below would have no
            // receiver.
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            random.values = {face(1), face(1)};
            // Pressed before the focus is set, as the click can move the focus to cmdPursue.
            press("cmdPursue");
            const QString won = win(), lost = lose();
            child<QWidget>(from)->setFocus();
            const auto answer = answerNextBox(yes ? QMessageBox::Yes : QMessageBox::No);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_TRUE(answer->box) << from;
            EXPECT_EQ(answer->box->text, "Are you Sure?");
            EXPECT_EQ(answer->box->title, "Close");
            EXPECT_EQ(answer->box->icon, QMessageBox::Question);
            EXPECT_TRUE(answer->box->yesAndNo);
            settle();
            if (yes) {
                EXPECT_FALSE(w) << from;
                continue;
            }
            ASSERT_TRUE(w) << from;
            EXPECT_TRUE(w->isVisible()) << from;
            EXPECT_EQ(win(), won) << from;
            EXPECT_EQ(lose(), lost) << from;
            // After No the window is still open. It is closed here so that the next round starts
            // with a new one instead of getting this one back.
            w->close();
            settle();
        }
    }
}

TEST_F(PursuitWindowTest, ShownAgainAfterClosingItStartsAfresh) {
    QPointer<fmPursuit> first = shown();
    QTest::mouseClick(child<QRadioButton>("opt5CU"), Qt::LeftButton);
    random.values = {face(1), face(1)};
    press("cmdPursue");
    // No settle() follows, so the next window is asked for while the deletion of this one may
    // still be waiting.
    first->close();

    fmPursuit* second = shown();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(win(), "Winner Losses");
    EXPECT_EQ(lose(), "Loser Losses");
    EXPECT_TRUE(child<QRadioButton>("opt1CU")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("opt5CU")->isChecked());
    settle();
    EXPECT_FALSE(first);
    // The end of the first window must not make the display forget the second.
    EXPECT_EQ(display.window(), second);
}

// The window made afresh at every battle's end is drawn from the same palette as the one
// before it, identity and all: the style keeps what it draws under that identity, and with a
// new one at every window it kept every battle's buttons anew.
TEST_F(PursuitWindowTest, EveryWindowIsDrawnFromOnePalette) {
    std::vector<qint64> identities;
    for (int battle = 0; battle < 3; ++battle) {
        fmPursuit* w = shown();
        w->grab();
        identities.push_back(w->palette().cacheKey());
        for (const char* name : {"cmdPursue", "cmdClose", "lblWin", "lblLose"})
            identities.push_back(child<QWidget>(name)->palette().cacheKey());
        EXPECT_EQ(child<QPushButton>("cmdClose")->palette().color(QPalette::Button),
                  QColor(128, 128, 255));
        w->close();
        settle();
    }
    EXPECT_EQ(std::count(identities.begin(), identities.end(), identities.front()),
              std::ptrdiff_t(identities.size()));
}

TEST_F(PursuitWindowTest, ShowingItWhileOpenBringsTheSameWindowToTheFront) {
    QWidget other;
    other.show();
    fmPursuit* w = shown();
    QTest::mouseClick(child<QRadioButton>("opt5CU"), Qt::LeftButton);
    random.values = {face(1), face(1)};
    press("cmdPursue");
    const QString won = win(), lost = lose();

    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Both behind another window and minimized, so showPursuit() has to restore it as well as
    // activate it.
    w->showMinimized();
    display.showPursuit();
    EXPECT_EQ(display.window(), w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(win(), won);
    EXPECT_EQ(lose(), lost);
    EXPECT_TRUE(child<QRadioButton>("opt5CU")->isChecked());
    const auto all = QApplication::topLevelWidgets();
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(),
                      [](QWidget* t) { return qobject_cast<fmPursuit*>(t) && t->isVisible(); }),
        1);
}

TEST_F(PursuitWindowTest, OpenPursuitAndHelpWindowsDoNotKeepTheProgramRunning) {
    // The main window stands for the program: closing it ends the program's event loop even
    // with the pursuit and help windows open, and ending the program closes them too.
    QWidget main;
    main.show();
    shown();
    fmHelp help;
    help.showHelp();
    QTimer::singleShot(0, &main, &QWidget::close);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    bool keptRunning = false;
    QObject::connect(&stillRunning, &QTimer::timeout, [&keptRunning] {
        keptRunning = true;
        QCoreApplication::quit();
    });
    stillRunning.start(patience); // a safety net only
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    QApplication::exec();
    EXPECT_FALSE(keptRunning);
    settle();
    EXPECT_EQ(display.window(), nullptr);
    EXPECT_FALSE(help.isVisible());
}

TEST_F(PursuitWindowTest, TheSizeChosenHoweverItWasChosenIsTheOnePursued) {
    const std::pair<const char*, void (*)(QRadioButton*)> ways[] = {
        {"a click", [](QRadioButton* o) { QTest::mouseClick(o, Qt::LeftButton); }},
        {"Down from 1-4 CUs",
         [](QRadioButton* o) {
             EXPECT_TRUE(QTest::qWaitForWindowActive(o->window()));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
         }},
        {"its toggle action",
         [](QRadioButton* o) {
             QAccessible::queryAccessibleInterface(o)->actionInterface()->doAction(
                 QAccessibleActionInterface::toggleAction());
         }},
        {"its press action", [](QRadioButton* o) {
             QAccessible::queryAccessibleInterface(o)->actionInterface()->doAction(
                 QAccessibleActionInterface::pressAction());
             EXPECT_TRUE(pressesDone());
         }}};
    cards.roundNumber = 5;
    cards.decidingCard = card::Envelopment;
    for (const auto& [way, choose] : ways) {
        shown();
        choose(child<QRadioButton>("opt5CU"));
        EXPECT_TRUE(child<QRadioButton>("opt5CU")->isChecked()) << way;
        random.values = {face(6), face(4)};
        press("cmdPursue");
        EXPECT_EQ(lose().toStdString(), "Loser loses  5 CUs with no elephants") << way;
        display.window()->close();
        settle();
    }
}

TEST_F(PursuitWindowTest, TheKeyboardWalksTheWindowWithTheStandardKeys) {
    fmPursuit* w = shown();
    // focused() and key() both go through the application's focus widget, which is null while no
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    // Tab stops at the chosen option of the frame only; the arrows choose within it.
    EXPECT_EQ(focused(), "opt1CU");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "cmdPursue");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "cmdClose");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "opt1CU");
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), "opt5CU");
    EXPECT_TRUE(child<QRadioButton>("opt5CU")->isChecked());
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "cmdPursue");
    // Going back also ends at the chosen option, now opt5CU, not at the frame's first one.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "opt5CU");

    // Space presses the focused button.
    key(Qt::Key_Tab);
    random.values = {face(1), face(1)};
    key(Qt::Key_Space);
    EXPECT_EQ(lose(), "Loser loses  2 CUs with no elephants");
    // The new result is what a screen reader finds in the label.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(child<QLabel>("lblLose"))->text(QAccessible::Name),
        "Loser loses  2 CUs with no elephants");
}

TEST_F(PursuitWindowTest, EnterOnAnOptionButtonPressesCloseNotPursue) {
    fmPursuit* w = shown();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const char* option : {"opt1CU", "opt5CU"}) {
        auto* opt = child<QRadioButton>(option);
        opt->setFocus();
        const auto answer = answerNextBox(QMessageBox::No);
        // A radio button does not use Return, so the key passes up to the window, which presses
        // its default button, cmdClose.
        QTest::keyClick(opt, Qt::Key_Return);
        ASSERT_TRUE(answer->box) << option;
        EXPECT_EQ(answer->box->text, "Are you Sure?");
        EXPECT_EQ(win(), "Winner Losses") << option;
        // No die was drawn, so Pursue was not pressed along with Close. The No above keeps the
        // window open for the second option.
        EXPECT_EQ(random.drawn, 0) << option;
    }
}

TEST_F(PursuitWindowTest, EnterOnAFocusedPursueButtonPursues) {
    fmPursuit* w = shown();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    child<QPushButton>("cmdPursue")->setFocus();
    random.values = {face(1), face(3)};
    // The focused push button takes Enter ahead of the default cmdClose. No answer is scheduled,
    // because no box is expected.
    QTest::keyClick(child<QPushButton>("cmdPursue"), Qt::Key_Return);
    EXPECT_EQ(win(), "Winner loses  0 CUs with no elephants");
    EXPECT_EQ(lose(), "Loser loses  2 CUs with no elephants");
}

} // namespace
