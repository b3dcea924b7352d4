#pragma once
// Results a screen reader speaks without the focus moving to them.
#include <QString>

class QWidget;

/// Hands a result to a screen reader: the control that has the keyboard focus carries `text` as
/// its accessible description, and a screen reader speaks a change of the focused control's
/// description. `window` is the window the result was written in: while no visible control has
/// the focus (a dialog has just closed and the desktop has not given the focus back yet), the
/// control that will have it there carries the text.
///
/// One control carries a result at a time: the one before gets its own description back, and so
/// does a carrier that the focus leaves, so no stale result is read out later. The same text
/// twice in a row is sent again as a change (cleared first), so that it is spoken again.
void announce(const QString& text, QWidget* window);

/// As announce(), for a window just brought to the front: the focus is on its way there, so
/// the control that is to have the focus in `window` carries the text.
void announceInFront(const QString& text, QWidget* window);
