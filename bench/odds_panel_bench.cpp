// Figures for the main window's odds panel (docs/PERFORMANCE.md), on the offscreen platform, on
// the hardest positions odds_bench has found at each size:
//   Panel/<position>       from a position shown to its figures in the panel, with a fresh
//                          search (wall time; the window's own thread is free all along)
//   Start/<position>       the window's thread alone: the panel taking up the position
//   Next/<position>        after the first listed card is played (every die rolling 1), from
//                          that position shown to its figures, the search kept from before
//   Stop/<position>        from a Clear, while the position is worked out, to the search
//                          having stopped
//   Hidden/<position>      as Panel, the defender's hand hidden: the odds without looking
#include "battle/oddsPanel.h"
#include "bench/hardest.h"
#include "odds/drive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Hard;

std::string nameOf(const Hard& h) {
    int a = 0, d = 0;
    for (int v : h.attacker)
        a += v;
    for (int v : h.defender)
        d += v;
    return std::to_string(a) + "v" + std::to_string(d);
}

// A battle at a position, the defender's hand shown, and a panel on a surface of its own.
struct Shown : standin::Unwatched<> {
    QWidget surface;
    OddsPanel* panel = nullptr;

    explicit Shown(const Hard& h, bool handShown = true) {
        battle.Form_Load();
        odds::setPosition(battle, h.attacker, h.defender, h.attackerRating, h.defenderRating,
                          h.general);
        battle.lblDefenderHand.visible = handShown;
        surface.resize(730, 536);
        panel = new OddsPanel(battle, &surface);
    }
};

// Runs the event loop until `done` holds.
template <typename Done> void waitUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

void Panel(benchmark::State& state, Hard h, bool handShown) {
    for (auto _ : state) {
        Shown s(h, handShown);
        QElapsedTimer clock;
        clock.start();
        s.panel->follow();
        waitUntil([&] { return !s.panel->working(); });
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
}

void Next(benchmark::State& state, Hard h) {
    for (auto _ : state) {
        Shown s(h);
        s.panel->follow();
        waitUntil([&] { return !s.panel->working(); });
        s.battle.cmbAttacker.currentIndex = 0;
        s.battle.cmbAttacker_Click();
        QElapsedTimer clock;
        clock.start();
        s.panel->follow();
        waitUntil([&] { return !s.panel->working(); });
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        state.counters["decided"] = s.battle.decided ? 1 : 0;
    }
}

void Start(benchmark::State& state, Hard h) {
    Shown s(h);
    for (auto _ : state) {
        s.panel->follow();
        state.PauseTiming();
        // Another position as the panel tells them apart, so that the next follow starts anew.
        s.battle.cards.roundNumber += 1;
        state.ResumeTiming();
    }
}

void Stop(benchmark::State& state, Hard h) {
    for (auto _ : state) {
        Shown s(h);
        s.panel->follow();
        waitUntil([&] { return s.panel->searching(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QElapsedTimer clock;
        clock.start();
        s.battle.menClear_Click();
        s.panel->follow();
        waitUntil([&] { return !s.panel->searching(); });
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const Hard& h : bench::hardest) {
        benchmark::RegisterBenchmark(("Panel/" + nameOf(h)).c_str(), Panel, h, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Hidden/" + nameOf(h)).c_str(), Panel, h, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Next/" + nameOf(h)).c_str(), Next, h)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Start/" + nameOf(h)).c_str(), Start, h)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Stop/" + nameOf(h)).c_str(), Stop, h)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
