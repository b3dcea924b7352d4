#pragma once
// The keys of the main window's menu items, which the menus show beside the items and the help
// window's keys page lists. Ctrl with a letter leaves the attacker's list its first-letter
// search, the prompts their editing keys and the bar its Alt; F1 and F2 are the desktop's
// help key and the one beside it.
#include <QKeyCombination>

namespace keys {
inline constexpr QKeyCombination draw = Qt::CTRL | Qt::Key_N;
inline constexpr QKeyCombination drawAgain = Qt::CTRL | Qt::Key_R;
inline constexpr QKeyCombination log = Qt::CTRL | Qt::Key_L;
inline constexpr QKeyCombination odds = Qt::CTRL | Qt::Key_O;
inline constexpr QKeyCombination help = QKeyCombination(Qt::Key_F1);
inline constexpr QKeyCombination end = Qt::CTRL | Qt::Key_Q;
/// Speaks the best ways of playing, or says why the odds show none.
inline constexpr QKeyCombination bestWays = QKeyCombination(Qt::Key_F2);
} // namespace keys
