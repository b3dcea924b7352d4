// The portrait and the window icon at the screen's pixel ratio (QT_SCALE_FACTOR, one ratio a
// run): each is compared with its SVG source drawn smoothly at exactly the size shown, which a
// stair-stepped or nearest-neighbour scale does not match.
#include "app/images.h"
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"
#include "tests/gui/program.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

qreal ratio() {
    return qApp->devicePixelRatio();
}

/// The SVG drawn smoothly to fill `drawn` device pixels, in an image of `size` on `background`.
QImage reference(const char* svg, QSize drawn, QSize size, QColor background) {
    QSvgRenderer renderer(QStringLiteral(TARVELLO_SOURCE_DIR "/app/images/") + QLatin1String(svg));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
    return image;
}

/// How two images differ over the top left `area`: the mean, over its pixels, of the largest
/// difference of a channel (0 to 255), and the share of pixels differing by more than 64.
struct Difference {
    double mean = 0;
    double far = 0;
};

Difference difference(const QImage& a, const QImage& b, QSize area) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int far = 0;
    for (int row = 0; row < area.height(); ++row)
        for (int col = 0; col < area.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            sum += d;
            far += d > 64;
        }
    const double n = double(area.width()) * area.height();
    return {sum / n, far / n};
}

// The bounds sit between a smooth scale of the next larger rendering, measured at ratios with no
// rendering of their own, and a nearest-neighbour scale of any rendering, which exceeds them at
// every ratio here: the portrait differs from its source by a mean above 1.8 or in more than
// 0.5 % of its pixels, the icon in more than 3 % of its pixels.
constexpr double portraitMean = 1.5, portraitFar = 0.004, iconFar = 0.02;

TEST(Portrait, IsDrawnSmoothlyAtTheScreensRatio) {
    Program program;
    fmTarvello& window = program.window;
    window.Form_Load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* head = window.findChild<QWidget*>("picHead");
    ASSERT_NE(head, nullptr);
    // The frame that shows the portrait's focus is no part of the picture.
    head->clearFocus();
    const QImage shot = window.centralWidget()->grab(head->geometry()).toImage();
    ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), ratio());

    // Drawn at device resolution: 148 x 179 times the ratio, seen through its box, 177 high.
    const QSize drawn = QSize(148, 179) * ratio();
    const QImage expected = reference("portrait.svg", drawn, shot.size(), QColor(128, 128, 255));
    const Difference d =
        difference(shot, expected, drawn.boundedTo(QSize(drawn.width(), shot.height())));
    EXPECT_LE(d.mean, portraitMean) << "at " << ratio();
    EXPECT_LE(d.far, portraitFar) << "at " << ratio();
}

TEST(WindowIcon, IsSmoothAtTheScreensRatio) {
    for (int n : {16, 32}) {
        const QPixmap icon = tarvelloIcon().pixmap(QSize(n, n), ratio());
        const QSize drawn = QSize(n, n) * ratio();
        EXPECT_EQ(icon.size(), drawn) << n << " at " << ratio();
        EXPECT_DOUBLE_EQ(icon.devicePixelRatio(), ratio()) << n;
        const Difference d =
            difference(icon.toImage(), reference("icon.svg", drawn, drawn, Qt::transparent), drawn);
        EXPECT_LE(d.far, iconFar) << n << " at " << ratio();
    }
}

} // namespace
