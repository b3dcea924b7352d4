#pragma once
// For the start-up benchmark only: with TARVELLO_EXIT_AFTER_FIRST_PAINT=1 in the environment
// the program writes "painted" to standard output once its main window has been drawn for the
// first time, and ends. Without the variable nothing is installed.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class ExitAfterFirstPaint : public QObject {
  public:
    /// Watches `window` when the environment asks for it.
    static void installIfAsked(QWidget& window) {
        if (qEnvironmentVariableIntValue("TARVELLO_EXIT_AFTER_FIRST_PAINT") == 1)
            window.installEventFilter(new ExitAfterFirstPaint(&window));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The window's paint event comes first in a repaint; the children and the flush to
            // the screen follow within the same pass, so report once that pass is done.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    using QObject::QObject;
    bool seen_ = false;
};
