#include "fmLog.h"

#include "app/announce.h"
#include "app/blue.h"
#include "app/clipboard.h"
#include "app/focusmark.h"
#include "app/handlers.h"
#include "app/look.h"
#include "battle/oddsPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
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

QString lineOf(const QString& step) {
    return step + QLatin1Char('\n');
}

// A window of its own, not a dialog: a screen reader presents a dialog's labels with every
// notice shown in it, and would read what was copied twice.
QAccessibleInterface* windowInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("fmLog"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// The steps, one an item, wrapped to the width of the list. Return does nothing here, where it
// would otherwise reach the window's buttons.
class StepList : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        // A screen reader is told that the list has the focus only after this: the current
        // step is told after that, as when the arrow keys come to it, not the list alone.
        QTimer::singleShot(0, this, &StepList::tellCurrentStep);
    }

  private:
    void tellCurrentStep() {
        if (!QAccessible::isActive() || !hasFocus() || !currentItem())
            return;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
        QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
        QAccessibleInterface* cell = table ? table->cellAt(currentRow(), 0) : nullptr;
        if (!cell)
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(list->indexOfChild(cell));
        QAccessible::updateAccessibility(&focus);
    }
};
// The steps keep the toolkit's own background, which they read best against, every other one
// on a pale blue, so that a step wrapped onto a second line still reads as one.
QListWidget* stepList(QWidget* parent) {
    auto* steps = new StepList(parent);
    steps->setObjectName(QStringLiteral("lstLog"));
    steps->setAccessibleName(QStringLiteral("Battle log"));
    QPalette base = QGuiApplication::palette();
    base.setColor(QPalette::AlternateBase, QColor(228, 228, 255));
    steps->setPalette(base);
    steps->setFont(captionFont());
    steps->setAlternatingRowColors(true);
    steps->setWordWrap(true);
    steps->setTextElideMode(Qt::ElideNone);
    steps->setUniformItemSizes(false);
    steps->setResizeMode(QListView::Adjust);
    steps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    steps->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    steps->setSelectionMode(QAbstractItemView::ExtendedSelection);
    steps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    steps->setDragEnabled(false);
    return steps;
}
} // namespace

fmLog::fmLog(QWidget* owner) : LeavesTheScreenFirst<QDialog>(owner) {
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(installed);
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

    lstLog = stepList(this);
    // Its menu and keys, as a text's: Copy takes the steps selected (the current one, as the
    // arrow keys select it), in their order.
    const auto command = [this](const char* name, const char* caption, QKeySequence keys) {
        auto* action = new QAction(QString::fromLatin1(caption), lstLog);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        lstLog->addAction(action);
        return action;
    };
    connect(command("actCopySteps", "Copy", QKeySequence::Copy), &QAction::triggered, this,
            &fmLog::copySteps);
    connect(command("actSelectAll", "Select All", QKeySequence::SelectAll), &QAction::triggered,
            lstLog, &QListWidget::selectAll);
    lstLog->setContextMenuPolicy(Qt::ActionsContextMenu);

    // What was copied, until the log changes.
    lblCopied = new QLabel(this);
    lblCopied->setObjectName(QStringLiteral("lblCopied"));
    lblCopied->setWordWrap(true);

    cmdCopy = button(this, "cmdCopy", "Copy");
    cmdCopy->setToolTip(QStringLiteral("Copy the whole log (Ctrl+Shift+C)"));
    cmdClose = button(this, "cmdClose", "Close");
    for (QPushButton* b : {cmdCopy, cmdClose}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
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
    layout->addWidget(lstLog, 1);
    layout->addWidget(lblCopied);
    layout->addLayout(buttons);
    setTabOrder(lstLog, cmdCopy);
    setTabOrder(cmdCopy, cmdClose);

    setGeometry(placeOnScreen());
    setMinimumSize(240, 160);
    lstLog->setFocus();
    markFocus(this);
}

bool fmLog::eventFilter(QObject* watched, QEvent* event) {
    // Return presses the focused button, as in any dialog, but no button is the default that
    // Return would press from the steps.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (watched == cmdCopy || watched == cmdClose)) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void fmLog::showLog() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The newest step, in view and current, where reading the battle so far goes on from.
    if (lstLog->count() > 0) {
        lstLog->setCurrentRow(lstLog->count() - 1, QItemSelectionModel::ClearAndSelect);
        lstLog->scrollToBottom();
    }
    lstLog->setFocus(Qt::OtherFocusReason);
}

void fmLog::follow(const std::vector<std::string>& lines) {
    if (lines == shown_)
        return;
    const QScrollBar* bar = lstLog->verticalScrollBar();
    const bool newestInView = bar->value() == bar->maximum();
    const int had = lstLog->count(), has = static_cast<int>(lines.size());
    // The steps shown stay as they are; one told otherwise takes its new words where it
    // stands, so that the current step stays, and only the new ones are added, at the end.
    for (int row = 0; row < std::min(had, has); ++row) {
        const auto& line = lines[static_cast<std::size_t>(row)];
        if (line != shown_[static_cast<std::size_t>(row)])
            lstLog->item(row)->setText(QString::fromStdString(line));
    }
    for (int row = had - 1; row >= has; --row)
        delete lstLog->takeItem(row);
    QStringList added;
    for (int row = had; row < has; ++row)
        added << QString::fromStdString(lines[static_cast<std::size_t>(row)]);
    lstLog->addItems(added);
    shown_ = lines;
    if (!lstLog->currentItem() && has > 0)
        lstLog->setCurrentRow(has - 1, QItemSelectionModel::ClearAndSelect);
    if (newestInView)
        lstLog->scrollToBottom();
    // What was copied is no longer the log: neither the window nor its notice says so any more.
    lblCopied->clear();
    silence(this);
}

QString fmLog::text() const {
    QString text;
    for (const std::string& line : shown_)
        text += lineOf(QString::fromStdString(line));
    return text;
}

void fmLog::copied(const QString& text, const QString& said) {
    // A desktop without a clipboard (a compositor with no seat) takes nothing: it says so.
    const QString told =
        copyText(text) ? said : QStringLiteral("Nothing is copied: the desktop has no clipboard.");
    lblCopied->setText(told);
    announce(told, this);
}

void fmLog::copySteps() try {
    if (handler::questionOpen())
        return;
    QList<int> rows;
    for (const QListWidgetItem* item : lstLog->selectedItems())
        rows << lstLog->row(item);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    QString text;
    for (int row : rows)
        text += lineOf(lstLog->item(row)->text());
    copied(text, rows.size() == 1 ? QStringLiteral("1 step is copied.")
                                  : QStringLiteral("%1 steps are copied.").arg(rows.size()));
} catch (...) {
    handler::reportFailure(__func__);
}

void fmLog::cmdCopy_Click() try {
    if (handler::questionOpen())
        return;
    copied(text(), QStringLiteral("The whole log is copied."));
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
