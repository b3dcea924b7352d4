#pragma once
#include "battle/battle.h"
#include "pursuit/pursuit.h"

#include "battle/waylandsurface.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// Told of each press of Pursue: the loser's force size read at the press and its result.
using PursuedNote = std::function<void(ForceSize, const PursuitResult&)>;

/// The pursuit window: a modeless top-level window that turns the end of a battle into losses.
/// It destroys itself when closed (Close and Yes, or its frame's close box); Escape asks as
/// Close does.
class fmPursuit : public LeavesTheScreenFirst<QDialog> {
    Q_OBJECT
  public:
    fmPursuit(const Cards& cards, RandomSource& random, PursuedNote pursued = {});

    /// Runs once, when the window is created, before it is first drawn.
    void Form_Load();
    /// Rolls the two dice against the battle's values as they stand at this press.
    void cmdPursue_Click();
    /// Asks "Are you Sure?"; Yes closes and destroys the window.
    void cmdClose_Click();

    /// Hides the window (however it closes), saying `closing` first, while it is still shown.
    void done(int result) override;

  signals:
    /// The window is about to hide: the moment to hand the keys to another window, before
    /// the desktop gives them to whichever window it would choose.
    void closing();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    /// Shows the size chosen on the options.
    void showSize();

    const Cards& cards_;
    Pursuit pursuit_;
    PursuedNote pursued_;
    ForceSize size_ = ForceSize::oneToFour;

    QGroupBox* fraSize;
    QRadioButton* opt1CU;
    QRadioButton* opt5CU;
    QLabel* lblWin;
    QLabel* lblLose;
    QPushButton* cmdPursue;
    QPushButton* cmdClose;
};

/// Shows the single pursuit window: creates it when it does not exist, brings it to the front
/// when it does.
class PursuitWindow : public PursuitDisplay {
  public:
    PursuitWindow(const Cards& cards, RandomSource& random) : cards_(cards), random_(random) {}
    ~PursuitWindow() override;
    PursuitWindow(const PursuitWindow&) = delete;
    PursuitWindow& operator=(const PursuitWindow&) = delete;
    void showPursuit() override;
    /// The open window, or null.
    fmPursuit* window() const { return window_; }
    /// Told of every press of Pursue in the windows created from now on.
    void notePursuits(PursuedNote pursued) { pursued_ = std::move(pursued); }
    /// The window that takes the focus back when the pursuit window closes, rather than
    /// whichever window the desktop would choose (the help or the log window, if used before).
    void returnFocusTo(QWidget* window) { returnTo_ = window; }

  private:
    const Cards& cards_;
    RandomSource& random_;
    QPointer<fmPursuit> window_;
    PursuedNote pursued_;
    QPointer<QWidget> returnTo_;
};
