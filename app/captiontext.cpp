/*
 * Turns an existing text edit into a caption by changing its properties in place.
 */
#include "captiontext.h"

#include <QTextEdit>

void showAsCaption(QTextEdit* text) {
    text->setFrameShape(QFrame::NoFrame);
    text->viewport()->setAutoFillBackground(false);
    QPalette colours = text->palette();
    colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
    text->setPalette(colours);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setReadOnly(true);
    // Must follow setReadOnly, which resets these flags and would drop keyboard selection.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setTabChangesFocus(true);
}
