#pragma once
// The program's dialogs and its windows beside the main window (the draw's prompts and
// questions, the pursuit window and its question, the help window and the log) on Wayland: each
// takes its surface off the screen before it closes.
//
// Weston gives the keyboard back to the window behind only when the closed window's surface is
// gone, and it keeps a surface that was on the screen until its fade-out is over, about a
// second: meanwhile no window has the keyboard, and keys typed after the last answer are lost. A
// surface already off the screen is not faded, and the keyboard comes back as the window closes.
#include <QWidget>

/// Takes the window's surface off the screen, on Wayland only; elsewhere it does nothing.
void leaveTheScreen(QWidget* dialog);

/// Shows a window, or brings it to the front when it is shown, with the keyboard. A Wayland client
/// cannot raise its own window, nor give it the keyboard where the compositor offers no activation
/// (weston), but the compositor gives the keyboard to a window as it comes on the screen: there a
/// window in the back goes off the screen and comes back.
void bringToFront(QWidget* window);

// However a window closes (a button, its key, Escape, the close box), it is hidden.
template <typename Dialog> class LeavesTheScreenFirst : public Dialog {
  public:
    using Dialog::Dialog;
    void setVisible(bool visible) override {
        if (!visible && Dialog::isVisible())
            leaveTheScreen(this);
        Dialog::setVisible(visible);
    }
};
