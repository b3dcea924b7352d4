// Runs the real program (app/main.cpp, built here with its main renamed to tarvelloMain) on a
// Wayland compositor and plays one battle through its windows as a user would: the main window
// must come up maximised with its controls, the draw's real prompts and questions stand over
// it, a card picked in the opened list plays, the pursuit window comes up and pursues, the help
// window opens and comes back when asked again, and End's Yes ends the program with status 0.
// With "keys DISPLAY" it plays draws and battles by real keys instead, typed on that X server
// into a compositor that runs there (keysScript below).
// wayland_run.sh starts the compositor and checks what the program told it.
#include "battle/fmLog.h"
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"
#include "tests/gui/waits.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <qpa/qplatformnativeinterface.h>
#include <string>
#include <vector>
#include <wayland-client.h>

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

// This toolkit's Wayland windows let go of a frame's callback twice when the window is hidden
// just as the callback comes, once on each thread, and the protocol library aborts the program.
// The gap is short, but printing the protocol's messages (which this test does) widens it, so
// that a window hidden within a frame of its drawing is often caught in it; nobody closes a
// window that fast, but a script does. Before it answers or closes a window, the script waits
// until no frame of the window is on its way: an update asked for comes only once the frame
// before it is done, and a second one once any frame the first one drew is done too.
class Frames : public QObject {
  public:
    /// True once the window has had two updates since it was shown, or since again(); asks
    /// for them as it goes.
    bool settled(QWidget* w) {
        if (!exposed(w))
            return false;
        QWindow* window = w->windowHandle();
        const auto [at, fresh] = windows_.try_emplace(window);
        if (fresh) {
            window->installEventFilter(this);
            connect(window, &QObject::destroyed, this, [this, window] { windows_.erase(window); });
        }
        Seen& seen = at->second;
        if (seen.updates >= 2)
            return true;
        if (seen.asked != seen.updates) { // else the update asked for is still to come
            seen.asked = seen.updates;
            window->requestUpdate();
        }
        return false;
    }
    /// After the window was drawn anew: its frames are to settle again.
    void again(QWidget* w) {
        if (w && w->windowHandle())
            forget(w->windowHandle());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && windows_.count(watched) != 0)
            ++windows_[watched].updates;
        else if (event->type() == QEvent::Hide)
            forget(watched);
        return false;
    }

  private:
    struct Seen {
        int updates = 0;
        int asked = -1; // the count of updates when the last one was asked for
    };
    void forget(QObject* window) {
        if (windows_.count(window) != 0)
            windows_[window] = Seen{};
    }
    std::map<QObject*, Seen> windows_;
};
Frames frames;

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
    if (!modal || modal == answered || !frames.settled(modal))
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
    return QTest::qWaitFor(done, patience) ||
           fail("within " + std::to_string(patience / 1000) + " seconds: " + what);
}

// Waits until the window is shown and no frame of it is on its way.
bool settled(QWidget* w, const std::string& what) {
    return waitFor([w] { return frames.settled(w); }, what);
}

// Opens the attacker's list and clicks its first card.
bool pickFirstCard(QComboBox* list) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!settled(view->window(), "the attacker's list opens"))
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
    if (!settled(pursuit, "the pursuit window is shown"))
        return false;
    pursuit->findChild<QPushButton*>(QStringLiteral("cmdPursue"))->click();
    const QString win = pursuit->findChild<QLabel*>(QStringLiteral("lblWin"))->text();
    if (!win.startsWith(QStringLiteral("Winner loses")))
        return fail("Pursue gave " + win.toStdString());
    frames.again(pursuit);
    if (!settled(pursuit, "the pursuit window shows the losses"))
        return false;
    // Close asks, and Yes takes the window away.
    QPointer<fmPursuit> gone = pursuit;
    pursuit->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    return waitFor([gone] { return !gone || !gone->isVisible(); }, "Close's Yes closes it");
}

bool helpTwice(fmTarvello* main) {
    QAction* help = main->findChild<QAction*>(QStringLiteral("menHelp"));
    help->trigger();
    fmHelp* window = main->helpWindow();
    if (!settled(window, "the help window is shown"))
        return false;
    // Asked for again while it is open, it stays the one window.
    help->trigger();
    if (!drained())
        return fail("the event loop stuck after Help asked for again");
    if (main->helpWindow() != window || !exposed(window))
        return fail("Help asked for again lost its window");
    frames.again(window);
    if (!settled(window, "the help window is shown again"))
        return false;
    window->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    return waitFor([window] { return !window->isVisible(); }, "the help window's Close hides it");
}

