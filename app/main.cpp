#include "app/firstpaint.h"
#include "app/images.h"
#include "app/random.h"
#include "battle/battle.h"
#include "battle/cards.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"

#include <QApplication>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {
// While the application connects to its display, standard error is held back, the toolkit's
// messages and what its libraries print themselves alike: when no display can be reached (none
// named, a dead server, an unknown platform) they say so in several lines and the toolkit
// aborts, and the user gets one line of the program's instead. Once connected, the held output
// goes out as it came, and everything later as usual.
int heldErrors = -1; // a file in memory standing in for standard error
int realErrors = -1; // standard error itself

void holdErrors() {
    std::fflush(stderr);
    realErrors = dup(STDERR_FILENO);
    heldErrors = memfd_create("tarvello-start", MFD_CLOEXEC);
    if (realErrors < 0 || heldErrors < 0 || dup2(heldErrors, STDERR_FILENO) < 0) {
        if (realErrors >= 0)
            close(realErrors);
        if (heldErrors >= 0)
            close(heldErrors);
        realErrors = heldErrors = -1;
    }
}

/// Puts standard error back; the held output goes out when `passOn`, or is dropped.
void releaseErrors(bool passOn) {
    if (realErrors < 0)
        return;
    std::fflush(stderr);
    dup2(realErrors, STDERR_FILENO);
    close(realErrors);
    if (passOn) {
        char buffer[4096];
        lseek(heldErrors, 0, SEEK_SET);
        for (ssize_t n; (n = read(heldErrors, buffer, sizeof buffer)) > 0;)
            if (write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) != n)
                break;
    }
    close(heldErrors);
    realErrors = heldErrors = -1;
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr; // set once connected

// The one line when the toolkit gives up: an unknown platform named (by -platform or
// QT_QPA_PLATFORM) is the cause, whether or not a display is there; otherwise no display.
[[noreturn]] void cannotStart(const QString& fatal) {
    QStringList unknown;
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    for (const HeldMessage& m : held)
        if (const auto match = notFound.match(m.text); match.hasMatch())
            unknown << QLatin1Char('"') + match.captured(1) + QLatin1Char('"');
    QString line;
    if (unknown.isEmpty()) {
        line = QStringLiteral("no display found; set DISPLAY or run it inside a desktop session");
    } else {
        static const QRegularExpression available(
            QStringLiteral("Available platform plugins are: ([^\n]*?)\\.?\n|$"));
        QStringList known =
            available.match(fatal).captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        known.sort();
        line =
            QStringLiteral("unknown display platform %1").arg(unknown.join(QStringLiteral(", ")));
        if (!known.isEmpty())
            line += QStringLiteral("; the platforms are: ") + known.join(QStringLiteral(", "));
    }
    releaseErrors(false);
    std::fputs(("tarvello: " + line.toStdString() + "\n").c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void holdWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
        const std::lock_guard lock(heldLock);
        if (!passOn) {
            if (type == QtFatalMsg)
                cannotStart(text);
            held.push_back({type, QByteArray(context.category), text});
            return;
        }
    }
    // A message from another thread that came in as the holding ended.
    passOn(type, context, text);
}

void passOnHeldMessages(QtMessageHandler previous) {
    releaseErrors(true);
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
    holdErrors();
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
