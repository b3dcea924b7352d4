#include "fmPursuit.h"

fmPursuit::fmPursuit(const Cards&, RandomSource&) : QDialog(nullptr) {}

PursuitWindow::~PursuitWindow() { delete window_; }

void PursuitWindow::showPursuit() {
    if (!window_) {
        window_ = new fmPursuit(cards_, random_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}
