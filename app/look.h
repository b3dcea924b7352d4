#pragma once
// The look all three windows share: twips to logical pixels, the background colour, fonts.
#include <QColor>
#include <QFont>
#include <QIcon>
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

/// The program's icon at every size it was rendered at, for all three windows.
inline QIcon tarvelloIcon() {
    QIcon icon;
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(n), QSize(n, n));
    return icon;
}
