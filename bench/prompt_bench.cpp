// Figures for the draw's prompt with very long entries (docs/PERFORMANCE.md), on a real X
// display (bench.sh runs it on its Xvfb). For each entry and the way it goes in, from the moment
// it goes in until the prompt has closed:
//   the time            the longest event: the longest gap between the ticks of a 2 ms timer,
//                       or from the last tick to the close (an entry the field holds is
//                       confirmed three blinks of its cursor later, so that the blinks are
//                       measured too)
//   closed_ms           for an entry the prompt ends by itself, the time until it has closed
#include "battle/dialogquestions.h"
#include "battle/longentry.h"
#include "tests/gui/entryroutes.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

struct Entry {
    const char* name;
    qsizetype length;
    Route route;
};

void LongEntry(benchmark::State& state, Entry e) {
    // Read whole, it is 7.
    QString entry(e.length - 1, QLatin1Char('0'));
    entry += QLatin1Char('7');
    const bool held = e.length <= LongEntryGuard::heldAtMost;
    QWidget window;
    window.resize(640, 480);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return state.SkipWithError("the window was not shown");
    DialogQuestions questions;
    questions.parent = &window;
    double longestOfAll = 0, closedOfAll = 0;
    for (auto _ : state) {
        QGuiApplication::clipboard()->setText(entry);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(entry, QClipboard::Selection);
        QElapsedTimer clock;
        clock.start();
        qint64 putAt = -1, lastTick = 0, longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (putAt >= 0)
                longest = std::max(longest, now - lastTick);
            lastTick = now;
            auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!prompt || !prompt->windowHandle()->isExposed())
                return;
            auto* field = prompt->findChild<QLineEdit*>();
            if (putAt < 0 && field->hasFocus()) {
                putAt = clock.nsecsElapsed();
                lastTick = putAt;
                putIn(field, e.route, entry);
            } else if (putAt >= 0 && now - putAt > 1600'000'000) { // three blinks later
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
        tick.start(2);
        const std::string read = questions.inputBox("How Many Attacker cards", "Attacker", "1");
        const qint64 closedAt = clock.nsecsElapsed(), closedAfter = closedAt - putAt;
        tick.stop();
        // The last event, which closed the prompt, ends at its close.
        longest = std::max(longest, closedAt - lastTick);
        if (putAt < 0 || static_cast<qsizetype>(read.size()) !=
                             (e.length <= LongEntryGuard::readAtMost ? e.length : 0))
            return state.SkipWithError("the prompt did not read the entry as it should");
        state.SetIterationTime(static_cast<double>(longest) * 1e-9);
        longestOfAll = std::max(longestOfAll, static_cast<double>(longest) * 1e-6);
        closedOfAll = std::max(closedOfAll, static_cast<double>(closedAfter) * 1e-6);
    }
    state.counters["longest_ms"] = longestOfAll;
    if (!held)
        state.counters["closed_ms"] = closedOfAll;
}

constexpr qsizetype heldAtMost = LongEntryGuard::heldAtMost;
constexpr qsizetype million = 1000000, twentyMillion = 20000000;

const Entry entries[] = {
    {"held/pasted", heldAtMost, Route::pasted},
    {"held+1/pasted", heldAtMost + 1, Route::pasted},
    {"million/pasted", million, Route::pasted},
    {"million/fieldsMenu", million, Route::fieldsMenu},
    {"million/setByAssistiveTechnology", million, Route::setByAssistiveTechnology},
    {"20million/pasted", twentyMillion, Route::pasted},
    {"20million/middleButton", twentyMillion, Route::middleButton},
    {"20million/dropped", twentyMillion, Route::dropped},
    {"20million/insertedByAssistiveTechnology", twentyMillion, Route::insertedByIt},
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark((std::string("LongEntry/") + e.name).c_str(), LongEntry, e)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
