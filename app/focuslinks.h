#pragma once
// Windows that close while they have the keyboard, as the draw's prompts and questions do.

/// Installs, once for the application, the unlinking of a window from it as the window's
/// surface goes. Qt 6.4 links a window to the application each time the window gets the
/// keyboard and unlinks it when another gets it, but not when the window's surface goes while
/// it has the keyboard; and a dialog's surface goes each time it closes (the toolkit makes it
/// afresh at every showing). The draw's one prompt dialog and one question box, shown draw
/// after draw, gathered a link a showing, every one of them run at each move of the focus in
/// them, and the memory of them held to the end.
void unlinkClosingWindows();
