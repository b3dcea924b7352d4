#pragma once
// Text put on the desktop's clipboard.
#include <QString>

/// Puts `text` on the clipboard; false when the desktop has no clipboard to take it (a
/// Wayland compositor without a seat), and nothing of it is left behind then.
bool copyText(const QString& text);
