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
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

// A list of lines as the log shows them, one a line, in a failure's message.
void PrintTo(const QStringList& lines, std::ostream* os) {
    *os << "\n  " << lines.join(QStringLiteral("\n  ")).toStdString();
}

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

// What assistive technology is told of the log's text.
struct Told {
    QAccessible::Event type;
    QString text;
};
std::vector<Told> told;
QObject* watched = nullptr;

void recordTextEvents(QAccessibleEvent* event) {
    if (!watched || event->object() != watched)
        return;
    QString text;
    if (event->type() == QAccessible::TextInserted)
        text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    told.push_back({event->type(), text});
}

TEST(LogWindow, AScreenReaderIsToldTheNewLinesOnlyAndTheCaretStays) {
    fmLog log;
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    ASSERT_TRUE(QAccessible::isActive());
    log.follow({"one"});
    textOf(&log)->moveCursor(QTextCursor::End); // where an insertion would carry it along
    told.clear();
    watched = textOf(&log);
    log.follow({"one", "two", "three"});
    log.follow({"one", "two", "three"});
    log.follow({"one", "two", "three", "four"});
    watched = nullptr;
    const QChar next(QChar::ParagraphSeparator);
    // A caret left at the very end stands where the insertion goes: the insertion drags the
    // selection's anchor along, and it is put back at once, which is told as two selection
    // changes that add up to none. Neither the caret nor the earlier text is told as changed.
    std::erase_if(told, [](const Told& t) { return t.type == QAccessible::TextSelectionChanged; });
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].type, QAccessible::TextInserted);
    EXPECT_EQ(told[0].text, QString(next) + "two" + next + "three");
    EXPECT_EQ(told[1].type, QAccessible::TextInserted);
    EXPECT_EQ(told[1].text, QString(next) + "four");
    EXPECT_EQ(textOf(&log)->textCursor().position(), 3);
    EXPECT_FALSE(textOf(&log)->textCursor().hasSelection());
}

TEST(LogWindow, EveryOtherStepStandsOnABandAcrossAllItsLines) {
    fmLog log;
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    QPlainTextEdit* text = textOf(&log);
    const std::string wrapped(200, 'w');
    log.follow({"first", "second " + wrapped, "third", "fourth"});
    const QImage shown = text->viewport()->grab().toImage();
    const QColor base = shown.pixelColor(shown.width() - 3, shown.height() - 3); // below the text
    // At the far right of each line of each step, where no letter stands.
    for (QTextBlock b = text->document()->firstBlock(); b.isValid(); b = b.next()) {
        const bool banded = b.blockNumber() % 2 == 1;
        ASSERT_GE(b.layout()->lineCount(), b.blockNumber() == 1 ? 2 : 1);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            QTextCursor start(b);
            start.setPosition(b.position() + b.layout()->lineAt(i).textStart());
            const int y = text->cursorRect(start).center().y();
            const QColor at = shown.pixelColor(shown.width() - 3, y);
            EXPECT_EQ(at != base, banded) << "step " << b.blockNumber() << ", line " << i;
        }
    }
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
    // In front of the maximised main window, whichever of the two the user works in.
    EXPECT_EQ(log->windowHandle()->transientParent(), p.window.windowHandle());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_TRUE(screen.contains(log->frameGeometry())) << log->frameGeometry().x();
    EXPECT_GE(log->width(), 280);
    EXPECT_GE(log->height(), 400);
    p.window.findChild<QAction*>("menOdds")->trigger(); // the odds panel, right of the hand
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

class BattleLogTest : public ProgramTest {
  protected:
    QComboBox* attackerList() { return child<QComboBox>("cmbAttacker"); }
    fmLog* log() { return window.logWindow(); }
    QStringList lines() { return log()->text().split('\n', Qt::SkipEmptyParts); }
    void openLog() {
        child<QAction>("menLog")->trigger();
        ASSERT_NE(log(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(log()));
    }

    /// Attacker Flank Left, Probe, Reserve (rating 2); defender Flank Left, Frontal Assault,
    /// Probe (rating 3); Tarvello with neither side.
    void drawBattle() {
        random.add(bringToTop({45, 13, 31, 14, 32, 7}));
        Dialogs dialogs({"3", "2", "3", "3", "<no>", "<no>"});
        child<QAction>("menDraw")->trigger();
        ASSERT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(attackerList()->count(), 3);
    }
    /// The user opens the attacker's list and plays the card it highlights, the first.
    void pickFirst() {
        attackerList()->showPopup();
        QTest::keyClick(attackerList()->view(), Qt::Key_Return);
    }
    QString pursuitLine(const char* size) {
        fmPursuit* p = pursuit.window();
        return QStringLiteral("Pursue, the loser's force %1: %2; %3.")
            .arg(QLatin1String(size), p->findChild<QLabel*>("lblWin")->text(),
                 p->findChild<QLabel*>("lblLose")->text());
    }
};

TEST_F(BattleLogTest, BattleLogComesLastInThePlayMenuAndOpensOneWindow) {
    QStringList items;
    for (QAction* a : child<QMenu>("menPlay")->actions())
        items << a->text();
    EXPECT_EQ(items.mid(0, 6), (QStringList{"Draw", "Clear", "View Defender", "Hide Defender",
                                            "Help", "Battle Log"}));
    EXPECT_EQ(child<QAction>("menLog")->text(), "Battle Log");
    EXPECT_EQ(window.logWindow(), nullptr);

    openLog();
    fmLog* first = log();
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(QApplication::focusWidget(), textOf(first));
    first->showMinimized();
    window.menLog_Click(); // again while it is open
    EXPECT_EQ(log(), first);
    EXPECT_FALSE(first->isMinimized());
    QTest::mouseClick(first->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    EXPECT_TRUE(first->isHidden());
    window.menLog_Click();
    EXPECT_EQ(log(), first);
    EXPECT_TRUE(first->isVisible());
    const auto all = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](QWidget* w) { return qobject_cast<fmLog*>(w) != nullptr; }),
              1);
    QTest::keyClick(textOf(first), Qt::Key_Escape);
    EXPECT_TRUE(first->isHidden());
    window.menLog_Click();
    // The main window's close box takes it along.
    window.close();
    EXPECT_TRUE(first->isHidden());
}