// The log's Copy, on a compositor that may offer no seat and with it no clipboard: the program
// goes on, and leaves nothing behind at its end.
bool logCopied(fmTarvello* main) {
    main->findChild<QAction*>(QStringLiteral("menLog"))->trigger();
    fmLog* log = main->logWindow();
    if (!waitFor([log] { return exposed(log); }, "the log is shown"))
        return false;
    // The open log reviews the decided battle on a thread of its own, and a log that changes
    // after a copy no longer says it was copied: Copy once the review has come.
    auto* steps = log->findChild<QListWidget*>(QStringLiteral("lstLog"));
    const auto reviewed = [steps] {
        for (int row = 0; row < steps->count(); ++row)
            if (steps->item(row)->text().startsWith(
                    QLatin1String("Review of the attacker's picks")))
                return true;
        return false;
    };
    if (!waitFor(reviewed, "the log shows its review"))
        return false;
    log->findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
    if (!drained())
        return fail("the event loop stuck after Copy");
    // Copied or not, the window says which.
    const QString said = log->findChild<QLabel*>(QStringLiteral("lblCopied"))->text();
    if (said != "The whole log is copied." &&
        said != "Nothing is copied: the desktop has no clipboard.")
        return fail("Copy said \"" + said.toStdString() + "\"");
    frames.again(log);
    if (!settled(log, "the log says what it copied"))
        return false;
    log->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    return waitFor([log] { return !log->isVisible(); }, "the log's Close hides it");
}

void play() {
    auto* main = topLevel<fmTarvello>();
    if (!main)
        return void(fail("no main window"));
    if (!mainWindowUp(main) || !playToPursuit(main) || !helpTwice(main) || !logCopied(main))
        return;
    std::puts("wayland: maximised with its controls, one battle to the pursuit, help and the "
              "log shown, the log copied");
    finished = true;
    main->findChild<QAction*>(QStringLiteral("menEnd"))->trigger();
    // End's Yes ends the program; nothing comes back here.
}

// The X server on which the compositor reads the keyboard, in the keys mode; empty otherwise.
QString keysDisplay;

/// Where the keyboard is, as the user would say it: the prompt or question that has it, the
/// opened list or menu, the menu bar's active item, or the main window's focused control; and
/// "no window" while the compositor has given the keyboard to none of the program's windows.
QString where(fmTarvello* main) {
    QWidget* active = QApplication::activeWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QString what = QStringLiteral("a modal window");
        if (auto* prompt = qobject_cast<QInputDialog*>(modal))
            what = "prompt " + prompt->labelText();
        else if (auto* box = qobject_cast<QMessageBox*>(modal))
            what = "question " + box->text();
        return active == modal ? what : what + " (without the keyboard)";
    }
    QWidget* focus = QApplication::focusWidget();
    if (active != main)
        return active ? active->windowTitle() + " " + (focus ? focus->objectName() : QString())
                      : QStringLiteral("no window");
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(popup))
            return "menu " + (menu->activeAction() ? menu->activeAction()->text() : QString());
        if (auto* view = popup->findChild<QAbstractItemView*>())
            return "list on card " + QString::number(view->currentIndex().row() + 1);
        return QStringLiteral("a popup");
    }
    if (auto* bar = qobject_cast<QMenuBar*>(focus))
        return "bar " + (bar->activeAction() ? bar->activeAction()->text() : QString());
    return focus ? focus->objectName() : QStringLiteral("nothing");
}

// A step: once the keyboard is at `at`, the keys (xdotool's names) are typed; an `at` that ends
// in "*" is any place that starts so. Some name a moment instead: "closed" is reached as soon as
// no dialog is up, and "gone TITLE" as soon as that window has gone too, both before the
// compositor has moved the keyboard anywhere; "head" is the head, which the focus is moved to
// from the attacker's list, where a battle won by the attacker leaves it; and "pick" waits for
// the pick the last key made, then plays the first card again unless the battle is over and the
// keyboard must be in the pursuit window (which a pick may also open while the battle goes on).
struct Step {
    std::string at;
    std::string keys;
};

