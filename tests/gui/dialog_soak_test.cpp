// Soak test of the draw's real dialogs on X11 (run under Xvfb by xvfb_run.sh): hundreds of draws
// started by the pointer, each prompt answered from the keyboard once it has been drawn on the
// screen, each question by a click on Yes or No, now and then End answered No. Memory that a
// dialog leaves behind shows only on a real display, not on the offscreen platform.
//
// It fails when the resident set grows by more than 1 KiB a draw from the end of the first half
// of the draws to the end of the second, after a warm-up: an evening of draws must not add up.
// In the sanitizer build it only runs fewer draws (ASan holds freed memory back, so the resident
// set says nothing there).
//   TARVELLO_DIALOG_SOAK_DRAWS=N (default 220 a half), TARVELLO_SOAK_SEED=S
#include "app/random.h"
#include "battle/battle.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/gui/soak.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {
// The entry a user types at a prompt: mostly one in range, now and then one out of range (the
// prompt comes back) or Escape (the draw ends).
QString entryFor(const QString& prompt) {
    if (oneIn(40))
        return {};
    if (oneIn(15))
        return QStringLiteral("21");
    const bool tactical = prompt.contains(QStringLiteral("Tactical"));
    return QString::number(tactical ? between(1, 6) : between(1, 20));
}

// Answers the dialog that stands open once it is on the screen and has been drawn.
int answered = 0;
void answerWhenDrawn() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
        return;
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        auto* edit = input->findChild<QLineEdit*>();
        const QString entry = entryFor(input->labelText());
        if (entry.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            QTest::keyClicks(edit, entry); // replaces the selected default
            QTest::keyClick(edit, Qt::Key_Return);
        }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const bool yes = !box->text().startsWith(QStringLiteral("Quit")) && oneIn(3);
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    } else {
        fail(std::string("an unexpected modal window: ") + modal->metaObject()->className());
    }
    ++answered;
}

class Soak {
  public:
    Soak()
        : pursuit_(cards_, random_), battle_(cards_, random_, dialogs_, pursuit_),
          window_(battle_, dialogs_, pursuit_) {
        window_.Form_Load();
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_))
            fail("the main window did not come up");
        portrait_ = window_.findChild<QWidget*>(QStringLiteral("picHead"));
        surface_ = window_.findChild<QWidget*>(QStringLiteral("surface"));
        end_ = window_.findChild<QAction*>(QStringLiteral("menEnd"));
        if (!portrait_ || !surface_ || !end_)
            fail("the main window lacks picHead, its surface or End");
    }

    void draws(int count) {
        for (int i = 0; i < count; ++i) {
            if (oneIn(2)) {
                QTest::mouseClick(portrait_, Qt::LeftButton);
            } else {
                const QPoint corner(surface_->width() - 3, surface_->height() - 3);
                QTest::mouseRelease(surface_, Qt::RightButton, {}, corner);
            }
            if (oneIn(20)) {
                QMenuBar* bar = window_.menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(end_).center());
            }
            QCoreApplication::processEvents();
        }
    }

  private:
    Cards cards_;
    SeededRandom random_;
    DialogQuestions dialogs_;
    PursuitWindow pursuit_;
    Battle battle_;
    fmTarvello window_;
    QWidget* portrait_ = nullptr;
    QWidget* surface_ = nullptr;
    QAction* end_ = nullptr;
};

int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        fail("needs an X display (run it through xvfb_run.sh)");
    // The program's own quitting is not tested here: End is always answered No.
    QApplication::setQuitOnLastWindowClosed(false);
    const int n = envNumber("TARVELLO_DIALOG_SOAK_DRAWS", sanitized ? 40 : 220);
    chance.seed(envNumber("TARVELLO_SOAK_SEED", 20261222));

    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, answerWhenDrawn);
    answering.start(1);

    Soak soak;
    soak.draws(n / 4); // warm-up: fonts, the style's caches, the prompt dialog itself
    const long warm = residentKiB();
    soak.draws(n);
    const long half = residentKiB();
    soak.draws(n);
    const long full = residentKiB();

    std::printf("dialog_soak_test: %d dialogs answered; resident after the warm-up %ld KiB, after "
                "%d draws %ld KiB, after %d more %ld KiB\n",
                answered, warm, n, half, n, full);
    if (!sanitized && full - half > n)
        fail("the resident set grew by " + std::to_string(full - half) + " KiB in " +
             std::to_string(n) + " draws");
    std::puts("dialog_soak_test: passed");
    return 0;
}
