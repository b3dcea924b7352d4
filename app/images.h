#pragma once
#include <QIcon>
#include <QImage>
#include <QString>

/// An image the build rendered from its SVG source, from the resources. It is stored raw (its
/// width and height as two 32-bit numbers, then premultiplied ARGB pixels row by row), so that
/// start-up decodes nothing and probes no image format. A null image when the resource is not
/// such an image.
QImage renderedImage(const QString& resource);

/// The window icon of all three windows: 16 and 32 pixels, and 64 for a 32 on a high-dpi screen.
/// The larger sizes come from the installed icon theme, for menus and docks; sending them with
/// every window would cost start-up time for nothing. A size between the renderings is scaled
/// smoothly from the next larger one.
QIcon tarvelloIcon();

/// The portrait, 148 x 179: rendered at the pixel ratios of common screens (1, 1.25, 1.5, 1.75,
/// 2 and 3), and at any other ratio scaled smoothly from the next larger rendering. Only the
/// 1x rendering is raw; the others are PNGs, decoded the first time a screen asks for them.
QIcon portraitIcon();
