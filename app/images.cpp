#include "images.h"

#include <QPixmap>
#include <QResource>
#include <cstring>

QImage renderedImage(const QString& resource) {
    const QByteArray data = QResource(resource).uncompressedData();
    quint32 size[2] = {0, 0};
    if (data.size() < qsizetype(sizeof size))
        return {};
    std::memcpy(size, data.constData(), sizeof size);
    QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || data.size() != qsizetype(sizeof size) + image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), data.constData() + sizeof size, size_t(image.sizeInBytes()));
    return image;
}

QIcon tarvelloIcon() {
    QIcon icon;
    for (int n : {16, 32, 64})
        icon.addPixmap(QPixmap::fromImage(renderedImage(QStringLiteral(":/icons/%1.argb").arg(n))));
    return icon;
}
