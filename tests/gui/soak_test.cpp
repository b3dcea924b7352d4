// Soak test through the real main window: thousands of battles drawn and played to the end in
// one process with random choices, the pursuit window pursued, closed (by Close and Yes, or by
// its frame) and opened again by the next battle, the help window shown and hidden. The draw's
// questions are answered by a seeded random Questions given to the battle.
//
// It checks that nothing crashes (and, in the sanitizer build, that nothing leaks or misbehaves),
// that every battle ends within its cards, and that the program holds no more after 2N battles
// than after N: the same number of live widgets and, outside the sanitizer build, a resident
// set that has not grown beyond a generous margin.
//   TARVELLO_SOAK_BATTLES=N (default 1500), TARVELLO_SOAK_SEED=S (default 20261222)
#include "app/random.h"
#include "battle/battle.h"
#include "battle/fmTarvello.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"
#include "tests/gui/soak.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {
// The draw's answers: mostly good entries, now and then one out of range (asked again) or one
// that cannot be read (the draw is given up), and random answers to where the general stands.
class RandomQuestions : public Questions {
  public:
    std::string inputBox(const std::string& prompt, const std::string&,
                         const std::string&) override {
        ++asked;
        if (oneIn(200))
            return oneIn(2) ? "" : "many";
        if (oneIn(50))
            return "99";
        const bool tactical = prompt.find("Tactical") != std::string::npos;
        const bool defender = prompt.find("Defender") != std::string::npos;
        return std::to_string(tactical ? between(defender ? 0 : 1, 6) : between(1, 20));
    }
    bool yesNo(const std::string&, const std::string&) override { return oneIn(3); }
    long asked = 0;
};

template <typename T> T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Answers the next modal message box with the given button, once it is up and active
// (answered earlier, its activation would come after it had closed).
void answerBox(QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isActiveWindow())
            box->button(button)->click();
        else
            answerBox(button);
    });
}

void closeByFrame(QWidget* w) {
    QCloseEvent event;
    QCoreApplication::sendEvent(w->windowHandle(), &event);
}

class Soak {
  public:
    Soak()
        : pursuit_(cards_, random_), battle_(cards_, random_, questions_, pursuit_),
          window_(battle_, dialogs_, pursuit_) {
        window_.Form_Load();
        window_.show();
        list_ = window_.findChild<QComboBox*>(QStringLiteral("cmbAttacker"));
        surface_ = window_.findChild<QWidget*>(QStringLiteral("surface"));
        portrait_ = window_.findChild<QWidget*>(QStringLiteral("picHead"));
        if (!list_ || !surface_ || !portrait_)
            fail("the main window lacks cmbAttacker, its surface or picHead");
        for (const char* name : {"optEnv", "optFL", "optFR", "optFA", "optP", "optTarvelloProbe",
                                 "optTarvelloEnv", "optTarvelloFL", "optTarvelloFR"})
            options_.push_back(window_.findChild<QRadioButton*>(QString::fromLatin1(name)));
    }

    void battles(int count) {
        for (int i = 0; i < count; ++i) {
            ++fought_;
            oneBattle();
            settle();
        }
    }

    // Brings the windows to the same state before a measurement: pursuit closed, help hidden.
    void quiet() {
        if (auto* pursuit = topLevel<fmPursuit>())
            closeByFrame(pursuit);
        if (auto* help = topLevel<fmHelp>())
            help->close();
        settle();
    }

  private:
    QAction* action(const char* name) {
        return window_.findChild<QAction*>(QString::fromLatin1(name));
    }

    void draw() {
        switch (between(1, 4)) {
        case 1:
            QTest::mouseClick(portrait_, Qt::LeftButton);
            break;
        case 2: {
            // A right-button release over the bare surface, clear of every control.
            const QPoint corner(surface_->width() - 3, surface_->height() - 3);
            QTest::mouseRelease(surface_, Qt::RightButton, {}, corner);
            break;
        }
        default:
            action("menDraw")->trigger();
        }
    }

