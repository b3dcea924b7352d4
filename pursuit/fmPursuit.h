#pragma once
#include "battle/battle.h"
#include "pursuit/pursuit.h"

#include <QDialog>
#include <QPointer>

/// The pursuit window: a modeless top-level window that turns the end of a battle into losses.
class fmPursuit : public QDialog {
    Q_OBJECT
public:
    fmPursuit(const Cards& cards, RandomSource& random);
};

/// Shows the single pursuit window: creates it when it does not exist, brings it to the front
/// when it does.
class PursuitWindow : public PursuitDisplay {
public:
    PursuitWindow(const Cards& cards, RandomSource& random) : cards_(cards), random_(random) {}
    ~PursuitWindow() override;
    void showPursuit() override;
    /// The open window, or null.
    fmPursuit* window() const { return window_; }

private:
    const Cards& cards_;
    RandomSource& random_;
    QPointer<fmPursuit> window_;
};
