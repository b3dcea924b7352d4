#include "waylandsurface.h"

#include <QGuiApplication>
#include <QWindow>
#include <dlfcn.h>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-protocol.h>

// The requests go through the client library the platform has loaded: linked to the program,
// it would be loaded on X11 too, where nothing needs it.
namespace {
bool onWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}
} // namespace

void leaveTheScreen(QWidget* dialog) {
    QWindow* window = dialog->windowHandle();
    if (!window || !onWayland())
        return;
    auto* surface = static_cast<wl_proxy*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    static const auto request = [] {
        using Request = void (*)(wl_proxy*, uint32_t, ...);
        void* client = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        return client ? reinterpret_cast<Request>(dlsym(client, "wl_proxy_marshal")) : nullptr;
    }();
    if (!surface || !request)
        return;
    request(surface, WL_SURFACE_ATTACH, nullptr, 0, 0); // no buffer: off the screen
    request(surface, WL_SURFACE_COMMIT);
}

void bringToFront(QWidget* window) {
    if (onWayland() && window->isVisible() && !window->isActiveWindow())
        window->hide();
    window->show();
    window->raise();
    window->activateWindow();
}
