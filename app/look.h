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
    return font;
}

/// The main window's font where no other is named: a plain sans face at 8.25 pt, whose
/// metrics let the draw's three summary lines and the play messages fit their labels (the
/// desktop's usual 9 or 10 pt face is wider and taller, and cuts the last line off).
inline QFont captionFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}
