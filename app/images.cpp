#include "images.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <cstring>
#include <utility>
#include <vector>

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

namespace {
/// An image carried as renderings of fixed pixel sizes. A size asked for that no rendering has
/// is scaled smoothly from the next larger rendering (the largest, above them all): the
/// toolkit's own icons would paint the next smaller one stretched, pixel by pixel, which shows
/// stair-stepped edges at fractional screen scales. A rendering is read only when first needed.
/// Neither image is ever shown disabled or selected, so every mode looks the same.
class RenderingsEngine : public QIconEngine {
  public:
    explicit RenderingsEngine(std::vector<std::pair<QSize, QString>> renderings)
        : renderings_(std::move(renderings)), loaded_(renderings_.size()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (size.isEmpty() || renderings_.empty())
            return {};
        if (scaled_.size() == size)
            return scaled_;
        std::size_t from = renderings_.size() - 1;
        for (std::size_t i = renderings_.size(); i-- > 0;)
            if (renderings_[i].first.width() >= size.width() &&
                renderings_[i].first.height() >= size.height())
                from = i;
        const QPixmap& rendering = loaded(from);
        if (rendering.size() == size)
            return rendering;
        scaled_ = rendering.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return scaled_;
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), shown);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& rendering : renderings_)
            sizes << rendering.first;
        return sizes;
    }
    QIconEngine* clone() const override { return new RenderingsEngine(*this); }

  private:
    RenderingsEngine(const RenderingsEngine&) = default;

    const QPixmap& loaded(std::size_t i) {
        if (loaded_[i].isNull()) {
            const QString& resource = renderings_[i].second;
            loaded_[i] = QPixmap::fromImage(resource.endsWith(QLatin1String(".argb"))
                                                ? renderedImage(resource)
                                                : QImage(resource));
        }
        return loaded_[i];
    }

    std::vector<std::pair<QSize, QString>> renderings_; // smallest first
    std::vector<QPixmap> loaded_;
    QPixmap scaled_; // the last size scaled, which a widget asks for at every paint
};
} // namespace

QIcon tarvelloIcon() {
    std::vector<std::pair<QSize, QString>> renderings;
    for (int n : {16, 32, 64})
        renderings.emplace_back(QSize(n, n), QStringLiteral(":/icons/%1.argb").arg(n));
    return QIcon(new RenderingsEngine(std::move(renderings)));
}

QIcon portraitIcon() {
    // The sizes are those the toolkit asks for, 148 x 179 times the ratio, rounded.
    return QIcon(new RenderingsEngine({
        {QSize(148, 179), QStringLiteral(":/images/portrait.argb")},
        {QSize(185, 224), QStringLiteral(":/images/portrait@1.25x.png")},
        {QSize(222, 269), QStringLiteral(":/images/portrait@1.5x.png")},
        {QSize(259, 313), QStringLiteral(":/images/portrait@1.75x.png")},
        {QSize(296, 358), QStringLiteral(":/images/portrait@2x.png")},
        {QSize(444, 537), QStringLiteral(":/images/portrait@3x.png")},
    }));
}
