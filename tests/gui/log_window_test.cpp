// The battle log on the offscreen platform, on a 1024 x 768 screen: the window on its own (its
// text appended and never rewritten, the cursor left where the user put it, copying), and the
// log of the main window's battles, opened from the Play menu.
#include "app/look.h"
#include "battle/fmLog.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QPlainTextEdit* textOf(QWidget* log) {
    return log->findChild<QPlainTextEdit*>(QStringLiteral("txtLog"));
}

// Every change of the log's document, as (position, removed, added).
struct Changes {
    explicit Changes(QPlainTextEdit* text) {
        QObject::connect(text->document(), &QTextDocument::contentsChange, text,
                         [this](int at, int removed, int added) {
                             seen.push_back({at, removed, added});
                         });
    }
    struct Change {
        int at, removed, added;
    };
    std::vector<Change> seen;
};

TEST(LogWindow, NewLinesAreAppendedAndWhatWasShownStaysUntouched) {
    fmLog log;
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    QPlainTextEdit* text = textOf(&log);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), text);

    log.follow({"one", "two"});
    EXPECT_EQ(log.text(), "one\ntwo");
    EXPECT_EQ(text->document()->blockCount(), 2);

    // The user puts the cursor in the first line and selects part of it; then two more lines
    // come in, and one more.
    QTextCursor cursor(text->document());
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    Changes changes(text);
    log.follow({"one", "two", "three", "four"});
    log.follow({"one", "two", "three", "four"}); // nothing new: nothing happens
    log.follow({"one", "two", "three", "four", "five"});
    EXPECT_EQ(log.text(), "one\ntwo\nthree\nfour\nfive");
    EXPECT_EQ(text->document()->blockCount(), 5);
    ASSERT_EQ(changes.seen.size(), 2u);
    for (const auto& c : changes.seen)
        EXPECT_EQ(c.removed, 0);
    EXPECT_EQ(changes.seen[0].at, 7);  // after "one\ntwo"
    EXPECT_EQ(changes.seen[1].at, 18); // after "...four"
    EXPECT_EQ(text->textCursor().anchor(), 1);
    EXPECT_EQ(text->textCursor().position(), 3);

    // Left at the very end, the cursor stays there too, before the lines that come in.
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    const int end = cursor.position();
    log.follow({"one", "two", "three", "four", "five", "six"});
    EXPECT_EQ(text->textCursor().position(), end);
    EXPECT_FALSE(text->textCursor().hasSelection());
    // So does a selection made backwards from the end.
    QTest::keyClick(text, Qt::Key_Up, Qt::ShiftModifier);
    const QTextCursor selected = text->textCursor();
    ASSERT_TRUE(selected.hasSelection());
    log.follow({"one", "two", "three", "four", "five", "six", "seven"});
    EXPECT_EQ(text->textCursor().anchor(), selected.anchor());
    EXPECT_EQ(text->textCursor().position(), selected.position());
    // After a fresh start, too.
    log.follow({"new"});
    text->moveCursor(QTextCursor::End);
    log.follow({"new", "more"});
    EXPECT_EQ(text->textCursor().position(), 3);
}

TEST(LogWindow, ATellingThatNoLongerBeginsWithTheLinesShownStartsAfresh) {
    fmLog log;
    log.follow({"one", "two"});
    log.follow({});
    EXPECT_EQ(log.text(), "");
    log.follow({"one", "two"});
    log.follow({"one", "other", "three"});
    EXPECT_EQ(log.text(), "one\nother\nthree");
    log.follow({"new"});
    EXPECT_EQ(log.text(), "new");
    EXPECT_EQ(textOf(&log)->document()->blockCount(), 1);
}

TEST(LogWindow, TheTextIsReadOnlySelectableAndInTheProgramsFace) {
    fmLog log;
    log.show();
    QPlainTextEdit* text = textOf(&log);
    EXPECT_EQ(log.windowTitle(), "Battle Log");
    EXPECT_EQ(log.parent(), nullptr);
    EXPECT_FALSE(log.isModal());
    EXPECT_FALSE(log.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(log.palette().color(QPalette::Window), tarvelloBlue());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->textInteractionFlags(),
              Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    for (QWidget* w : {static_cast<QWidget*>(text), log.findChild<QWidget*>("cmdCopy"),
                       log.findChild<QWidget*>("cmdClose")}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->font(), captionFont()) << w->objectName().toStdString();
    }
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(text);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Battle log");
    EXPECT_TRUE(spoken->state().readOnly);
    // Tab leaves the text for Copy and Close, and comes back.
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    const char* order[] = {"cmdCopy", "cmdClose", "txtLog"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

TEST(LogWindow, CopyCtrlShiftCAndCtrlAThenCtrlCCopyTheWholeLog) {
    fmLog log;
    log.follow({"Round 1 one", "Round 2 two"});
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    QPlainTextEdit* text = textOf(&log);
    const QString whole = QStringLiteral("Round 1 one\nRound 2 two");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Copy",
         [&] { QTest::mouseClick(log.findChild<QPushButton*>("cmdCopy"), Qt::LeftButton); }},
        {"Ctrl+Shift+C",
         [&] { QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Ctrl+A, Ctrl+C",
         [&] {
             QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
         }},
    };
    for (const auto& [name, copy] : ways) {
        QApplication::clipboard()->clear();
        text->setTextCursor(QTextCursor(text->document()));
        copy();
        EXPECT_EQ(QApplication::clipboard()->text(), whole) << name;
    }
    // Part of a line, selected by the keyboard.
    text->setTextCursor(QTextCursor(text->document()));
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Round 1 one");
}

TEST(LogWindow, StandsBesideTheMainWindowsControlsOnA1024By768Screen) {
    Program p;
    p.window.Form_Load();
    p.window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.window));
    p.window.menLog_Click();
    fmLog* log = p.window.logWindow();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_TRUE(screen.contains(log->frameGeometry())) << log->frameGeometry().x();
    EXPECT_GE(log->width(), 320);
    EXPECT_GE(log->height(), 400);
    for (QWidget* c : p.window.centralWidget()->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->parentWidget() != p.window.centralWidget())
            continue;
        const QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
        EXPECT_FALSE(at.intersects(log->frameGeometry())) << c->objectName().toStdString();
    }
    p.window.menDef_Click(); // the defender's hand shows, the right-most control
    EXPECT_FALSE(QRect(p.child("lblDefenderHand")->mapToGlobal(QPoint(0, 0)),
                       p.child("lblDefenderHand")->size())
                     .intersects(log->frameGeometry()));
    p.closeAll();
}

} // namespace

int main(int argc, char** argv) {
    // A screen of the size the log must find room on.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