    void oneBattle() {
        draw();
        if (list_->count() == 0)
            return; // the draw was given up at an entry that could not be read
        for (int picks = 0; list_->isEnabled() && list_->count() > 0; ++picks) {
            if (picks > 40)
                fail("battle " + std::to_string(fought_) + " does not end");
            if (oneIn(8))
                options_[between(0, int(options_.size()) - 1)]->click();
            if (oneIn(30))
                action(oneIn(2) ? "menDef" : "menHide")->trigger();
            const int picked = between(0, list_->count() - 1);
            list_->setCurrentIndex(picked);
            emit list_->activated(picked);
        }
        auto* pursuit = topLevel<fmPursuit>();
        if (!pursuit)
            fail("battle " + std::to_string(fought_) + " ended without the pursuit window");
        pursue(pursuit);
        if (oneIn(40)) {
            action("menHelp")->trigger();
            if (!topLevel<fmHelp>())
                fail("Help did not show the help window");
            topLevel<fmHelp>()->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        }
        if (oneIn(25))
            action("menClear")->trigger();
    }

    void pursue(fmPursuit* pursuit) {
        for (int n = between(0, 3); n > 0; --n) {
            pursuit
                ->findChild<QRadioButton*>(oneIn(2) ? QStringLiteral("opt1CU")
                                                    : QStringLiteral("opt5CU"))
                ->click();
            pursuit->findChild<QPushButton*>(QStringLiteral("cmdPursue"))->click();
            if (pursuit->findChild<QLabel*>(QStringLiteral("lblWin"))->text().isEmpty())
                fail("Pursue left lblWin empty");
        }
        // Closed by Close and Yes or No, by its frame, or left open for the next battle.
        switch (between(1, 6)) {
        case 1:
        case 2:
            answerBox(oneIn(4) ? QMessageBox::No : QMessageBox::Yes);
            pursuit->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
            break;
        case 3:
        case 4:
            closeByFrame(pursuit);
            break;
        default:
            break;
        }
    }

    Cards cards_;
    SeededRandom random_;
    RandomQuestions questions_;
    PursuitWindow pursuit_;
    Battle battle_;
    DialogQuestions dialogs_;
    fmTarvello window_;
    QComboBox* list_ = nullptr;
    QWidget* surface_ = nullptr;
    QWidget* portrait_ = nullptr;
    std::vector<QRadioButton*> options_;
    int fought_ = 0;
};

// The offscreen platform warns at every raise() of the pursuit window; keep the rest.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}
} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    const int n = envNumber("TARVELLO_SOAK_BATTLES", 1500);
    const int seed = envNumber("TARVELLO_SOAK_SEED", 20261222);
    chance.seed(seed);
    std::printf("soak_test: %d + %d battles, seed %d\n", n, n, seed);

    Soak soak;
    soak.battles(n);
    soak.quiet();
    const auto widgetsAtN = QApplication::allWidgets().size();
    const long rssAtN = residentKiB();

    soak.battles(n);
    soak.quiet();
    const auto widgetsAt2N = QApplication::allWidgets().size();
    const long rssAt2N = residentKiB();

    std::printf("soak_test: after %d battles %lld widgets, %ld KiB resident; after %d: %lld "
                "widgets, %ld KiB\n",
                n, static_cast<long long>(widgetsAtN), rssAtN, 2 * n,
                static_cast<long long>(widgetsAt2N), rssAt2N);
    if (widgetsAt2N != widgetsAtN)
        fail("the number of live widgets grew from " + std::to_string(widgetsAtN) + " to " +
             std::to_string(widgetsAt2N));
    // Generous, for allocator noise and caches; the widget count and, in the sanitizer build,
    // LeakSanitizer catch the smaller leaks.
    const long margin = std::max(8 * 1024L, rssAtN / 5);
    if (!sanitized && rssAt2N - rssAtN > margin)
        fail("the resident set grew by " + std::to_string(rssAt2N - rssAtN) + " KiB");
    std::puts("soak_test: passed");
    return 0;
}
