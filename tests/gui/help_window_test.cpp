// The help window on the offscreen platform: its notes at their places, and Close hiding it.
#include "help/fmHelp.h"
#include "help/notetext.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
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
        auto* label = help.findChild<NoteText*>(QString::fromLatin1(n.name));
        ASSERT_NE(label, nullptr) << n.name;
        EXPECT_EQ(label->geometry(), n.place) << n.name;
        EXPECT_EQ(label->text(), n.text) << n.name;
        EXPECT_EQ(label->font().family(), "Times New Roman") << n.name;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75) << n.name;
        EXPECT_EQ(label->font().weight(), QFont::Normal) << n.name;
        EXPECT_FALSE(label->font().italic()) << n.name;
        // Without the metric-compatible font the notes no longer fit their boxes.
        EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Serif") << n.name;
        EXPECT_EQ(label->lineWrapMode(), QTextEdit::WidgetWidth) << n.name;
        EXPECT_EQ(label->viewport()->width(), n.place.width()) << n.name; // wrapped at the box
        EXPECT_EQ(label->document()->defaultTextOption().alignment(), Qt::AlignLeft) << n.name;
        EXPECT_EQ(label->frameShape(), QFrame::NoFrame) << n.name;
        EXPECT_TRUE(label->isReadOnly()) << n.name;
        // Shows the window's colour.
        EXPECT_FALSE(label->autoFillBackground()) << n.name;
        EXPECT_FALSE(label->viewport()->autoFillBackground()) << n.name;
        // The note itself, as written, is what a screen reader reads.
        EXPECT_TRUE(label->accessibleName().isEmpty()) << n.name;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
        EXPECT_EQ(spoken->role(), QAccessible::StaticText) << n.name;
        EXPECT_EQ(spoken->text(QAccessible::Name), n.text) << n.name;
        ASSERT_NE(spoken->textInterface(), nullptr) << n.name;
        EXPECT_EQ(spoken->textInterface()->text(0, spoken->textInterface()->characterCount()),
                  n.text)
            << n.name;
        // Every line of the note stands whole in its box: the last line's descent may touch
        // the edge, as it does in notes (1) and (5), whose last lines have no descenders.
        const QFontMetrics metrics(label->font());
        EXPECT_LE(label->document()->size().height() - metrics.descent(), n.place.height())
            << n.name;
    }

    auto* close = help.findChild<QPushButton*>("cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry(), QRect(192, 344, 97, 33));
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(close)->text(QAccessible::Name), "Close");
    EXPECT_EQ(close->font(), help.font());
    EXPECT_EQ(close->palette().color(QPalette::Button), blue);
}

/// The lines of a note as it is laid out in its box, each as written.
QStringList linesOf(const NoteText* note) {
    QStringList lines;
    const QTextBlock block = note->document()->firstBlock();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        EXPECT_LE(line.naturalTextWidth(), note->viewport()->width()) << i;
        lines << block.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
    }
    return lines;
}

/// What a copy put on the clipboard, after checking that none of its forms carries anything
/// the note does not show as written.
QString copied(QClipboard::Mode mode = QClipboard::Clipboard) {
    const QMimeData* data = QApplication::clipboard()->mimeData(mode);
    if (!data)
        return {};
    for (const QString& format : data->formats())
        EXPECT_FALSE(QString::fromUtf8(data->data(format)).contains(QChar(0x2060)))
            << format.toStdString();
    return data->text();
}