/// Draws battles by real keys: the keys go to the X server, the compositor reads them there and
/// gives them to whichever of its windows has the keyboard, as it would a user's. After each
/// draw's last answer the next key goes at once to the attacker's list, with no wait for the
/// main window: a compositor that gives the main window the keyboard back only later loses it.
/// Each completed draw is played to its end, and the pursuit window it brings up must have the
/// keyboard; so must the window that its question, the help window or the log hands it back to,
/// again for a key typed at once.
std::vector<Step> keysScript() {
    std::vector<Step> steps;
    const auto add = [&](const std::vector<Step>& more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    const std::vector<Step> menuDraw = {
        {"bar End", "Right"}, {"bar Play", "Down"}, {"menu Draw", "Return"}};
    // The draws' last questions differ: the second, the first, and a prompt given up. Each
    // completed draw is played to the battle's end, which brings up the pursuit window.
    const auto draw = [&](const std::vector<Step>& answers, bool completed) {
        for (const char* prompt :
             {"prompt How Many Attacker cards", "prompt Attacker Tactical Rating",
              "prompt How Many Defender Cards", "prompt Defender Tactical Rating"}) {
            if (!completed) {
                steps.push_back({prompt, "Escape"});
                return;
            }
            steps.push_back({prompt, "3 Return"});
        }
        add(answers);
        add({{"closed", "Down"},
             {"list on card 1", "Escape"},
             {"cmbAttacker", "Down"},
             {"list on card 1", "Return"},
             {"pick", ""}});
    };
    // Escape in the pursuit window asks; No keeps the window and Yes closes it.
    const std::vector<Step> closePursuit = {{"Pursuit opt1CU", "Escape"},
                                            {"question Are you Sure?", "n"},
                                            {"closed", "Escape"},
                                            {"question Are you Sure?", "y"},
                                            {"gone Pursuit", "F10"}};
    steps.push_back({"picHead", "F10"});
    add(menuDraw);
    draw({{"question Is Tarvello with the Attacker", "n"},
          {"question Is Tarvello with the Defender", "n"}},
         true);
    add(closePursuit);
    // The help window and the log, each opened from the menu and closed by Escape.
    add({{"bar End", "Right"},
         {"bar Play", "Down"},
         {"menu Draw", "Down Down Down Down"},
         {"menu Help", "Return"},
         {"Help *", "Escape"},
         {"gone Help", "F10"},
         {"bar End", "Right"},
         {"bar Play", "Down"},
         {"menu Draw", "Down Down Down Down Down"},
         {"menu Battle Log", "Return"},
         {"Battle Log *", "Escape"},
         {"gone Battle Log", "F10"},
         {"bar End", "Escape"},
         {"head", "space"}});
    draw({{"question Is Tarvello with the Attacker", "y"}}, true);
    // The pursuit window stays open behind the main window, which the compositor's own keys
    // bring to the front; the next battle's end brings the pursuit window back with the keys.
    add({{"Pursuit opt1CU", "super+Tab"}, {"head", "F10"}});
    add(menuDraw);
    draw({{"question Is Tarvello with the Attacker", "n"},
          {"question Is Tarvello with the Defender", "y"}},
         true);
    add(closePursuit);
    // Given up at its first prompt, the draw leaves the focus where it was, on the head.
    add({{"bar End", "Escape"}, {"head", "Return"}});
    draw({}, false);
    add({{"closed", "F10"},
         {"bar End", "Escape"},
         {"picHead", "F10"},
         {"bar End", "Return"},
         {"question Quit Tarvello?", "y"}});
    return steps;
}

bool shown(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return true;
    return false;
}

class KeyPlayer {
  public:
    explicit KeyPlayer(fmTarvello* main) : main_(main), steps_(keysScript()) { clock_.start(); }
    // The last key ends the program while it is still held down.
    ~KeyPlayer() {
        if (typing_)
            typing_->waitForFinished(5000);
    }

    void tick() {
        if (next_ == steps_.size())
            return;
        if (typing_ && typing_->state() != QProcess::NotRunning)
            return;
        if (typing_ && (typing_->exitStatus() != QProcess::NormalExit || typing_->exitCode() != 0))
            return void(fail("xdotool failed: " + typing_->readAllStandardError().toStdString()));
        const Step step = steps_[next_];
        const QString now = where(main_);
        if (!reached(step, now)) {
            if (clock_.elapsed() > patience) {
                const std::string typed =
                    next_ == 0 ? std::string("the start")
                               : steps_[next_ - 1].keys + " typed at " + steps_[next_ - 1].at;
                fail(std::to_string(patience / 1000) + " seconds after " + typed +
                     ", the keyboard is at " + now.toStdString() + ", not at " + step.at);
            }
            return;
        }
        clock_.restart();
        if (step.at == "head" && now == QLatin1String("cmbAttacker"))
            return type(QStringLiteral("shift+Tab"));
        ++next_;
        if (step.at == "pick" && !battleOver()) {
            // A pick whose exchange ends with an Envelopment answered by an Envelopment or a
            // Reserve opens the pursuit window although the battle goes on: it has the
            // keyboard, and is closed to play on.
            std::vector<Step> more{
                {"cmbAttacker", "Down"}, {"list on card *", "Return"}, {"pick", ""}};
            if (now.startsWith(QLatin1String("Pursuit ")))
                more.insert(more.begin(), {{"Pursuit *", "Escape"},
                                           {"question Are you Sure?", "y"},
                                           {"gone Pursuit", ""}});
            steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_), more.begin(),
                          more.end());
        }
        if (next_ == steps_.size()) {
            std::puts("wayland keys: after each draw the next key acts in the main window, and "
                      "each battle's pursuit window and the windows it hands back to take keys");
            finished = true; // the last key ends the program
        }
        if (!step.keys.empty())
            type(QString::fromStdString(step.keys));
    }

  private:
    // The pick's caption tells who has won; the pursuit window may be open from a battle before.
    bool battleOver() const {
        const QString caption = main_->findChild<QLabel*>(QStringLiteral("lblCard"))->text();
        return caption.contains(QStringLiteral("Attacker loses")) ||
               caption.contains(QStringLiteral("Attacker wins"));
    }

    bool reached(const Step& step, const QString& now) const {
        const bool closed =
            !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
        if (step.at == "closed")
            return closed;
        if (step.at.rfind("gone ", 0) == 0)
            return closed && !shown(QString::fromStdString(step.at.substr(5)));
        if (step.at == "head")
            return now == QLatin1String("picHead") || now == QLatin1String("cmbAttacker");
        if (step.at == "pick") {
            const auto* list = main_->findChild<QComboBox*>(QStringLiteral("cmbAttacker"));
            return closed && !list->view()->isVisible() &&
                   (battleOver() || now == QLatin1String("cmbAttacker") ||
                    now.startsWith(QLatin1String("Pursuit ")));
        }
        if (step.at.back() == '*')
            return now.startsWith(QString::fromStdString(step.at).chopped(1));
        return now == QString::fromStdString(step.at);
    }

    void type(const QString& keys) {
        // The program's requests so far (a dialog taken away) reach the compositor before the
        // key does.
        auto* display = static_cast<wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
        if (display)
            wl_display_flush(display);
        typing_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), keysDisplay);
        typing_->setProcessEnvironment(env);
        // Each key held down for a tenth of a second, as by a hand: the compositor lets a list
        // or menu open only while the key that opens it is the last one it has seen, and a
        // release at once can come before a slow build has asked.
        typing_->start(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200")} +
                keys.split(QLatin1Char(' ')));
    }

    fmTarvello* main_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::unique_ptr<QProcess> typing_;
    QElapsedTimer clock_;
};

