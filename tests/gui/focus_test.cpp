// The focused control of each window is marked however the focus came there, and the mark
// stands out: every control is grabbed as the window shows it, with and without the focus, at
// the screen's pixel ratio (QT_SCALE_FACTOR, one ratio a run). The mark is what changes between
// the two by a contrast of at least 3:1, and it must go all the way round. With
// TARVELLO_FOCUS_SHOTS naming a directory, the grabs are saved there as PNG files to look at.
#include "app/focusmark.h"
#include "app/look.h"
#include "battle/fmLog.h"
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/dialogs.h"
#include "tests/gui/program.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// Lets the window follow the focus and paint.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void save(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("TARVELLO_FOCUS_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QStringLiteral("%1/%2@%3x.png").arg(dir, name).arg(qApp->devicePixelRatio()));
}

/// `control` and a margin round it as its window shows it, in device pixels.
QImage look(QWidget* control, const QString& name) {
    settle();
    QWidget* window = control->window();
    const int margin = 8;
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    const QImage shot = window->grab(place.adjusted(-margin, -margin, margin, margin)).toImage();
    save(shot, name);
    return shot.convertToFormat(QImage::Format_RGB32);
}

/// The pixels that differ between two looks of a control by a contrast of at least 3:1.
struct Mark {
    QImage strong; // set where they differ so
    QRect bounds;
    int count = 0;
};

Mark markBetween(const QImage& with, const QImage& without) {
    Mark mark;
    mark.strong = QImage(with.size(), QImage::Format_Grayscale8);
    mark.strong.fill(0);
    if (with.size() != without.size())
        return mark;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (contrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3) {
                mark.strong.setPixel(x, y, 255);
                mark.bounds |= QRect(x, y, 1, 1);
                ++mark.count;
            }
    return mark;
}

bool strongAt(const Mark& m, int x, int y) {
    return m.strong.pixelColor(x, y).value() > 0;
}

/// Whether the mark goes all the way round its bounds: nearly every row has a strong pixel
/// near its left and its right edge, and nearly every column near the top and the bottom (the
/// corners may be rounded).
::testing::AssertionResult goesRound(const Mark& m) {
    const QRect b = m.bounds;
    if (m.count == 0)
        return ::testing::AssertionFailure() << "nothing changes by 3:1";
    if (b.width() < 8 || b.height() < 8)
        return ::testing::AssertionFailure()
               << "a speck of " << b.width() << "x" << b.height() << " pixels";
    const int band = int(3 * qApp->devicePixelRatio());
    const auto inBand = [&](int x0, int y0, int dx, int dy) {
        for (int i = 0; i < band; ++i)
            if (strongAt(m, x0 + i * dx, y0 + i * dy))
                return true;
        return false;
    };
    int rows = 0, cols = 0;
    for (int y = b.top(); y <= b.bottom(); ++y)
        rows += inBand(b.left(), y, 1, 0) && inBand(b.right(), y, -1, 0);
    for (int x = b.left(); x <= b.right(); ++x)
        cols += inBand(x, b.top(), 0, 1) && inBand(x, b.bottom(), 0, -1);
    if (rows < 0.8 * b.height() || cols < 0.8 * b.width())
        return ::testing::AssertionFailure()
               << "not round the control: " << rows << " of " << b.height() << " rows and " << cols
               << " of " << b.width() << " columns";
    return ::testing::AssertionSuccess();
}

/// Grabs `control` focused, then with the focus moved to `elsewhere`, and checks the mark.
void expectMarked(QWidget* control, QWidget* elsewhere, const QString& name) {
    ASSERT_EQ(QApplication::focusWidget(), control) << name.toStdString();
    const QImage with = look(control, name + "-focused");
    elsewhere->setFocus(Qt::OtherFocusReason);
    const QImage without = look(control, name + "-unfocused");
    const Mark mark = markBetween(with, without);
    EXPECT_TRUE(goesRound(mark)) << name.toStdString();
}

