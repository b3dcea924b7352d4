#pragma once
// The mark that shows which control has the focus, the same in every window of the program.
#include <QColor>

class QWidget;

/// Marks the focused control of `window` with a solid ring drawn just outside it (around an
/// option button's indicator and caption), however the focus came there: Tab, a click, the
/// program moving it, a list's popup closing. The style's own sign appears only for Tab and is
/// too faint on the window's blue. The ring is drawn in black or white, whichever stands out
/// more from what lies behind the control, and it shows while the window is active. Controls
/// added to the window later are marked too. One call a window, once it is made; the ring is
/// no control of its own, neither for the mouse nor for assistive technology. The menu bar
/// shows its active item itself and gets no ring.
void markFocus(QWidget* window);

/// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrastRatio(QColor a, QColor b);
