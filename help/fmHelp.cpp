/*
 * Builds the help window once, with the notes page and the keys page laid over the same area, and
 * afterwards only shows, hides and switches between them. The constructor makes the child widgets
 * and settles the position, the Tab order and the first focus. From then on showPage() alone
 * decides which page is visible, and keysShown() reads the answer back from the widget, so there
 * is no separate flag to keep in step. Clicks arrive through the two slots, which do nothing while
 * handler::questionOpen() is true and pass exceptions to handler::reportFailure().
 */
#include "fmHelp.h"

#include "app/blue.h"
#include "app/focusmark.h"
#include "app/handlers.h"
#include "app/keys.h"
#include "app/look.h"
#include "help/notetext.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>

// The macro has to expand to a string literal, because QStringLiteral builds its data at compile
// time.
const QString fmHelp::contactAddress = QStringLiteral(TARVELLO_CONTACT);

namespace {
// The parent owns the note and deletes it, so the pointers kept in the window need no cleaning up.
NoteText* note(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new NoteText(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(timesFont(9.75));
    return label;
}

// NativeText writes the keys as the platform does, so the page matches what the menus show.
QString keyName(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

// For the newcomer: the keys of the menu items, and what the log and the odds are for.
QString keysPage() {
    // The key names are taken from the shortcut constants themselves, so a changed shortcut
    // appears here without touching the text.
    const std::pair<QKeyCombination, const char*> items[] = {
        {keys::help, "Help"},
        {keys::draw, "Draw"},
        {keys::drawAgain, "Same Hands Again: the last battle's hands, fresh dice"},
        {keys::log, "Battle Log"},
        {keys::odds, "Show Odds, on or off"},
        {keys::bestWays, "speaks the best ways of playing, or why the odds show none"},
        {keys::end, "End"},
    };
    QStringList lines{QStringLiteral("Keys and features")};
    for (const auto& [key, what] : items)
        lines << keyName(key) + QStringLiteral(": ") + QString::fromLatin1(what);
    // These keys belong to no constant and are written out by hand. Each empty QString becomes a
    // blank line once the lines are joined.
    lines << QStringLiteral("Alt or F10: the menu bar")
          << QStringLiteral("Tab: the head, the attacker's list, the odds, the options")
          << QString()
          << QStringLiteral("The battle log tells the battle step by step, every die against "
                            "its rating, and copies it whole.")
          << QString()
          << QStringLiteral("The odds give the attacker's chance of winning for each way of "
                            "playing each card in his list, the best marked.");
    return lines.join(QLatin1Char('\n'));
}
} // namespace

fmHelp::fmHelp() : LeavesTheScreenFirst<QDialog>(nullptr) {
    setObjectName(QStringLiteral("fmHelp"));
    // A window of its own beside the main window, which must not keep the program alive.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Help"));
    showInBlue(this);
    setFont(captionFont()); // for Close; the notes have their own

    // The offset of the primary screen is added after the conversion from twips, because
    // geometry() is already in Qt's own units.
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
    setGeometry(twipsRect(7230, 1410, 4605, 5760).translated(screen));
    // Must follow setGeometry(): it freezes whatever size the window has at this moment.
    setFixedSize(size());

    lbLHelp = note(this, "lbLHelp",
                   QStringLiteral("(1) Tarvello allows the user to play attacker cards.  Defender "
                                  "cards are played by the computer as are attacker matches of "
                                  "defender cards."),
                   twipsRect(300, 360, 3735, 855));
    Label1 = note(this, "Label1",
                  QStringLiteral("(2) To start left click on the head or right click on an empty "
                                 "area of the screen"),
                  twipsRect(300, 1560, 3855, 495));
    Label2 = note(this, "Label2",
                  QStringLiteral("(3) If Tarvello is not in play with the attacker the Tarvello "
                                 "box will be dimmed."),
                  twipsRect(300, 2400, 3855, 495));
    Label3 = note(this, "Label3",
                  QStringLiteral("(4) The defender's cards should only be viewed to check that "
                                 "the defender is not cheating.  Please report any problems - ") +
                      contactAddress,
                  twipsRect(300, 3120, 3855, 975));
    Label4 = note(this, "Label4",
                  QStringLiteral("(5) Left click on a card in the attacker's drop down box to "
                                 "play that card.  The cards in the defender's box show what he "
                                 "has played and cannot be selected"),
                  twipsRect(300, 4200, 3615, 855));
    Label5 = note(this, "Label5", QStringLiteral("Tarvello version 1.1"),
                  twipsRect(360, 5160, 1935, 495));

    // The keys page stands where the notes do, in the same face; the version and Close stay.
    lblKeys = note(this, "lblKeys", keysPage(), twipsRect(300, 360, 3855, 4695));
    // Showing a window also shows its children, except those hidden explicitly. Without this call
    // the keys page could come up on top of the notes.
    lblKeys->hide();
    // Above the notes, in the strip the window leaves free, and first in the Tab order as it
    // is in reading order.
    cmdKeys = new QPushButton(QStringLiteral("Keys"), this);
    cmdKeys->setObjectName(QStringLiteral("cmdKeys"));
    cmdKeys->setGeometry(twipsRect(2880, 45, 1455, 285));
    cmdKeys->setAccessibleDescription(QStringLiteral("The keys and features page"));
    connect(cmdKeys, &QPushButton::clicked, this, &fmHelp::cmdKeys_Click);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(2880, 5160, 1455, 495));
    connect(cmdClose, &QPushButton::clicked, this, &fmHelp::cmdClose_Click);
    // One order serves both pages, because Tab passes over hidden widgets: with the notes showing
    // it runs Keys, the five notes, version, Close; with the keys page, Keys, the page, version,
    // Close.
    QWidget* order[] = {cmdKeys, lbLHelp, Label1, Label2,  Label3,
                        Label4,  lblKeys, Label5, cmdClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The notes take the focus for selecting their text, but the window opens on Close.
    cmdClose->setFocus();
    markFocus(this);
}

// Only a hidden window goes back to the notes. A minimised one does not count as hidden, so it
// returns with the page it had.
void fmHelp::showHelp() {
    if (isHidden())
        showPage(false);
    // Clears the minimised bit alone and leaves the other state bits as they are; show() by itself
    // would not restore a minimised window.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// The try block spans the whole slot, so that no exception travels up into Qt's event loop, which
// is not built to carry one.
void fmHelp::cmdClose_Click() try {
    if (handler::questionOpen())
        return;
    hide();
} catch (...) {
    handler::reportFailure(__func__);
}

void fmHelp::cmdKeys_Click() try {
    if (handler::questionOpen())
        return;
    // Comes before the focus change: keysShown() below must already give the new page, and a
    // hidden note could not take the focus.
    showPage(!keysShown());
    // The page turned to takes the focus, so that a screen reader reads it out at once.
    (keysShown() ? lblKeys : lbLHelp)->setFocus(Qt::OtherFocusReason);
} catch (...) {
    handler::reportFailure(__func__);
}

bool fmHelp::keysShown() const {
    // isHidden() tells of this widget alone, whereas isVisible() would also be false whenever the
    // window itself is hidden.
    return !lblKeys->isHidden();
}

void fmHelp::showPage(bool keys) {
    // Label5, the version, is left out because it stays on both pages.
    for (NoteText* n : {lbLHelp, Label1, Label2, Label3, Label4})
        n->setVisible(!keys);
    lblKeys->setVisible(keys);
    // The button names the page it leads to, not the one showing, and its description has to
    // change along with it.
    cmdKeys->setText(keys ? QStringLiteral("Notes") : QStringLiteral("Keys"));
    cmdKeys->setAccessibleDescription(keys ? QStringLiteral("The five notes")
                                           : QStringLiteral("The keys and features page"));
}