TEST_F(BattleLogTest, TellsAScriptedBattleLineByLineAsItIsPlayed) {
    openLog();
    drawBattle();
    // The defender's hand is hidden: the log tells the attacker's hand alone.
    const QStringList drawn = {
        "Drawn: attacker 3 cards, rating 2; defender 3 cards, rating 3; Tarvello is with "
        "neither side.",
        "The attacker's hand as dealt: Flank Left, Probe, Reserve."};
    EXPECT_EQ(lines(), drawn);

    // From here on every change only adds to the end.
    Changes changes(textOf(log()));
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst(); // Flank Left
    const QStringList first = {
        "Round 1: the attacker plays Flank Left.",
        "The defender matches Flank Left with his Flank Left.",
        "The defender rolls 2 against his rating 3: he seizes the initiative.",
        "Round 2: the defender plays Probe.",
        "The attacker answers Probe with his Probe (slot 2).",
        "The defender rolls 5 against his rating 3: he does not seize the initiative.",
        "The attacker rolls 3.50 against his rating 2: it decides nothing, as his card and the "
        "defender's are both Probe.",
    };
    EXPECT_EQ(lines(), drawn + first);
    ASSERT_EQ(attackerList()->count(), 1);

    // The Reserve, played as Frontal Assault, is the attacker's last card.
    QTest::mouseClick(child("optFA"), Qt::LeftButton);
    random.add({(3.5 - 1) / 6});
    pickFirst();
    const QStringList second = {
        "Round 3: the attacker plays Reserve as Frontal Assault.",
        "The attacker's last card cannot be matched.",
        "The attacker rolls 3.50 against his rating 2: it decides nothing, as the defender did "
        "not match.",
        "No more cards to play: the attacker loses.",
    };
    EXPECT_EQ(lines(), drawn + first + second);
    ASSERT_NE(pursuit.window(), nullptr);

    // Two presses of Pursue, one for each force size.
    random.add({face(3), face(4), face(6), face(1)});
    QTest::mouseClick(pursuit.window()->findChild<QPushButton*>("cmdPursue"), Qt::LeftButton);
    const QString small = pursuitLine("1-4 CUs");
    QTest::mouseClick(pursuit.window()->findChild<QRadioButton*>("opt5CU"), Qt::LeftButton);
    QTest::mouseClick(pursuit.window()->findChild<QPushButton*>("cmdPursue"), Qt::LeftButton);
    const QString large = pursuitLine("5+ CUs");
    EXPECT_NE(small, large);
    EXPECT_EQ(lines(), drawn + first + second + QStringList({small, large}));
    EXPECT_TRUE(random.values.empty());

    ASSERT_EQ(changes.seen.size(), 4u); // one insertion a pick and a press
    for (const auto& c : changes.seen)
        EXPECT_EQ(c.removed, 0);
}

TEST_F(BattleLogTest, ClearAndANewDrawStartItAfreshAndAClosedLogCatchesUp) {
    drawBattle();
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    openLog(); // opened in the middle: the battle so far
    EXPECT_EQ(lines().size(), 9);
    EXPECT_TRUE(lines()[0].startsWith("Drawn:"));

    child<QAction>("menClear")->trigger();
    EXPECT_EQ(log()->text(), "");

    drawBattle();
    EXPECT_EQ(lines().size(), 2);
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    EXPECT_EQ(lines().size(), 9);
    drawBattle(); // no Clear: the draw starts it afresh too
    EXPECT_EQ(lines().size(), 2);

    // Closed, it still follows, and shows the battle so far when it comes back.
    log()->cmdClose_Click();
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    window.menLog_Click();
    EXPECT_EQ(lines().size(), 9);
    EXPECT_EQ(lines()[2], "Round 1: the attacker plays Flank Left.");

    // A draw given up at its first prompt leaves the log empty, as the battle is.
    Dialogs dialogs({"<cancel>"});
    child<QAction>("menDraw")->trigger();
    EXPECT_EQ(log()->text(), "");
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
    // Accessibility on, as with a screen reader, and its updates seen here.
    QAccessible::installUpdateHandler(recordTextEvents);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
