// The battle log on the offscreen platform, on a 1024 x 768 screen: the window on its own (its
// steps appended, each one item however wrapped, the current step left where the user put it,
// copying), and the log of the main window's battles, opened from the Play menu.
#include "app/announce.h"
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
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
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

QListWidget* stepsOf(QWidget* log) {
    return log->findChild<QListWidget*>(QStringLiteral("lstLog"));
}

QStringList itemsOf(QWidget* log) {
    QStringList items;
    for (int row = 0; row < stepsOf(log)->count(); ++row)
        items << stepsOf(log)->item(row)->text();
    return items;
}

// Every change of the log's steps: rows inserted and removed (first, last), rows told anew.
struct Changes {
    explicit Changes(QListWidget* steps) {
        QAbstractItemModel* model = steps->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, steps,
                         [this](const QModelIndex&, int first, int last) {
                             inserted.push_back({first, last});
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, steps,
                         [this](const QModelIndex&, int first, int last) {
                             removed.push_back({first, last});
                         });
        QObject::connect(model, &QAbstractItemModel::dataChanged, steps,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             for (int row = from.row(); row <= to.row(); ++row)
                                 retold.push_back(row);
                         });
    }
    std::vector<std::pair<int, int>> inserted, removed;
    std::vector<int> retold;
};

TEST(LogWindow, NewStepsAreAppendedAndWhatWasShownStaysUntouched) {
    fmLog log;
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    QListWidget* steps = stepsOf(&log);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), steps);

    log.follow({"one", "two"});
    EXPECT_EQ(log.text(), "one\ntwo\n");
    EXPECT_EQ(itemsOf(&log), (QStringList{"one", "two"}));

    // The user goes to the first step; then two more come in, and one more.
    QTest::keyClick(steps, Qt::Key_Home);
    ASSERT_EQ(steps->currentRow(), 0);
    Changes changes(steps);
    log.follow({"one", "two", "three", "four"});
    log.follow({"one", "two", "three", "four"}); // nothing new: nothing happens
    log.follow({"one", "two", "three", "four", "five"});
    EXPECT_EQ(log.text(), "one\ntwo\nthree\nfour\nfive\n");
    EXPECT_EQ(changes.inserted, (std::vector<std::pair<int, int>>{{2, 3}, {4, 4}}));
    EXPECT_TRUE(changes.removed.empty());
    EXPECT_TRUE(changes.retold.empty());
    EXPECT_EQ(steps->currentRow(), 0);
    EXPECT_EQ(steps->selectedItems(), QList<QListWidgetItem*>{steps->item(0)});

    // Left on the newest step, the user stays there too, before the steps that come in.
    QTest::keyClick(steps, Qt::Key_End);
    log.follow({"one", "two", "three", "four", "five", "six"});
    EXPECT_EQ(steps->currentRow(), 4);
}

// What assistive technology is told of the log's steps.
std::vector<QAccessible::Event> told;
std::vector<int> focusedChildren; // the child of each focus event, -1 for the list itself
QObject* watched = nullptr;

void recordEvents(QAccessibleEvent* event) {
    if (!watched || event->object() != watched)
        return;
    told.push_back(event->type());
    if (event->type() == QAccessible::Focus)
        focusedChildren.push_back(event->child());
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        if (change->modelChangeType() != QAccessibleTableModelChangeEvent::RowsInserted)
            told.push_back(QAccessible::InvalidEvent); // anything but an insertion fails
    }
}

TEST(LogWindow, AScreenReaderIsToldTheNewStepsOnlyAndTheCurrentStepStays) {
    fmLog log;
    log.follow({"one"});
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    ASSERT_TRUE(QAccessible::isActive());
    told.clear();
    watched = stepsOf(&log);
    log.follow({"one", "two", "three"});
    log.follow({"one", "two", "three"});
    log.follow({"one", "two", "three", "four"});
    watched = nullptr;
    // Two insertions; no step read again, no focus or selection moved.
    EXPECT_EQ(told, (std::vector<QAccessible::Event>{QAccessible::TableModelChanged,
                                                     QAccessible::TableModelChanged}));
    EXPECT_EQ(stepsOf(&log)->currentRow(), 0);
}

