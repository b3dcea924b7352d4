#pragma once
// The blue of the program's windows, as one palette a kind of window.
class QWidget;

/// Gives `window` the blue (red 128, green 128, blue 255) behind its controls and on its
/// buttons' faces. Every window of one class shares one palette, so that a window made afresh
/// (the pursuit window, at every battle's end) is drawn from what the style has drawn already.
void showInBlue(QWidget* window);
