#include "blue.h"

#include "look.h"

#include <QApplication>
#include <QByteArray>
#include <QSet>
#include <QWidget>

void showInBlue(QWidget* window) {
    // The style keeps what it draws under the palette's identity. A palette set on each new
    // window is a new identity each time, so every pursuit window drew its buttons afresh and
    // the style kept them all, some 90 KiB a battle, up to its cache's limit of 10 MiB. The
    // one palette registered for the class keeps its identity for every window of it.
    static QSet<QByteArray> registered;
    const QByteArray className = window->metaObject()->className();
    if (!registered.contains(className)) {
        QPalette blue = QApplication::palette();
        blue.setColor(QPalette::Window, tarvelloBlue());
        blue.setColor(QPalette::Button, tarvelloBlue());
        // As the class's own palette, it needs no resolving against another: with nothing to
        // resolve, every widget of the window takes it as it is, identity and all.
        blue.setResolveMask(0);
        QApplication::setPalette(blue, className.constData());
        registered.insert(className);
    }
    window->setPalette(QApplication::palette(window));
}