TEST(LogWindow, EachStepIsOneItemWrappedWholeHoweverTheWindowIsSized) {
    fmLog log;
    const std::string long_ =
        "The attacker rolls 3.50 against his rating 2: it decides nothing, as his card and the "
        "defender's are both Probe.";
    log.follow({"Round 1: the attacker plays Flank Left.", long_, "short"});
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    QListWidget* steps = stepsOf(&log);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(steps);
    ASSERT_NE(list, nullptr);
    const int line = QFontMetrics(steps->font()).lineSpacing();
    for (const int width : {280, 480, 900}) {
        log.resize(width, 400);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return steps->viewport()->width() < width &&
                       steps->visualItemRect(steps->item(1)).width() <= steps->viewport()->width();
            },
            5000))
            << width;
        const QRect wrapped = steps->visualItemRect(steps->item(1));
        // At 280 and 480 the long step takes two lines or more, at 900 one; always one item.
        EXPECT_EQ(wrapped.height() >= 2 * line, width < 900) << width;
        EXPECT_GE(steps->visualItemRect(steps->item(2)).top(), wrapped.bottom()) << width;
        // The screen reader reads the whole step as one list item, whatever the width.
        ASSERT_EQ(list->childCount(), 3) << width;
        QAccessibleInterface* item = list->child(1);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromStdString(long_)) << width;
    }
}

TEST(LogWindow, EveryOtherStepStandsOnABandAcrossAllItsLines) {
    fmLog log;
    log.resize(300, 400);
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    QListWidget* steps = stepsOf(&log);
    const std::string wrapped(60, 'w');
    log.follow({"first", "second " + wrapped + " " + wrapped, "third", "fourth"});
    const QImage shown = steps->viewport()->grab().toImage();
    const QColor base = shown.pixelColor(shown.width() - 3, shown.height() - 3); // below them
    const int line = QFontMetrics(steps->font()).lineSpacing();
    ASSERT_GE(steps->visualItemRect(steps->item(1)).height(), 2 * line);
    // At the far right of each step, at its top and its bottom, where no letter stands.
    for (int row = 0; row < steps->count(); ++row) {
        const QRect at = steps->visualItemRect(steps->item(row));
        for (const int y : {at.top() + 2, at.bottom() - 2})
            EXPECT_EQ(shown.pixelColor(shown.width() - 3, y) != base, row % 2 == 1)
                << "step " << row << ", y " << y;
    }
}

TEST(LogWindow, StepsToldAnewChangeWhereTheyStand) {
    fmLog log;
    log.follow({"one", "two"});
    log.follow({});
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(stepsOf(&log)->count(), 0);
    log.follow({"one", "two", "three"});
    stepsOf(&log)->setCurrentRow(2);
    Changes changes(stepsOf(&log));
    log.follow({"one", "other", "three", "four"});
    EXPECT_EQ(log.text(), "one\nother\nthree\nfour\n");
    EXPECT_EQ(changes.retold, std::vector<int>{1});
    EXPECT_EQ(stepsOf(&log)->currentRow(), 2);
    log.follow({"new"});
    EXPECT_EQ(itemsOf(&log), QStringList{"new"});
}

TEST(LogWindow, TheStepsAreReadOnlySelectableAndInTheProgramsFace) {
    fmLog log;
    log.follow({"Round 1 one", "Round 2 two"});
    log.show();
    QListWidget* steps = stepsOf(&log);
    EXPECT_EQ(log.windowTitle(), "Battle Log");
    EXPECT_EQ(log.parent(), nullptr);
    EXPECT_FALSE(log.isModal());
    EXPECT_FALSE(log.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(log.palette().color(QPalette::Window), tarvelloBlue());
    EXPECT_EQ(steps->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(steps->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (QWidget* w : {static_cast<QWidget*>(steps), log.findChild<QWidget*>("cmdCopy"),
                       log.findChild<QWidget*>("cmdClose")}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->font(), captionFont()) << w->objectName().toStdString();
    }
    // A window, not a dialog, whose labels a screen reader would read with every notice.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&log)->role(), QAccessible::Window);
    // Nothing the program wrote can be changed, by the keyboard or through assistive technology.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(steps);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Battle log");
    EXPECT_EQ(spoken->role(), QAccessible::List);
    EXPECT_EQ(spoken->editableTextInterface(), nullptr);
    for (int row = 0; row < steps->count(); ++row) {
        EXPECT_FALSE(steps->item(row)->flags() & Qt::ItemIsEditable);
        QAccessibleInterface* item = spoken->child(row);
        EXPECT_EQ(item->editableTextInterface(), nullptr);
        EXPECT_FALSE(item->state().editable);
    }
    // Tab leaves the steps for Copy and Close, and comes back.
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    const char* order[] = {"cmdCopy", "cmdClose", "lstLog"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

TEST(LogWindow, OpensWithTheNewestStepCurrentAndInView) {
    fmLog log;
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i)
        lines.push_back("Round " + std::to_string(i) + ": the attacker plays Flank Left.");
    log.follow(lines);
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    QListWidget* steps = stepsOf(&log);
    const auto newestShown = [&] {
        return steps->currentRow() == steps->count() - 1 &&
               steps->viewport()->rect().contains(steps->visualItemRect(steps->currentItem()));
    };
    EXPECT_TRUE(QTest::qWaitFor(newestShown, 5000));
    // Coming back to the list, a screen reader is told its current step after the list.
    auto* copy = log.findChild<QWidget*>("cmdCopy");
    copy->setFocus(Qt::TabFocusReason);
    focusedChildren.clear();
    watched = steps;
    steps->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(steps);
    const int current = list->indexOfChild(list->tableInterface()->cellAt(steps->currentRow(), 0));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !focusedChildren.empty() && focusedChildren.back() == current; }, 5000));
    watched = nullptr;
    EXPECT_EQ(focusedChildren.front(), -1);
    // Read back to the start and closed; opened again after more steps, it is at the newest.
    QTest::keyClick(steps, Qt::Key_Home);
    log.cmdClose_Click();
    lines.push_back("Round 61: the attacker plays Probe.");
    log.follow(lines);
    log.showLog();
    EXPECT_TRUE(QTest::qWaitFor(newestShown, 5000));
    EXPECT_EQ(steps->currentItem()->text(), "Round 61: the attacker plays Probe.");
    // Selected alone, as the arrow keys select a step: Ctrl+C copies it, no other.
    EXPECT_EQ(steps->selectedItems(), QList<QListWidgetItem*>{steps->currentItem()});
}

