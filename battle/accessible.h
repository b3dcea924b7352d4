#pragma once
// What assistive technology is told of the main window's own kinds of control.
#include <QLabel>

/// A caption label whose caption may be empty or start with a line break (the play-by-play and
/// the defender's hand). It shows its caption as any label does; assistive technology reads it
/// as its lines, without the empty first one, and does not present it while it is empty.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
};

/// Installs the accessible interfaces of the portrait (a button whose press draws), of the
/// caption labels and of the text fields and boxes, which offer no editing while read-only
/// (app/readonlytext.h). Install it before the first of them is created.
void installAccessibleInterfaces();
