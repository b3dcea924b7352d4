// The draw's prompt dialog and question box, shown again at every prompt and question of every
// draw, hold no more of the toolkit's links after many draws than after one: the toolkit
// links a window to the application while it has the keyboard, and each of these windows
// closes while it has it.
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QtCore/private/qobject_p.h>

namespace {

// How many times the application follows the focus in the window of `dialog`.
qsizetype followed(QWidget* dialog) {
    if (!dialog || !dialog->windowHandle())
        return 0;
    const QObjectList followers =
        QObjectPrivate::get(dialog->windowHandle())->receiverList("focusObjectChanged(QObject*)");
    return followers.count(qApp);
}

class ReshownDialogTest : public ProgramTest {
  public:
    ReshownDialogTest() : ProgramTest(Wait::active) {}
};

TEST_F(ReshownDialogTest, ManyDrawsLeaveNoMoreLinksThanOne) {
    for (int draw = 1; draw <= 5; ++draw) {
        // Each prompt once, and one out of range, shown again; where the general stands: no.
        std::vector<double> shuffle;
        for (int i = 0; i < 48; ++i)
            shuffle.push_back((i * 37 % 48) / 48.0);
        random.add(shuffle);
        Dialogs dialogs({"3", "9", "2", "4", "2", "<no>", "<no>"});
        window.menDraw_Click();
        ASSERT_TRUE(dialogs.allAnswered()) << "draw " << draw;
        ASSERT_EQ(dialogs.seen().size(), 7u);
        // The user comes back to the main window, as the desktop gives it the keyboard back.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "draw " << draw;

        auto* prompt = window.findChild<QInputDialog*>();
        auto* question = window.findChild<QMessageBox*>();
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(question, nullptr);
        // The window with the keyboard is followed once; the others not at all.
        EXPECT_EQ(followed(prompt), 0) << "draw " << draw;
        EXPECT_EQ(followed(question), 0) << "draw " << draw;
        EXPECT_EQ(followed(&window), 1) << "draw " << draw;
    }
}

} // namespace