TEST(LogWindow, CopyCtrlShiftCAndCtrlAThenCtrlCCopyTheWholeLogAndSaySo) {
    fmLog log;
    log.follow({"Round 1 one", "Round 2 two", "Round 3 three"});
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    QListWidget* steps = stepsOf(&log);
    auto* said = log.findChild<QLabel*>("lblCopied");
    ASSERT_NE(said, nullptr);
    const QString whole = QStringLiteral("Round 1 one\nRound 2 two\nRound 3 three\n");
    const struct {
        const char* name;
        std::function<void()> copy;
        QString copied, says;
    } ways[] = {
        {"Copy", [&] { QTest::mouseClick(log.findChild<QPushButton*>("cmdCopy"), Qt::LeftButton); },
         whole, "The whole log is copied."},
        {"Ctrl+Shift+C",
         [&] { QTest::keyClick(steps, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }, whole,
         "The whole log is copied."},
        {"Ctrl+A, Ctrl+C",
         [&] {
             QTest::keyClick(steps, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(steps, Qt::Key_C, Qt::ControlModifier);
         },
         whole, "3 steps are copied."},
        {"the first step, by the arrow keys",
         [&] {
             QTest::keyClick(steps, Qt::Key_Home);
             QTest::keyClick(steps, Qt::Key_C, Qt::ControlModifier);
         },
         "Round 1 one\n", "1 step is copied."},
        {"the list's own menu: Select All, then Copy",
         [&] {
             const auto menu = steps->actions();
             ASSERT_EQ(menu.size(), 2);
             EXPECT_EQ(menu[0]->text(), "Copy");
             EXPECT_EQ(menu[0]->shortcut(), QKeySequence(QKeySequence::Copy));
             EXPECT_EQ(menu[1]->text(), "Select All");
             EXPECT_EQ(steps->contextMenuPolicy(), Qt::ActionsContextMenu);
             QTest::keyClick(steps, Qt::Key_Home);
             menu[1]->trigger();
             menu[0]->trigger();
         },
         whole, "3 steps are copied."},
        {"two steps, by Shift and the arrow keys",
         [&] {
             QTest::keyClick(steps, Qt::Key_Home);
             QTest::keyClick(steps, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(steps, Qt::Key_C, Qt::ControlModifier);
         },
         "Round 1 one\nRound 2 two\n", "2 steps are copied."},
    };
    for (const auto& w : ways) {
        QApplication::clipboard()->clear();
        log.follow({"Round 1 one", "Round 2 two"}); // a change clears what was said
        log.follow({"Round 1 one", "Round 2 two", "Round 3 three"});
        EXPECT_EQ(said->text(), "") << w.name;
        if (auto* notice = log.findChild<Notice*>())
            notice->show(QString()); // the last copy's words are heard: a fresh notice follows
        steps->setFocus();
        w.copy();
        EXPECT_EQ(QApplication::clipboard()->text(), w.copied) << w.name;
        EXPECT_EQ(said->text(), w.says) << w.name;
        // And to the screen reader, as a notice of the log window.
        const auto notice = [&] {
            return log.findChild<Notice*>() ? log.findChild<Notice*>()->text() : QString();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice() == w.says; }, 5000))
            << w.name << ": " << notice().toStdString();
    }
}

TEST(LogWindow, ReturnInTheStepsCopiesNothingButPressesAFocusedButton) {
    fmLog log;
    log.follow({"Round 1 one", "Round 2 two"});
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    QListWidget* steps = stepsOf(&log);
    auto* copy = log.findChild<QPushButton*>("cmdCopy");
    QApplication::clipboard()->setText(QStringLiteral("the user's own"));
    // Also after a visit to the buttons, which makes a dialog's button its default.
    for (const bool visited : {false, true}) {
        if (visited) {
            copy->setFocus(Qt::TabFocusReason);
            steps->setFocus(Qt::TabFocusReason);
        }
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(steps, key);
            EXPECT_EQ(QApplication::clipboard()->text(), "the user's own");
            EXPECT_TRUE(log.isVisible());
            EXPECT_FALSE(copy->isDefault());
        }
    }
    copy->setFocus(Qt::TabFocusReason);
    QTest::keyClick(copy, Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), "Round 1 one\nRound 2 two\n");
    auto* close = log.findChild<QPushButton*>("cmdClose");
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Enter);
    EXPECT_TRUE(log.isHidden());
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
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first)->role(), QAccessible::Window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(QApplication::focusWidget(), stepsOf(first));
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
    QTest::keyClick(stepsOf(first), Qt::Key_Escape);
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
        "The attacker's hand as dealt: Flank Left, Probe, Reserve.",
        "The defender's hand is hidden."};
    EXPECT_EQ(lines(), drawn);

    // From here on every change only adds to the end.
    Changes changes(stepsOf(log()));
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

    EXPECT_EQ(changes.inserted.size(), 4u); // one insertion a pick and a press
    EXPECT_TRUE(changes.removed.empty());
    EXPECT_TRUE(changes.retold.empty());
}