class MainWindowFocus : public ::testing::Test, public Program {
  protected:
    void SetUp() override {
        window.Form_Load();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        save(window.grab().toImage(),
             QString::fromStdString(
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        closeAll();
    }

    /// A draw of two cards a side through the real dialogs, whose first pick is matched and
    /// leaves the battle going.
    void draw() {
        random.add(bringToTop({1, 2, 40}));
        random.add({face(6), face(6), face(6)});
        Dialogs dialogs({"2", "1", "2", "1", "<no>", "<no>"});
        window.menDraw_Click();
        ASSERT_TRUE(dialogs.allAnswered());
        activate(); // as the window manager does once the last question has gone
        ASSERT_EQ(list()->count(), 2);
    }
    void activate() {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QComboBox* list() { return child<QComboBox>("cmbAttacker"); }
};

TEST_F(MainWindowFocus, TheListIsMarkedAfterADrawAPickAndEscape) {
    QWidget* head = child("picHead");
    draw();
    expectMarked(list(), head, "list-after-draw");

    list()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list(), Qt::Key_Down);
    ASSERT_TRUE(list()->view()->isVisible());
    QTest::keyClick(list()->view(), Qt::Key_Escape);
    ASSERT_FALSE(list()->view()->isVisible());
    activate(); // the offscreen platform leaves no window active once the popup has gone
    expectMarked(list(), head, "list-after-escape");

    list()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list()->view(), Qt::Key_Return);
    ASSERT_EQ(list()->count(), 1); // played, and the battle goes on
    ASSERT_TRUE(list()->isEnabled());
    activate(); // the offscreen platform leaves no window active once the popup has gone
    expectMarked(list(), head, "list-after-pick");

    list()->setFocus(Qt::TabFocusReason);
    expectMarked(list(), head, "list-by-tab");
}

TEST_F(MainWindowFocus, AnOptionButtonIsMarkedRoundItsCaption) {
    auto* option = child<QRadioButton>("optFR");
    QTest::mouseClick(option, Qt::LeftButton);
    ASSERT_TRUE(option->isChecked());
    expectMarked(option, child("picHead"), "option-clicked");
    // Tab also brings the style's own sign, which is no less marked for it.
    option->setFocus(Qt::TabFocusReason);
    expectMarked(option, child("picHead"), "option-by-tab");
}

TEST_F(MainWindowFocus, TheHeadIsMarkedAsTheWindowOpens) {
    expectMarked(child("picHead"), child("optEnv"), "head");
}

TEST_F(MainWindowFocus, TheMarkIsNoControl) {
    settle();
    auto* ring = window.findChild<QFocusFrame*>();
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->geometry().isEmpty());
    // The mouse goes through it to the surface, where a right click draws.
    const QPoint onRing = ring->geometry().topLeft() + QPoint(1, ring->height() / 2);
    EXPECT_EQ(window.childAt(onRing), window.centralWidget());
    Dialogs dialogs({"<cancel>"});
    QTest::mouseClick(window.centralWidget(), Qt::RightButton, {},
                      window.centralWidget()->mapFrom(&window, onRing));
    EXPECT_EQ(dialogs.seen().size(), 1u);
    // Assistive technology finds only the window's own parts.
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&window);
    for (int i = 0; i < shown->childCount(); ++i)
        EXPECT_NE(shown->child(i)->object(), ring) << i;
}

class PursuitFocus : public ::testing::Test {
  protected:
    void SetUp() override {
        pursuit.showPursuit();
        window = pursuit.window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        save(window->grab().toImage(),
             QString::fromStdString(
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        window->close();
    }
    template <typename W = QWidget> W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    Cards cards;
    ScriptedRandom random;
    PursuitWindow pursuit{cards, random};
    fmPursuit* window = nullptr;
};

TEST_F(PursuitFocus, TheFirstOptionIsMarkedAsTheWindowOpens) {
    expectMarked(child("opt1CU"), child("opt5CU"), "pursuit-opt1CU");
}

TEST_F(PursuitFocus, TheFocusedButtonIsMarkedAndTheDefaultButtonIsNot) {
    auto* pursue = child<QPushButton>("cmdPursue");
    auto* close = child<QPushButton>("cmdClose");
    auto* option = child("opt1CU");
    pursue->setFocus(Qt::TabFocusReason);
    expectMarked(pursue, option, "pursuit-pursue");

    // Close is the default button while the focus is on an option; Pursue takes that over
    // while it has the focus.
    ASSERT_TRUE(close->isDefault());
    const QImage asDefault = look(close, "pursuit-close-default");
    pursue->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(close->isDefault());
    const QImage plain = look(close, "pursuit-close-plain");
    close->setFocus(Qt::TabFocusReason);
    const QImage focused = look(close, "pursuit-close-focused");
    const Mark ring = markBetween(focused, asDefault);
    EXPECT_TRUE(goesRound(ring));
    // Where the focus puts its mark, the default button looks as any other button.
    const Mark frame = markBetween(asDefault, plain);
    int shared = 0;
    for (int y = 0; y < ring.strong.height(); ++y)
        for (int x = 0; x < ring.strong.width(); ++x)
            shared += strongAt(ring, x, y) && strongAt(frame, x, y);
    EXPECT_EQ(shared, 0) << "of the focus mark's " << ring.count << " pixels";
}

TEST(HelpFocus, CloseKeysAndTheNotesAreMarked) {
    fmHelp help;
    help.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    auto* close = help.findChild<QWidget*>("cmdClose");
    auto* note = help.findChild<QWidget*>("lbLHelp");
    expectMarked(close, note, "help-close");
    note->setFocus(Qt::TabFocusReason);
    expectMarked(note, close, "help-note");
    // Keys stands in the strip above the notes: its mark stays inside the window.
    auto* keys = help.findChild<QWidget*>("cmdKeys");
    keys->setFocus(Qt::TabFocusReason);
    expectMarked(keys, close, "help-keys");
    save(help.grab().toImage(), "help");
}

TEST(LogFocus, TheTextAndTheButtonsAreMarked) {
    fmLog log;
    log.follow({"Round 1: the attacker plays Flank Left."});
    log.showLog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
    auto* text = log.findChild<QWidget*>("lstLog");
    auto* copy = log.findChild<QWidget*>("cmdCopy");
    auto* close = log.findChild<QWidget*>("cmdClose");
    expectMarked(text, copy, "log-text");
    copy->setFocus(Qt::TabFocusReason);
    expectMarked(copy, text, "log-copy");
    close->setFocus(Qt::TabFocusReason);
    expectMarked(close, text, "log-close");
    save(log.grab().toImage(), "log");
}

} // namespace
