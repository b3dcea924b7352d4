#pragma once
// Waits on events and states, for the window tests: none waits a fixed time, so a test reads
// the same on a busy machine or on two cores as on an idle one.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <memory>

/// How long a test waits for a state that should come at once: only a stuck program takes it.
constexpr int patience = 30000;

/// Runs the event loop until everything posted before the call has been handled: a marker
/// queued now runs after it. What a handler queued (a deferred close, a result to speak) has
/// then run, or is waiting on something else than this pass of the loop.
inline bool drained() {
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, patience);
}

/// A press action shows its button down and clicks a moment later, on the button's own timer:
/// waits until no button is down any longer, then for what the clicks queued.
inline bool pressesDone() {
    const auto down = [] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
                return true;
        return false;
    };
    return QTest::qWaitFor([&] { return !down(); }, patience) && drained();
}
