// Runs the real program (app/main.cpp, built here with its main renamed to tarvelloMain) on a
// Wayland compositor and plays one battle through its windows as a user would: the main window
// must come up maximised with its controls, the draw's real prompts and questions stand over
// it, a card picked in the opened list plays, the pursuit window comes up and pursues, the help
// window opens and comes back when asked again, and End's Yes ends the program with status 0.
// wayland_run.sh starts the compositor and checks what the program told it.
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <string>

int tarvelloMain(int argc, char** argv);

namespace {
std::string failure;
bool finished = false;

bool fail(const std::string& why) {
    if (failure.empty())
        failure = why;
    QCoreApplication::exit(3);
    return false;
}

template <typename T> T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    return nullptr;
}

bool exposed(QWidget* w) {
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// Answers each modal dialog as it comes up: the draw's prompts with small hands, its questions
// with No, and Close's and End's questions with Yes. Each must stand over a window of the
// program, or the compositor shows it as a window of its own, anywhere.
// The program shows one prompt dialog again and again: a showing is answered once, and the
// dialog's hiding makes it new again.
QPointer<QWidget> answered;

class ForgetOnHide : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == answered)
            answered = nullptr;
        return false;
    }
};

void answerDialogs() {
    static ForgetOnHide forget;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == answered || !exposed(modal))
        return;
    answered = modal;
    modal->installEventFilter(&forget);
    const QWindow* parent = modal->windowHandle()->transientParent();
    if (!parent || !parent->isVisible()) {
        fail("the dialog \"" + modal->windowTitle().toStdString() + "\" stands over no window");
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const bool draw = box->text().startsWith(QStringLiteral("Is Tarvello"));
        box->button(draw ? QMessageBox::No : QMessageBox::Yes)->click();
    } else if (auto* edit = modal->findChild<QLineEdit*>()) {
        bool rating = false;
        for (const QLabel* label : modal->findChildren<QLabel*>())
            rating = rating || label->text().contains(QStringLiteral("Tactical"));
        edit->selectAll();
        QTest::keyClicks(edit, rating ? QStringLiteral("3") : QStringLiteral("2"));
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        fail("an unexpected dialog: " + modal->windowTitle().toStdString());
    }
}

bool waitFor(const std::function<bool()>& done, const std::string& what) {
    return QTest::qWaitFor(done, 10000) || fail("within 10 seconds: " + what);
}

// Opens the attacker's list and clicks its first card.
bool pickFirstCard(QComboBox* list) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!waitFor([view] { return exposed(view->window()); }, "the attacker's list opens"))
        return false;
    const QRect item = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    return waitFor([view] { return !view->window()->isVisible(); }, "the list closes on a click");
}

bool mainWindowUp(fmTarvello* main) {
    if (QGuiApplication::platformName() != QStringLiteral("wayland"))
        return fail("the platform is " + QGuiApplication::platformName().toStdString());
    if (!waitFor([main] { return exposed(main) && main->isMaximized(); },
                 "the main window is shown maximised"))
        return false;
    // Maximised by the compositor: the whole width of the screen's free area and most of its
    // height (a panel may take some), far beyond the restored 730 x 536.
    const QRect free = main->screen()->availableGeometry();
    if (!waitFor([&] { return main->frameGeometry().width() == free.width(); },
                 "the main window takes the screen's width"))
        return false;
    const QSize size = main->frameGeometry().size();
    if (size.height() > free.height() || size.height() < free.height() * 3 / 4)
        return fail("the maximised window is " + std::to_string(size.width()) + " x " +
                    std::to_string(size.height()) + " on a free area of " +
                    std::to_string(free.width()) + " x " + std::to_string(free.height()));
    for (const char* name : {"picHead", "Label3", "lblDraw", "lblCard", "Label1", "Label2",
                             "cmbAttacker", "cmbDefender", "Frame1", "fraTarvello"}) {
        auto* control = main->findChild<QWidget*>(QString::fromLatin1(name));
        if (!control || !control->isVisible())
            return fail(std::string(name) + " is not shown");
        const QRect place(control->mapTo(main, QPoint(0, 0)), control->size());
        if (!main->rect().contains(place))
            return fail(std::string(name) + " lies outside the window");
    }
    return main->menuBar()->isVisible() || fail("the menu bar is not shown");
}

bool playToPursuit(fmTarvello* main) {
    main->findChild<QAction*>(QStringLiteral("menDraw"))->trigger();
    auto* list = main->findChild<QComboBox*>(QStringLiteral("cmbAttacker"));
    if (list->count() != 2)
        return fail("the draw dealt " + std::to_string(list->count()) + " attacker cards, not 2");
    while (!topLevel<fmPursuit>()) {
        if (list->count() == 0 || !list->isEnabled())
            return fail("the battle is over, but no pursuit window came");
        const int before = list->count();
        if (!pickFirstCard(list))
            return false;
        if (list->count() == before && !topLevel<fmPursuit>())
            return fail("a click on a card in the opened list did not play it");
    }
    fmPursuit* pursuit = topLevel<fmPursuit>();
    if (!waitFor([pursuit] { return exposed(pursuit); }, "the pursuit window is shown"))
        return false;
    pursuit->findChild<QPushButton*>(QStringLiteral("cmdPursue"))->click();
    const QString win = pursuit->findChild<QLabel*>(QStringLiteral("lblWin"))->text();
    if (!win.startsWith(QStringLiteral("Winner loses")))
        return fail("Pursue gave " + win.toStdString());
    // Close asks, and Yes takes the window away.
    QPointer<fmPursuit> gone = pursuit;
    pursuit->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    return waitFor([gone] { return !gone || !gone->isVisible(); }, "Close's Yes closes it");
}

bool helpTwice(fmTarvello* main) {
    QAction* help = main->findChild<QAction*>(QStringLiteral("menHelp"));
    help->trigger();
    fmHelp* window = main->helpWindow();
    if (!waitFor([window] { return exposed(window); }, "the help window is shown"))
        return false;
    // Asked for again while it is open, it stays the one window.
    help->trigger();
    QTest::qWait(50);
    if (main->helpWindow() != window || !exposed(window))
        return fail("Help asked for again lost its window");
    window->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    return waitFor([window] { return !window->isVisible(); }, "the help window's Close hides it");
}

void play() {
    auto* main = topLevel<fmTarvello>();
    if (!main)
        return void(fail("no main window"));
    if (!mainWindowUp(main) || !playToPursuit(main) || !helpTwice(main))
        return;
    std::puts("wayland: maximised with its controls, one battle to the pursuit, help shown");
    finished = true;
    main->findChild<QAction*>(QStringLiteral("menEnd"))->trigger();
    // End's Yes ends the program; nothing comes back here.
}

// Runs as the program's QApplication is made: answers the dialogs and starts the battle once
// the event loop runs.
void startScript() {
    auto* answers = new QTimer(qApp);
    answers->setInterval(5);
    QObject::connect(answers, &QTimer::timeout, answerDialogs);
    answers->start();
    QTimer::singleShot(0, qApp, play);
}
Q_COREAPP_STARTUP_FUNCTION(startScript)
} // namespace

int main(int argc, char** argv) {
    char* programArgs[] = {argv[0], nullptr};
    const int code = tarvelloMain(argc > 0 ? 1 : 0, programArgs);
    if (failure.empty() && code != 0)
        failure = "the program ended with status " + std::to_string(code);
    if (failure.empty() && !finished)
        failure = "the program ended before the battle was played";
    if (!failure.empty()) {
        std::fprintf(stderr, "wayland_test: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
