#include "fmPursuit.h"

#include "app/announce.h"
#include "app/blue.h"
#include "app/focusmark.h"
#include "app/handlers.h"
#include "app/look.h"
#include "battle/waylandsurface.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {
template <typename W> W* control(QWidget* parent, const char* name, QRect place) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(place);
    return w;
}

QLabel* resultLine(QWidget* parent, const char* name, QRect place) {
    auto* label = control<QLabel>(parent, name, place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton* colouredButton(QWidget* parent, const char* name, const QString& caption,
                            QRect place) {
    auto* button = control<QPushButton>(parent, name, place);
    button->setText(caption); // its face in the window's blue, which the window's palette gives it
    return button;
}

// The pursuit window is a window of its own, not a dialog: a screen reader that sees a dialog
// come to the front reads out its labels, and a window brought back by a later battle would
// repeat the losses of an earlier one as if they were new.
QAccessibleInterface* windowInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("fmPursuit"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

fmPursuit::fmPursuit(const Cards& cards, RandomSource& random, PursuedNote pursued)
    : LeavesTheScreenFirst<QDialog>(nullptr), cards_(cards), pursuit_(random),
      pursued_(std::move(pursued)) {
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("fmPursuit"));
    // An ordinary top-level window of its own, not a dialog tied to the main window; it
    // must not keep the program alive once the main window has gone.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Pursuit"));
    showInBlue(this);
    setFont(captionFont());

    const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
    setGeometry(twipsRect(4215, 4920, 5250, 2865).translated(screen));
    setFixedSize(size());

    // Only the frame's caption is in Times New Roman: its option buttons keep the window's
    // font, so they are given it explicitly instead of inheriting the frame's.
    fraSize = control<QGroupBox>(this, "fraSize", twipsRect(240, 120, 2295, 1575));
    fraSize->setTitle(QStringLiteral("Loser Force Size"));
    fraSize->setFlat(true);
    fraSize->setStyleSheet(QStringLiteral("QGroupBox#fraSize { border: none; }"));
    fraSize->setFont(timesFont(9.75));
    opt1CU = control<QRadioButton>(fraSize, "opt1CU", twipsRect(120, 360, 1455, 375));
    opt1CU->setText(QStringLiteral("1-4 CUs"));
    opt1CU->setFont(font());
    opt5CU = control<QRadioButton>(fraSize, "opt5CU", twipsRect(120, 960, 1215, 495));
    opt5CU->setText(QStringLiteral("5+ CUs"));
    opt5CU->setFont(font());

    lblWin = resultLine(this, "lblWin", twipsRect(2640, 240, 2295, 495));
    lblLose = resultLine(this, "lblLose", twipsRect(2640, 1080, 2295, 495));

    cmdPursue = colouredButton(this, "cmdPursue", QStringLiteral("Pursue"),
                               twipsRect(600, 1920, 1575, 495));
    cmdClose =
        colouredButton(this, "cmdClose", QStringLiteral("Close"), twipsRect(3120, 1920, 1575, 495));
    // Enter presses Close from the option buttons too. A focused Pursue button still takes
    // Enter itself, as a focused push button does on every desktop.
    cmdClose->setDefault(true);

    setTabOrder(opt1CU, opt5CU);
    setTabOrder(opt5CU, cmdPursue);
    setTabOrder(cmdPursue, cmdClose);

    // The size is the user's choice: assistive technology can toggle an option without a
    // click while a question is open, and the option then goes back to the size chosen.
    for (auto [option, size] :
         {std::pair(opt1CU, ForceSize::oneToFour), std::pair(opt5CU, ForceSize::fivePlus)})
        connect(option, &QRadioButton::toggled, this, [this, size](bool checked) {
            if (!handler::questionOpen()) {
                if (checked)
                    size_ = size;
            } else {
                QTimer::singleShot(0, this, &fmPursuit::showSize);
            }
        });
    connect(cmdPursue, &QPushButton::clicked, this, &fmPursuit::cmdPursue_Click);
    connect(cmdClose, &QPushButton::clicked, this, &fmPursuit::cmdClose_Click);
    markFocus(this);

    Form_Load();
}

void fmPursuit::Form_Load() {
    opt1CU->setChecked(true);
    opt1CU->setFocus();
    lblLose->setText(QStringLiteral("Loser Losses"));
    lblWin->setText(QStringLiteral("Winner Losses"));
}

void fmPursuit::cmdPursue_Click() try {
    if (handler::questionOpen())
        return;
    const PursuitResult result = pursuit_.cmdPursue_Click(cards_, size_);
    lblWin->setText(QString::fromStdString(result.lblWin));
    lblLose->setText(QString::fromStdString(result.lblLose));
    if (pursued_)
        pursued_(size_, result);
    announce(lblWin->text() + QLatin1Char('\n') + lblLose->text(), this);
} catch (...) {
    handler::reportFailure(__func__);
}

void fmPursuit::cmdClose_Click() try {
    if (handler::questionOpen())
        return;
    const handler::QuestionOpen open;
    LeavesTheScreenFirst<QMessageBox> box(QMessageBox::Question, QStringLiteral("Close"),
                                          QStringLiteral("Are you Sure?"),
                                          QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes)
        close();
} catch (...) {
    handler::reportFailure(__func__);
}

void fmPursuit::showSize() {
    opt1CU->setChecked(size_ == ForceSize::oneToFour);
    opt5CU->setChecked(size_ == ForceSize::fivePlus);
}

void fmPursuit::keyPressEvent(QKeyEvent* event) {
    // Escape would lose the results without a word: it asks, as Close does. Only the frame's
    // close box closes without asking.
    if (event->matches(QKeySequence::Cancel)) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void fmPursuit::done(int result) {
    if (isVisible())
        emit closing();
    QDialog::done(result);
}

PursuitWindow::~PursuitWindow() {
    delete window_;
}

void PursuitWindow::showPursuit() {
    // A closed window is only waiting for its deferred deletion: finish it off now so that
    // this showing creates the window afresh.
    if (window_ && window_->isHidden())
        delete window_;
    if (!window_) {
        window_ = new fmPursuit(cards_, random_, pursued_);
        // However it closes (Close and Yes, its close box, the main window's End). Asked while
        // the window is still shown, so that the desktop does not hand the keys to the help or
        // the log window when it goes; asked again once hidden, so that the last word is ours.
        const auto giveBack = [back = returnTo_] {
            if (back && back->isVisible())
                back->activateWindow();
        };
        QObject::connect(window_, &fmPursuit::closing, window_, giveBack);
        QObject::connect(window_, &QDialog::finished, window_, giveBack);
    }
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    bringToFront(window_);
}
