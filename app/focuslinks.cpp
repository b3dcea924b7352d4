#include "focuslinks.h"

#include <QApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace {
// The toolkit's own link: the window's focus object, followed by the application.
const char* const followed = SIGNAL(focusObjectChanged(QObject*));
const char* const follower = SLOT(_q_updateFocusObject(QObject*));

class SurfacesGoing : public QObject {
  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // A window that keeps its surface gives the keyboard away, and the toolkit unlinks it
        // then; one that loses it has no link left to keep.
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            if (auto* window = qobject_cast<QWindow*>(object))
                QObject::disconnect(window, followed, qApp, follower);
        }
        return false;
    }
};
} // namespace

void unlinkClosingWindows() {
    static const bool installed = [] {
        // A toolkit that follows the focus some other way needs none of this.
        if (qApp->metaObject()->indexOfMethod(follower + 1) < 0)
            return false;
        auto* watch = new SurfacesGoing();
        watch->setParent(qApp);
        qApp->installEventFilter(watch);
        return true;
    }();
    Q_UNUSED(installed);
}
