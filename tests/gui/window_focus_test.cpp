// Which window has the keyboard as windows come and go, on X11 under a window manager with real
// keys typed through the server (xdotool): the desktop, not the program, chooses the window
// that takes the focus when one closes, unless the program says.
#include "battle/fmLog.h"
#include "help/fmHelp.h"
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"

#include <QComboBox>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

/// Types keys through the X server, as a keyboard does, e.g. typeKeys({"Escape"}).
void typeKeys(const QStringList& keys) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

/// Waits until `w` is the active window and the server has given it the keyboard.
bool becomesActive(QWidget* w) {
    return QTest::qWaitFor(
        [w] { return w->isActiveWindow() && QGuiApplication::focusWindow() == w->windowHandle(); },
        10000);
}

class WindowFocusTest : public ::testing::Test, public Program {
  protected:
    void SetUp() override {
        window.Form_Load();
        window.showMaximized();
        ASSERT_TRUE(becomesActive(&window));
    }
    void TearDown() override { closeAll(); }

    /// One card a side: the attacker's Frontal Assault, which the defender's Flank Left cannot
    /// match.
    void drawBattle() {
        random.add(bringToTop({1, 13}));
        Dialogs dialogs({"1", "1", "1", "0", "<no>", "<no>"});
        window.menDraw_Click();
        ASSERT_EQ(child<QComboBox>("cmbAttacker")->count(), 1);
    }
};

struct Closing {
    const char* name;
    const char* usedBefore; // "help" or "log": the window used while the pursuit window is open
    bool byFrame;           // the window manager closes the window, or Escape and Yes do
};

void PrintTo(const Closing& c, std::ostream* os) {
    *os << c.name;
}

class PursuitClosingTest : public WindowFocusTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(PursuitClosingTest, TheMainWindowTakesTheKeysBack) {
    const Closing c = GetParam();
    drawBattle();
    random.add(std::vector<double>(4, face(6)));
    window.cmbAttacker_Click(0);
    ASSERT_NE(pursuit.window(), nullptr);
    ASSERT_TRUE(becomesActive(pursuit.window()));
    // The user reads the help or the log, then goes back to the pursuit window and closes it.
    const bool help = c.usedBefore == std::string("help");
    if (help)
        window.menHelp_Click();
    else
        window.menLog_Click();
    QWidget* used = help ? static_cast<QWidget*>(window.helpWindow())
                         : static_cast<QWidget*>(window.logWindow());
    ASSERT_TRUE(becomesActive(used));
    pursuit.window()->activateWindow();
    ASSERT_TRUE(becomesActive(pursuit.window()));

    if (c.byFrame) {
        QProcess::execute(QStringLiteral("wmctrl"),
                          {QStringLiteral("-c"), QStringLiteral("Pursuit")});
    } else {
        // "Are you Sure?" blocks inside Escape's handler: its answer is typed from there, once
        // the question has the keyboard.
        bool answered = false;
        std::function<void()> answer = [&] {
            QWidget* question = QApplication::activeModalWidget();
            if (question && becomesActive(question)) {
                typeKeys({QStringLiteral("Return")}); // Yes has the focus
                answered = true;
            } else {
                QTimer::singleShot(20, answer);
            }
        };
        QTimer::singleShot(0, answer);
        typeKeys({QStringLiteral("Escape")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return pursuit.window() == nullptr || pursuit.window()->isHidden(); }, 10000));
    EXPECT_TRUE(becomesActive(&window))
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("none"));
    // The keys typed next reach the main window: Tab moves its focus on.
    QWidget* before = QApplication::focusWidget();
    typeKeys({QStringLiteral("Tab")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 10000));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &window);
}

const Closing closings[] = {
    {"EscapeAndYesAfterTheHelp", "help", false},
    {"TheFrameAfterTheLog", "log", true},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, PursuitClosingTest, ::testing::ValuesIn(closings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
