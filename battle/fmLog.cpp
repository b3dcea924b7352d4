#include "fmLog.h"

#include "app/blue.h"
#include "app/clipboard.h"
#include "app/focusmark.h"
#include "app/handlers.h"
#include "app/look.h"
#include "battle/oddsPanel.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <algorithm>

namespace {
// Its face in the window's blue, which the window's palette gives it.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Beside the main window's controls and the odds panel, the right-most of them (some 730 px
// from the window's left edge): on a 1024 x 768 screen the log then hides none of them. A
// narrower screen gets the log as far right as it goes.
QRect placeOnScreen() {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const int besides = oddsPanelPlace().right() + 1;
    const int width = std::clamp(free.right() - besides - 16, 280, 480);
    const int height = std::clamp(free.height() - 120, 240, 600);
    const int left = std::min(free.left() + besides + 12, free.right() - width - 8);
    return QRect(std::max(left, free.left()), free.top() + 60, width, height);
}
} // namespace

fmLog::fmLog(QWidget* owner) : LeavesTheScreenFirst<QDialog>(owner) {
    setObjectName(QStringLiteral("fmLog"));
    // A window of its own beside the main window, which must not keep the program alive. As
    // a dialog of its owner it stays in front of it: desktops keep only such a window (one the
    // main window stands "transient for") above it, not an ordinary one.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Battle Log"));
    showInBlue(this);
    setFont(captionFont());

    // The text keeps the toolkit's own background, which the lines read best against.
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtLog->setTabChangesFocus(true);
    txtLog->setAccessibleName(QStringLiteral("Battle log"));
    txtLog->setPalette(QGuiApplication::palette());
    txtLog->setFont(captionFont());

    cmdCopy = button(this, "cmdCopy", "Copy");
    cmdCopy->setToolTip(QStringLiteral("Copy the whole log (Ctrl+Shift+C)"));
    cmdClose = button(this, "cmdClose", "Close");
    connect(cmdCopy, &QPushButton::clicked, this, &fmLog::cmdCopy_Click);
    connect(cmdClose, &QPushButton::clicked, this, &fmLog::cmdClose_Click);
    auto* copyAll = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")), this);
    connect(copyAll, &QShortcut::activated, this, &fmLog::cmdCopy_Click);

    // Room between the controls for the focus ring that stands just outside each.
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(txtLog, 1);
    layout->addLayout(buttons);
    setTabOrder(txtLog, cmdCopy);
    setTabOrder(cmdCopy, cmdClose);

    setGeometry(placeOnScreen());
    setMinimumSize(240, 160);
    txtLog->setFocus();
    markFocus(this);
}

void fmLog::showLog() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    txtLog->setFocus(Qt::OtherFocusReason);
}

void fmLog::follow(const std::vector<std::string>& lines) {
    const bool goesOn =
        lines.size() >= shown_.size() && std::equal(shown_.begin(), shown_.end(), lines.begin());
    if (!goesOn) {
        shown_.clear();
        txtLog->clear();
    }
    if (lines.size() == shown_.size())
        return;
    // The new lines go in as one insertion at the end; what was there is not touched, so it
    // is not read out again. The cursor stays where the user left it, also at the very end,
    // where an insertion would otherwise carry it along.
    QTextCursor user = txtLog->textCursor();
    if (!user.keepPositionOnInsert()) {
        user.setKeepPositionOnInsert(true);
        txtLog->setTextCursor(user);
    }
    const int anchor = user.anchor(), position = user.position();
    QStringList added;
    for (std::size_t i = shown_.size(); i < lines.size(); ++i)
        added << QString::fromStdString(lines[i]);
    txtLog->appendPlainText(added.join(QLatin1Char('\n')));
    shown_ = lines;
    stripe();
    // A cursor at the very end has had its anchor carried along: it goes back.
    user = txtLog->textCursor();
    if (user.anchor() != anchor || user.position() != position) {
        user.setPosition(anchor);
        user.setPosition(position, QTextCursor::KeepAnchor);
        txtLog->setTextCursor(user);
    }
}

void fmLog::stripe() {
    // Every other step on a pale blue, so that a step wrapped onto a second line still reads as
    // one. Only painted: the text, and what a screen reader or a copy gets, are not touched.
    QList<QTextEdit::ExtraSelection> bands;
    QTextEdit::ExtraSelection band;
    band.format.setBackground(QColor(228, 228, 255));
    band.format.setProperty(QTextFormat::FullWidthSelection, true);
    // A selected range is painted full width on all its lines but the last; a bare position
    // paints its whole line, which covers the last.
    for (QTextBlock b = txtLog->document()->firstBlock().next(); b.isValid(); b = b.next().next()) {
        band.cursor = QTextCursor(b);
        band.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        bands << band;
        band.cursor.clearSelection();
        bands << band;
        if (!b.next().isValid())
            break;
    }
    txtLog->setExtraSelections(bands);
}

QString fmLog::text() const {
    return txtLog->toPlainText();
}

void fmLog::cmdCopy_Click() try {
    if (handler::questionOpen())
        return;
    copyText(text());
} catch (...) {
    handler::reportFailure(__func__);
}

void fmLog::cmdClose_Click() try {
    if (handler::questionOpen())
        return;
    hide();
} catch (...) {
    handler::reportFailure(__func__);
}
