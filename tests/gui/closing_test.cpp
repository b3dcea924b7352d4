// Runs the real program (app/main.cpp, built here with its main renamed to tarvelloMain) and
// drives it through one order of opening and closing its windows, given as the argument:
//   closing_test pursuit,help,pursuit-frame,end-yes
// It passes when the program's main returns 0 with no window left visible and the whole
// script done; a crash, a hang (the test's time-out) or a window left open fails it. Under
// the sanitizer build a window never destroyed shows up as a leak at exit. It runs on the
// offscreen platform, and some orders also on X11 under a window manager (xvfb_run.sh).
//
// Steps:
//   pursuit        draw a battle (answering the draw's prompts) and play it until the pursuit
//                  window opens
//   pursue         press Pursue
//   pursuit-yes    press Close and answer Yes: the window goes away
//   pursuit-no     press Close and answer No: the window stays
//   pursuit-frame  close the pursuit window by its frame
//   help           Play > Help: the help window shows
//   help-close     press the help window's Close: it hides
//   log            Play > Battle Log: the log window shows
//   log-close      press the log window's Close: it hides
//   end-yes        End, answer Yes: the program ends
//   end-no         End, answer No: the program goes on
//   close-box      close the main window by its frame: the program ends
#include "battle/fmLog.h"
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

int tarvelloMain(int argc, char** argv);

namespace {
std::vector<std::string> script;
std::size_t next = 0;
bool stepStarted = false;
int stepTicks = 0;
std::string failure;
int ticks = 0;
QStringList visibleAtQuit;

template <typename T> T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    return nullptr;
}

template <typename T> bool shown() {
    T* w = topLevel<T>();
    return w && w->isVisible();
}

void fail(const std::string& why) {
    if (failure.empty())
        failure = why;
    QCoreApplication::exit(3);
}

// What the closing steps answer to the boxes they open.
bool answerYes = true;

// Answers whatever modal dialog stands open: the draw's prompts with small hands, its two
// questions with No, and End's or Close's question as the current step wants.
bool answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
        prompt->setTextValue(prompt->labelText().contains(QStringLiteral("Tactical"))
                                 ? QStringLiteral("3")
                                 : QStringLiteral("2"));
        prompt->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const bool draw = box->text().startsWith(QStringLiteral("Is Tarvello"));
        box->button(draw || !answerYes ? QMessageBox::No : QMessageBox::Yes)->click();
    } else {
        fail("an unexpected modal window: " + modal->objectName().toStdString());
    }
    return true;
}

// Runs a handler after the current tick, so that a modal dialog it opens runs its own event
// loop while the ticks go on answering it.
void later(const std::function<void()>& f) {
    QTimer::singleShot(0, qApp, f);
}

// A close by the window's frame. Under X11 with TARVELLO_CLOSE_BY_WM=1 the window manager does
// it (wmctrl asks it to close the window, and it sends the window's close request); elsewhere
// the test delivers the close request to the window as the platform would.
void closeByFrame(QWidget* w) {
    if (qEnvironmentVariableIntValue("TARVELLO_CLOSE_BY_WM") == 1) {
        const QString id = QStringLiteral("0x%1").arg(w->winId(), 0, 16);
        if (QProcess::execute(QStringLiteral("wmctrl"),
                              {QStringLiteral("-i"), QStringLiteral("-c"), id}) != 0)
            fail("wmctrl could not close " + w->windowTitle().toStdString());
        return;
    }
    QCloseEvent event;
    QCoreApplication::sendEvent(w->windowHandle(), &event);
}

