// Whatever font the desktop gives the program, every caption of the three windows fits its box
// with its descenders: the windows' controls have faces of their own. The draw's prompts and
// the questions are the desktop's dialogs and keep its font.
#include "app/look.h"
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "help/notetext.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

/// The rectangle, in the box's coordinates, that the ink of `paint` covers. It is drawn into an
/// image far larger than the box, so that whatever would stand outside the box shows.
QRect inkOf(QSize box, const std::function<void(QPainter&)>& paint) {
    const int spare = 100;
    QImage image(box + QSize(2 * spare, 2 * spare), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(spare, spare);
        painter.setPen(Qt::black);
        paint(painter);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x - spare, y - spare, 1, 1);
    return ink;
}

/// Checks that all of `text` stands inside `room` when drawn there with `flags` in the font of
/// `control`, descenders and all.
void expectInkInside(QWidget* control, const QString& text, QRect room, int flags) {
    const QRect ink = inkOf(room.size(), [&](QPainter& p) {
        p.setFont(control->font());
        p.drawText(QRect(QPoint(0, 0), room.size()), flags | Qt::TextDontClip, text);
    });
    EXPECT_TRUE(QRect(QPoint(0, 0), room.size()).contains(ink))
        << control->objectName().toStdString() << ": \"" << text.toStdString() << "\" inks "
        << ink.width() << "x" << ink.height() << " at " << ink.x() << "," << ink.y() << " in "
        << room.width() << "x" << room.height();
}

/// Shows `text` in `control` and checks that all of it stands inside the control's box: a
/// label's every line, wrapped as the label wraps it, down to the last line's descenders; a
/// button's or a list's one line within the room the style leaves for it; a frame's caption
/// within the frame's width.
void expectFits(QWidget* control, const QString& text) {
    const std::string where = control->objectName().toStdString() + ": " + text.toStdString();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        expectInkInside(label, text, label->contentsRect(),
                        int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0));
    } else if (auto* note = qobject_cast<NoteText*>(control)) {
        ASSERT_EQ(note->text(), text) << where;
        const QSize box = note->viewport()->size();
        const QRect ink = inkOf(box, [&](QPainter& p) { note->document()->drawContents(&p); });
        EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(ink))
            << where << " inks " << ink.width() << "x" << ink.height() << " at " << ink.x() << ","
            << ink.y() << " in " << box.width() << "x" << box.height();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        ASSERT_EQ(button->text(), text) << where;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents
                                                                 : QStyle::SE_PushButtonContents,
                                                           &option, button);
        expectInkInside(button, text, room,
                        radio ? Qt::AlignLeft | Qt::AlignVCenter : int(Qt::AlignCenter));
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        ASSERT_EQ(frame->title(), text) << where;
        EXPECT_LE(QFontMetrics(frame->font()).horizontalAdvance(text), frame->width()) << where;
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->clear();
        list->addItem(text);
        list->setCurrentIndex(0);
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        option.currentText = text;
        const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, list);
        expectInkInside(list, text, room, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        ADD_FAILURE() << where << ": no caption to check";
    }
}

/// One caption of a window, or several that its control shows in turn.
struct Caption {
    const char* control;
    QStringList texts;
    bool ownFace; // a face the layout names, not the window's font
};

/// Every result line of the pursuit: the winner's 0 to 3 CUs and the loser's 0 to 8, with and
/// without the elephant, and the loser's all units.
QStringList resultLines(const char* side, int most) {
    QStringList lines;
    for (int n = 0; n <= most; ++n)
        for (const char* elephant : {"1 elephant", "no elephants"})
            lines << QStringLiteral("%1 loses  %2 CUs with %3").arg(side).arg(n).arg(elephant);
    return lines;
}

const QString cards20 = "\n" + QStringList(20, "Frontal Assault").join('\n');

const std::vector<Caption> mainCaptions = {
    {"Label3", {"Commentary"}, true},
    {"lblDraw",
     {"Click on the head to draw the Attacker's Hand",
      "Attacker Hand  20 Defender Hand 20\nAttacker Tactical  6 Defender Tactical  6\n"
      "Play Attacker Card"},
     false},
    {"lblCard",
     {"Round  40 Attacker plays Frontal Assault", "Round  40defender plays Frontal Assault",
      "Round   40 Attacker matches Frontal Assault Attacker to play",
      "Round   40  Unable to match Frontal Assault Attacker loses",
      "Round   40 Card Frontal Assault matched play again",
      "Round  40 Cannot match Frontal Assault, Attacker wins",
      "No more cards to play, Attacker loses"},
     false},
    {"Label1", {"Attacker"}, true},
    {"Label2", {"Defender"}, true},
    {"cmbAttacker", {"Frontal Assault", "Envelopment"}, false},
    {"cmbDefender", {"Frontal Assault", "Envelopment"}, false},
    {"Frame1", {"Play Attacker Reserve cards as ..."}, true},
    {"optEnv", {"Envelopment"}, true},
    {"optFL", {"Flank Left"}, true},
    {"optFR", {"Flank Right"}, true},
    {"optFA", {"Frontal Assault"}, true},
    {"optP", {"Probe"}, true},
    {"fraTarvello", {"Tarvello plays probe as..."}, true},
    {"optTarvelloProbe", {"Probe"}, true},
    {"optTarvelloEnv", {"Envelopment"}, true},
    {"optTarvelloFL", {"Flank Left"}, true},
    {"optTarvelloFR", {"Flank Right"}, true},
    {"lblDefenderHand", {cards20}, false},
};