TEST_F(BattleLogTest, ViewAndHideDefenderTellTheLogAnewInTheirView) {
    openLog();
    drawBattle();
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    QTest::mouseClick(child("optFA"), Qt::LeftButton);
    random.add({(3.5 - 1) / 6});
    pickFirst();
    const QStringList hidden = lines();
    const QRegularExpression slot(QStringLiteral("\\(slot \\d+\\)"));
    const auto defenderSlots = [&](const QStringList& told) {
        QStringList named;
        for (const QString& line : told)
            if (line.startsWith("The defender") && line.contains(slot))
                named << line;
        return named;
    };
    EXPECT_EQ(defenderSlots(hidden), QStringList());
    EXPECT_FALSE(hidden.join('\n').contains("could match"));

    // Shown, the hand as dealt and every slot he played from, in the steps already written;
    // each step keeps its place, and the current one stays current.
    stepsOf(log())->setCurrentRow(4, QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(stepsOf(log())->currentItem()->text(),
              "The defender matches Flank Left with his Flank Left.");
    Changes changes(stepsOf(log()));
    window.menDef_Click();
    EXPECT_TRUE(changes.inserted.empty());
    EXPECT_TRUE(changes.removed.empty());
    const QStringList shown = lines();
    ASSERT_EQ(shown.size(), hidden.size());
    EXPECT_EQ(hidden[2], "The defender's hand is hidden.");
    EXPECT_EQ(shown[2], "The defender's hand as dealt: Flank Left, Frontal Assault, Probe.");
    EXPECT_EQ(defenderSlots(shown),
              QStringList{"The defender matches Flank Left with his Flank Left (slot 1)."});
    EXPECT_TRUE(shown.contains("The defender could match Frontal Assault, but the attacker's last "
                               "card cannot be matched."));
    EXPECT_EQ(stepsOf(log())->currentItem()->text(),
              "The defender matches Flank Left with his Flank Left (slot 1).");

    // Hidden again, none of it stays.
    window.menHide_Click();
    EXPECT_EQ(lines(), hidden);
    EXPECT_EQ(itemsOf(log()), hidden);
}

TEST_F(BattleLogTest, ClearAndANewDrawStartItAfreshAndAClosedLogCatchesUp) {
    drawBattle();
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    openLog(); // opened in the middle: the battle so far
    EXPECT_EQ(lines().size(), 10);
    EXPECT_TRUE(lines()[0].startsWith("Drawn:"));

    child<QAction>("menClear")->trigger();
    EXPECT_EQ(log()->text(), "");

    drawBattle();
    EXPECT_EQ(lines().size(), 3);
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    EXPECT_EQ(lines().size(), 10);
    drawBattle(); // no Clear: the draw starts it afresh too
    EXPECT_EQ(lines().size(), 3);

    // Closed, it still follows, and shows the battle so far when it comes back.
    log()->cmdClose_Click();
    random.add({face(2), face(5), (3.5 - 1) / 6});
    pickFirst();
    window.menLog_Click();
    EXPECT_EQ(lines().size(), 10);
    EXPECT_EQ(lines()[3], "Round 1: the attacker plays Flank Left.");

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
    QAccessible::installUpdateHandler(recordEvents);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