void playByKeys() {
    auto* main = topLevel<fmTarvello>();
    if (!main)
        return void(fail("no main window"));
    if (!mainWindowUp(main))
        return;
    auto* player = new KeyPlayer(main);
    auto* ticks = new QTimer(qApp);
    QObject::connect(ticks, &QTimer::timeout, [player] { player->tick(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, ticks, [ticks, player] {
        ticks->stop();
        delete player;
    });
    ticks->start(5);
}

// Runs as the program's QApplication is made: answers the dialogs and starts the battle once
// the event loop runs; or, in the keys mode, starts typing.
void startScript() {
    if (!keysDisplay.isEmpty())
        return void(QTimer::singleShot(0, qApp, playByKeys));
    auto* answers = new QTimer(qApp);
    answers->setInterval(5);
    QObject::connect(answers, &QTimer::timeout, answerDialogs);
    answers->start();
    QTimer::singleShot(0, qApp, play);
}
Q_COREAPP_STARTUP_FUNCTION(startScript)
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "keys") == 0)
        keysDisplay = QString::fromLocal8Bit(argv[2]);
    char* programArgs[] = {argv[0], nullptr};
    const int code = tarvelloMain(argc > 0 ? 1 : 0, programArgs);
    if (failure.empty() && code != 0)
        failure = "the program ended with status " + std::to_string(code);
    if (failure.empty() && !finished)
        failure = keysDisplay.isEmpty() ? "the program ended before the battle was played"
                                        : "the program ended before the draws were played";
    if (!failure.empty()) {
        std::fprintf(stderr, "wayland_test: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
