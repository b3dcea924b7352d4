#pragma once
// The look all three windows share: twips to logical pixels, the background colour, fonts.
#include <QColor>
#include <QFont>
#include <QRect>

/// 15 twips a logical pixel (1440 twips an inch at 96 logical dpi); Qt scales logical pixels
/// for high-dpi screens.
constexpr int px(int twips) {
    return (twips + 7) / 15;
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

/// Red 128, green 128, blue 255.
inline QColor tarvelloBlue() {
    return QColor(128, 128, 255);
}

/// "Times New Roman" at the given size, regular weight.
inline QFont timesFont(double points) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setStretch(QFont::Unstretched);
    return font;
}

/// The font of every control of the three windows where no other is named: a plain sans face
/// at 8.25 pt, whose metrics let the draw's three summary lines, the play messages and the
/// pursuit's result lines fit their boxes (the desktop's usual 9 to 12 pt face is wider and
/// taller, and cuts the last line off). Weight, slant and width are fixed too, so that nothing
/// of the desktop's font reaches the fixed layout. The draw's prompts and the questions are the
/// desktop's own dialogs and keep its font.
inline QFont captionFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setStretch(QFont::Unstretched);
    return font;
}
