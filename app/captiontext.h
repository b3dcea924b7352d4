#pragma once
// A text that reads as a caption: drawn on the window's blue with no frame, but selectable and
// copyable, by mouse and keyboard, and read-only.
class QTextEdit;

/// Gives `text` a caption's look and a selectable, read-only text; Tab moves on from it.
void showAsCaption(QTextEdit* text);