TEST(HelpWindow, EveryNoteIsReachedByTabAndCopiesExactlyAsWritten) {
    fmHelp help;
    help.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    // The window opens on Close; Tab then walks Keys, above the notes, and the notes in
    // reading order.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdClose");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdKeys");
    for (const Note& n : notes) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* note = help.findChild<NoteText*>(QString::fromLatin1(n.name));
        ASSERT_EQ(QApplication::focusWidget(), note) << n.name;

        QApplication::clipboard()->clear();
        QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(note, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(copied(), n.text) << n.name;

        // The mouse: dragged from the first character to the end of the last line.
        note->setTextCursor(QTextCursor(note->document()));
        QApplication::clipboard()->clear();
        QTextCursor end(note->document());
        end.movePosition(QTextCursor::End);
        const QPoint from = note->cursorRect(QTextCursor(note->document())).center();
        const QPoint to = note->cursorRect(end).center();
        QTest::mousePress(note->viewport(), Qt::LeftButton, {}, from);
        QMouseEvent drag(QEvent::MouseMove, to, note->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(note->viewport(), &drag);
        QTest::mouseRelease(note->viewport(), Qt::LeftButton, {}, to);
        EXPECT_EQ(note->textCursor().selectedText().remove(QChar(0x2060)), n.text) << n.name;
        if (QApplication::clipboard()->supportsSelection()) {
            EXPECT_EQ(copied(QClipboard::Selection), n.text) << n.name;
        }
        QTest::keyClick(note, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(copied(), n.text) << n.name;
        // A screen reader finds the same selection, in the text as written.
        int start = -1, stop = -1;
        QAccessible::queryAccessibleInterface(note)->textInterface()->selection(0, &start, &stop);
        EXPECT_EQ(start, 0) << n.name;
        EXPECT_EQ(stop, n.text.size()) << n.name;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdClose");
}

TEST(HelpWindow, KeysTurnsToTheKeysPageAndBackLeavingTheNotesAsWritten) {
    fmHelp help;
    help.showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    auto* keys = help.findChild<QPushButton*>("cmdKeys");
    auto* page = help.findChild<NoteText*>("lblKeys");
    ASSERT_TRUE(keys && page);
    // In the strip above the notes, clear of them and of the window's edges with its focus ring.
    EXPECT_EQ(keys->geometry(), QRect(192, 3, 97, 19));
    EXPECT_EQ(keys->text(), "Keys");
    EXPECT_EQ(keys->palette().color(QPalette::Button), blue);
    EXPECT_FALSE(help.keysShown());
    EXPECT_FALSE(page->isVisible());

    QTest::mouseClick(keys, Qt::LeftButton);
    EXPECT_TRUE(help.keysShown());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(keys->text(), "Notes");
    EXPECT_EQ(QApplication::focusWidget(), page); // read out as it comes
    for (const Note& n : notes) {
        auto* note = help.findChild<NoteText*>(QString::fromLatin1(n.name));
        EXPECT_EQ(note->isVisible(), QLatin1String(n.name) == QLatin1String("Label5")) << n.name;
        EXPECT_EQ(note->text(), n.text) << n.name;
    }
    // The page names each key as the menus show it, and what the log and the odds are.
    for (const char* line :
         {"F1: Help", "Ctrl+N: Draw", "Ctrl+R: Same Hands Again", "Ctrl+L: Battle Log",
          "Ctrl+O: Show Odds", "F2: speaks the best ways", "Ctrl+Q: End",
          "Alt or F10: the menu bar", "The battle log tells", "The odds give"})
        EXPECT_TRUE(page->text().contains(QString::fromLatin1(line))) << line;
    // It fits the notes' place, above the version and Close, in the notes' face.
    EXPECT_EQ(page->geometry(), QRect(20, 24, 257, 313));
    EXPECT_EQ(page->font(), help.findChild<NoteText*>("lbLHelp")->font());
    EXPECT_LE(page->document()->size().height(), page->height());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page)->text(QAccessible::Name), page->text());

    // Tab walks the page in place of the notes.
    keys->setFocus();
    for (const char* next : {"lblKeys", "Label5", "cmdClose", "cmdKeys"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }

    // Space on the button, as on any button, turns back, to the first note.
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_FALSE(help.keysShown());
    EXPECT_EQ(keys->text(), "Keys");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "lbLHelp");
    for (const Note& n : notes)
        EXPECT_TRUE(help.findChild<NoteText*>(QString::fromLatin1(n.name))->isVisible()) << n.name;

    // Left on the keys page and closed, Help opens on the notes again.
    QTest::mouseClick(keys, Qt::LeftButton);
    ASSERT_TRUE(help.keysShown());
    QTest::mouseClick(help.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    ASSERT_TRUE(help.isHidden());
    help.showHelp();
    EXPECT_FALSE(help.keysShown());
    EXPECT_TRUE(help.findChild<NoteText*>("lbLHelp")->isVisible());
}

TEST(HelpWindow, TheAddressIsNotBrokenAtItsHyphen) {
    fmHelp help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    const auto* note = help.findChild<NoteText*>("Label3");
    const QStringList lines = linesOf(note);
    EXPECT_EQ(lines.join(QString()), note->text());
    EXPECT_TRUE(lines.last().endsWith(fmHelp::contactAddress)) << lines.join('|').toStdString();
    // Neither does it scroll when its last line's descent reaches the edge of the box.
    EXPECT_EQ(note->verticalScrollBar()->maximum(), 0);
}

TEST(HelpWindow, AnAddressWiderThanItsBoxBreaksWithin) {
    // Where the address cannot fit a line it breaks at the edge instead of running past it.
    QWidget window;
    NoteText narrow(QStringLiteral("Write to ") + fmHelp::contactAddress, &window);
    narrow.setGeometry(0, 0, 60, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList lines = linesOf(&narrow);
    EXPECT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), narrow.text());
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
        EXPECT_EQ(help->findChild<NoteText*>(QString::fromLatin1(n.name))->text(), n.text);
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
