#include "app/firstpaint.h"
#include "app/images.h"
#include "app/random.h"
#include "battle/battle.h"
#include "battle/cards.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
[[noreturn]] void noDisplay() {
    std::fputs("tarvello: no display found; set DISPLAY or run it inside a desktop session\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// While the application connects to its display, the toolkit's messages are held back: when
// no display can be reached (none named, a dead server, an unknown platform) it says so in
// several lines and aborts, and the user gets the one line above instead. Once connected, the
// held messages go out as they came, and every later one as usual.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr; // set once connected

void holdWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
        const std::lock_guard lock(heldLock);
        if (!passOn) {
            if (type == QtFatalMsg)
                noDisplay();
            held.push_back({type, QByteArray(context.category), text});
            return;
        }
    }
    // A message from another thread that came in as the holding ended.
    passOn(type, context, text);
}

void passOnHeldMessages(QtMessageHandler previous) {
    qInstallMessageHandler(previous);
    const std::lock_guard lock(heldLock);
    passOn = previous;
    for (const HeldMessage& m : held) {
        const char* category = m.category.isNull() ? nullptr : m.category.constData();
        previous(m.type, QMessageLogContext(nullptr, 0, nullptr, category), m.text);
    }
    held.clear();
}
} // namespace

int main(int argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileConnecting);
    QApplication app(argc, argv);
    passOnHeldMessages(previous);
    QApplication::setApplicationName(QStringLiteral("Tarvello"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.tarvello"));
    QApplication::setWindowIcon(tarvelloIcon());

    // The battle's values and the dice live as long as the program; the windows borrow them.
    Cards cards;
    ClockRandom random;
    DialogQuestions questions;
    PursuitWindow pursuit(cards, random);
    Battle battle(cards, random, questions, pursuit);
    fmTarvello window(battle, questions, pursuit);
    window.Form_Load();
    ExitAfterFirstPaint::installIfAsked(window);
    window.showMaximized();
    return QApplication::exec();
}