// One step of the script: starts it on its first tick, then says whether it is done.
bool step(const std::string& name, bool start) {
    auto* main = topLevel<fmTarvello>();
    if (!main)
        return fail("the main window is gone before " + name), false;
    auto action = [main](const char* n) {
        return main->findChild<QAction*>(QString::fromLatin1(n));
    };
    if (name == "pursuit") {
        if (shown<fmPursuit>())
            return true;
        auto* list = main->findChild<QComboBox*>(QStringLiteral("cmbAttacker"));
        if (list->count() > 0 && list->isEnabled()) {
            later([list] {
                list->setCurrentIndex(0);
                emit list->activated(0);
            });
        } else {
            later([=] { action("menDraw")->trigger(); });
        }
        return false;
    }
    if (name == "pursue") {
        auto* pursuit = topLevel<fmPursuit>();
        if (!pursuit || !pursuit->isVisible())
            return fail("pursue: no pursuit window"), false;
        pursuit->findChild<QPushButton*>(QStringLiteral("cmdPursue"))->click();
        return !pursuit->findChild<QLabel*>(QStringLiteral("lblWin"))->text().isEmpty();
    }
    if (name == "pursuit-yes" || name == "pursuit-no") {
        if (start) {
            auto* pursuit = topLevel<fmPursuit>();
            if (!pursuit || !pursuit->isVisible())
                return fail(name + ": no pursuit window"), false;
            answerYes = name == "pursuit-yes";
            later([pursuit] {
                pursuit->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
            });
            return false;
        }
        return answerYes ? !shown<fmPursuit>() : shown<fmPursuit>();
    }
    // A window manager ignores a close request for a window it has not taken on yet: ask again
    // every 100 ms until the window goes.
    const bool askAgain = start || stepTicks % 50 == 0;
    if (name == "pursuit-frame") {
        auto* pursuit = topLevel<fmPursuit>();
        if (start && (!pursuit || !pursuit->isVisible()))
            return fail(name + ": no pursuit window"), false;
        if (askAgain && pursuit && pursuit->isVisible())
            closeByFrame(pursuit);
        return !shown<fmPursuit>();
    }
    if (name == "help") {
        if (start)
            action("menHelp")->trigger();
        return shown<fmHelp>();
    }
    if (name == "help-close") {
        if (start) {
            auto* help = topLevel<fmHelp>();
            if (!help || !help->isVisible())
                return fail(name + ": no help window"), false;
            help->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        }
        return !shown<fmHelp>();
    }
    if (name == "log") {
        if (start)
            action("menLog")->trigger();
        return shown<fmLog>();
    }
    if (name == "log-close") {
        if (start) {
            auto* log = topLevel<fmLog>();
            if (!log || !log->isVisible())
                return fail(name + ": no log window"), false;
            log->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        }
        return !shown<fmLog>();
    }
    if (name == "end-yes" || name == "end-no") {
        if (start) {
            answerYes = name == "end-yes";
            later([=] { action("menEnd")->trigger(); });
        }
        // After Yes the program ends and no further tick comes; after No it goes on.
        return !answerYes && main->isVisible();
    }
    if (name == "close-box") {
        if (askAgain)
            closeByFrame(main);
        return false;
    }
    return fail("unknown step " + name), false;
}

void tick() {
    if (++ticks > 20000)
        return fail("the script did not finish: stuck at " +
                    (next < script.size() ? script[next] : std::string("the end")));
    if (answerModal())
        return;
    if (next >= script.size())
        return fail("the program is still running after the last step");
    const bool start = !stepStarted;
    stepStarted = true;
    ++stepTicks;
    if (step(script[next], start)) {
        ++next;
        stepStarted = false;
        stepTicks = 0;
    }
}

// Runs as the program's QApplication is made: starts the ticks that drive the script.
void startScript() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, tick);
    timer->start();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        // End quits with the main window still up (it goes as the program returns); every
        // other window must be closed by then, and the main window too after its close box.
        const bool byEnd = next < script.size() && script[next] == "end-yes";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !(byEnd && qobject_cast<fmTarvello*>(w)))
                visibleAtQuit << w->metaObject()->className();
    });
}
Q_COREAPP_STARTUP_FUNCTION(startScript)
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: closing_test STEP,STEP,...\n", stderr);
        return 2;
    }
    for (const QString& s : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(',')))
        script.push_back(s.toStdString());

    char* programArgs[] = {argv[0], nullptr};
    const int code = tarvelloMain(1, programArgs);

    if (failure.empty() && code != 0)
        failure = "the program ended with code " + std::to_string(code);
    if (failure.empty() && next + 1 < script.size())
        failure = "the program ended early, at step " + script[next];
    if (failure.empty() && !visibleAtQuit.isEmpty())
        failure = "windows still shown as the program ended: " +
                  visibleAtQuit.join(QLatin1Char(' ')).toStdString();
    if (failure.empty() && !QApplication::allWidgets().isEmpty())
        failure = std::to_string(QApplication::allWidgets().size()) +
                  " widgets still alive after the program's main returned";
    if (!failure.empty()) {
        std::fprintf(stderr, "closing_test %s: %s\n", argv[1], failure.c_str());
        return 1;
    }
    return 0;
}
