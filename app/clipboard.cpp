#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool copyText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
    // The clipboard owns what it was given, except on Wayland without a seat: there the
    // platform turns it away, neither keeping nor freeing it, and shows something else.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        clipboard->mimeData() != data) {
        delete data;
        return false;
    }
    return true;
}
