// The help window on the offscreen platform: its notes at their places, and Close hiding it.
#include "help/fmHelp.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Note {
    const char* name;
    QRect place;
    QString text;
};

// Places in logical pixels, 15 twips each; two blanks after a full stop inside a note.
const Note notes[] = {
    {"lbLHelp",
     {20, 24, 249, 57},
     "(1) Tarvello allows the user to play attacker cards.  Defender cards are played by the "
     "computer as are attacker matches of defender cards."},
    {"Label1",
     {20, 104, 257, 33},
     "(2) To start left click on the head or right click on an empty area of the screen"},
    {"Label2",
     {20, 160, 257, 33},
     "(3) If Tarvello is not in play with the attacker the Tarvello box will be dimmed."},
    {"Label3",
     {20, 208, 257, 65},
     "(4) The defender's cards should only be viewed to check that the defender is not "
     "cheating.  Please report any problems - tarvello-problems@example.org"},
    {"Label4",
     {20, 280, 241, 57},
     "(5) Left click on a card in the attacker's drop down box to play that card.  The cards in "
     "the defender's box show what he has played and cannot be selected"},
    {"Label5", {24, 344, 129, 33}, "Tarvello version 1.1"},
};

const QColor blue(128, 128, 255);

TEST(HelpWindow, NotesStandAtTheirPlacesInTimesNewRoman) {
    fmHelp help;
    help.show();
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
    EXPECT_EQ(help.windowTitle(), "Help");
    EXPECT_EQ(help.geometry(), QRect(482, 94, 307, 384).translated(screen));
    EXPECT_EQ(help.parent(), nullptr);
    EXPECT_FALSE(help.isModal());
    EXPECT_EQ(help.palette().color(QPalette::Window), blue);

    for (const Note& n : notes) {
        auto* label = help.findChild<QLabel*>(QString::fromLatin1(n.name));
        ASSERT_NE(label, nullptr) << n.name;
        EXPECT_EQ(label->geometry(), n.place) << n.name;
        EXPECT_EQ(label->text(), n.text) << n.name;
        EXPECT_EQ(label->font().family(), "Times New Roman") << n.name;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75) << n.name;
        EXPECT_EQ(label->font().weight(), QFont::Normal) << n.name;
        EXPECT_FALSE(label->font().italic()) << n.name;
        // Without the metric-compatible font the notes no longer fit their boxes.
        EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Serif") << n.name;
        EXPECT_TRUE(label->wordWrap()) << n.name;
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << n.name;
        EXPECT_EQ(label->frameShape(), QFrame::NoFrame) << n.name;
        EXPECT_FALSE(label->autoFillBackground()) << n.name; // shows the window's colour
        // The note itself is what a screen reader reads.
        EXPECT_TRUE(label->accessibleName().isEmpty()) << n.name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), n.text)
            << n.name;
        // Every line of the note stands whole in its box: the last line's descent may touch
        // the edge, as it does in notes (1) and (5), whose last lines have no descenders.
        const QFontMetrics metrics(label->font());
        const QRect needed = metrics.boundingRect(QRect(QPoint(0, 0), n.place.size()),
                                                  Qt::TextWordWrap | Qt::AlignLeft, n.text);
        EXPECT_LE(needed.height() - metrics.descent(), n.place.height()) << n.name;
    }

    auto* close = help.findChild<QPushButton*>("cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry(), QRect(192, 344, 97, 33));
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(close)->text(QAccessible::Name), "Close");
    EXPECT_EQ(close->font(), help.font());
    EXPECT_EQ(close->palette().color(QPalette::Button), blue);
}

TEST(HelpWindow, CloseHidesItAndItComesBackWhereTheUserLeftIt) {
    QPointer<fmHelp> help = new fmHelp();
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const QPoint leftAt = help->pos() + QPoint(40, 30);
    help->move(leftAt);

    QTest::mouseClick(help->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isHidden());

    help->showHelp();
    help->showMinimized();
    help->showHelp(); // a second Help while it is open
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(help->pos(), leftAt);
    for (const Note& n : notes)
        EXPECT_EQ(help->findChild<QLabel*>(QString::fromLatin1(n.name))->text(), n.text);
    const auto all = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](QWidget* w) { return qobject_cast<fmHelp*>(w) != nullptr; }),
              1);
    delete help;
}

TEST(HelpWindow, TheFrameAndEscapeHideItLikeClose) {
    fmHelp help;
    for (const bool escape : {false, true}) {
        help.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        if (escape) {
            QTest::keyClick(&help, Qt::Key_Escape);
        } else {
            QCloseEvent fromFrame;
            QCoreApplication::sendEvent(help.windowHandle(), &fromFrame);
        }
        EXPECT_TRUE(help.isHidden()) << (escape ? "Escape" : "frame");
    }
}

} // namespace