const std::vector<Caption> pursuitCaptions = {
    {"fraSize", {"Loser Force Size"}, true},
    {"opt1CU", {"1-4 CUs"}, false},
    {"opt5CU", {"5+ CUs"}, false},
    {"lblWin", QStringList{"Winner Losses"} + resultLines("Winner", 3), false},
    {"lblLose", QStringList{"Loser Losses", "Loser loses all units"} + resultLines("Loser", 8),
     false},
    {"cmdPursue", {"Pursue"}, false},
    {"cmdClose", {"Close"}, false},
};

const std::vector<Caption> helpCaptions = {
    {"lbLHelp",
     {"(1) Tarvello allows the user to play attacker cards.  Defender cards are played by the "
      "computer as are attacker matches of defender cards."},
     true},
    {"Label1",
     {"(2) To start left click on the head or right click on an empty area of the screen"},
     true},
    {"Label2",
     {"(3) If Tarvello is not in play with the attacker the Tarvello box will be dimmed."},
     true},
    {"Label3",
     {"(4) The defender's cards should only be viewed to check that the defender is not "
      "cheating.  Please report any problems - tarvello-problems@example.org"},
     true},
    {"Label4",
     {"(5) Left click on a card in the attacker's drop down box to play that card.  The cards "
      "in the defender's box show what he has played and cannot be selected"},
     true},
    {"Label5", {"Tarvello version 1.1"}, true},
    {"cmdClose", {"Close"}, false},
};

/// The desktop's font as the program is given it.
struct DesktopFont {
    const char* name;
    double points;
    QFont::Weight weight;
    int stretch;
};

void PrintTo(const DesktopFont& font, std::ostream* out) {
    *out << font.name;
}

class WindowFonts : public ::testing::TestWithParam<DesktopFont> {
  protected:
    void SetUp() override {
        QFont desktop = saved_;
        desktop.setPointSizeF(GetParam().points);
        desktop.setWeight(GetParam().weight);
        desktop.setStretch(GetParam().stretch);
        QApplication::setFont(desktop);
    }
    void TearDown() override { QApplication::setFont(saved_); }

    /// Checks every caption of `window`, and that a control the layout names no face for has
    /// the windows' own font.
    static void expectAllFit(QWidget& window, const std::vector<Caption>& captions) {
        for (const Caption& caption : captions) {
            auto* control = window.findChild<QWidget*>(QString::fromLatin1(caption.control));
            ASSERT_NE(control, nullptr) << caption.control;
            if (!caption.ownFace) {
                EXPECT_EQ(control->font(), captionFont()) << caption.control;
            }
            for (const QString& text : caption.texts)
                expectFits(control, text);
        }
    }

    /// The font of the text of the next modal dialog that `open` brings up; the dialog is
    /// then dismissed.
    static QFont fontOfDialog(const std::function<void()>& open) {
        QFont seen;
        bool found = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || found)
                return;
            found = true;
            seen = dialog->findChild<QLabel*>()->font();
            dialog->reject();
        });
        poll.start(5);
        open();
        EXPECT_TRUE(found);
        return seen;
    }

    const QFont saved_ = QApplication::font();
};

TEST_P(WindowFonts, EveryCaptionOfTheMainWindowFits) {
    Program program;
    fmTarvello& window = program.window;
    DialogQuestions& questions = program.questions;
    window.Form_Load();
    expectAllFit(window, mainCaptions);
    EXPECT_EQ(window.findChild<QComboBox*>("cmbAttacker")->view()->font(), captionFont());
    // The menu bar and its menu stand beside the controls in the same face.
    EXPECT_EQ(window.menuBar()->font(), captionFont());
    EXPECT_EQ(window.findChild<QMenu*>("menPlay")->font(), captionFont());

    // The prompts and questions keep the desktop's font.
    EXPECT_EQ(fontOfDialog([&] { questions.inputBox("How Many Attacker cards", "Attacker", "1"); }),
              QApplication::font());
    EXPECT_EQ(fontOfDialog([&] { questions.yesNo("Is Tarvello with the Attacker", "Attacker"); }),
              QApplication::font());
    EXPECT_EQ(fontOfDialog([&] { window.menEnd_Click(); }), QApplication::font());
}

TEST_P(WindowFonts, EveryCaptionOfThePursuitWindowFits) {
    Cards cards;
    ScriptedRandom random;
    PursuitWindow pursuit{cards, random};
    pursuit.showPursuit();
    expectAllFit(*pursuit.window(), pursuitCaptions);
    EXPECT_EQ(fontOfDialog([&] { pursuit.window()->cmdClose_Click(); }), QApplication::font());
}

TEST_P(WindowFonts, EveryNoteOfTheHelpWindowFits) {
    fmHelp help;
    help.show(); // lays the notes out in their boxes
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    expectAllFit(help, helpCaptions);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopFonts, WindowFonts,
    ::testing::Values(DesktopFont{"6pt", 6, QFont::Normal, QFont::Unstretched},
                      DesktopFont{"11pt", 11, QFont::Normal, QFont::Unstretched},
                      DesktopFont{"12pt", 12, QFont::Normal, QFont::Unstretched},
                      DesktopFont{"12ptBoldExpanded", 12, QFont::Bold, QFont::Expanded}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
