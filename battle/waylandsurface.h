#pragma once
// The draw's prompts and questions on Wayland: each takes its surface off the screen before it
// closes.
//
// Weston gives the keyboard back to the main window only when the closed dialog's surface is
// gone, and it keeps a surface that was on the screen until its fade-out is over, about a
// second: meanwhile no window has the keyboard, and keys typed after the last answer are lost. A
// surface already off the screen is not faded, and the keyboard comes back as the dialog closes.
#include <QWidget>

/// Takes the dialog's surface off the screen, on Wayland only; elsewhere it does nothing.
void leaveTheScreen(QWidget* dialog);

// However a dialog closes (a button, its key, Escape, the close box), it is hidden.
template <typename Dialog> class LeavesTheScreenFirst : public Dialog {
  public:
    using Dialog::Dialog;
    void setVisible(bool visible) override {
        if (!visible && Dialog::isVisible())
            leaveTheScreen(this);
        Dialog::setVisible(visible);
    }
};
