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

namespace {
// Without any display the toolkit aborts with a long message; say it in one line instead.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fputs("tarvello: no display found; set DISPLAY or run it inside a desktop session\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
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
