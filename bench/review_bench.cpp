// Figures for the review of a decided battle (docs/PERFORMANCE.md), by Google Benchmark:
//   Review/N   the whole review of random deals of N cards a side, each battle played to its
//              end by seeded dice, the attacker taking the list's first way at every pick,
//              the defender's hand never seen; one battle after another on one core
#include "battle/standins.h"
#include "bench/hardest.h"
#include "odds/review.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void Review(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(20270101);
    double picks = 0, battles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bench::Hard h = bench::randomDeal(n, rng);
        standin::Unwatched<standin::SeededDice> u(rng());
        Battle& b = u.battle;
        b.Form_Load();
        odds::setPosition(b, h.attacker, h.defender, h.attackerRating, h.defenderRating, h.general);
        const GeneralSide side = h.general == odds::General::attacker   ? GeneralSide::attacker
                                 : h.general == odds::General::defender ? GeneralSide::defender
                                                                        : GeneralSide::none;
        step::Drawn drawn;
        drawn.attackerCards = drawn.defenderCards = n;
        drawn.attackerRating = h.attackerRating;
        drawn.defenderRating = h.defenderRating;
        drawn.general = side;
        b.record.emplace_back(drawn);
        while (!b.decided)
            odds::play(b, odds::movesOf(b).front());
        state.ResumeTiming();
        const odds::Review r = odds::reviewOf(b);
        picks += static_cast<double>(r.picks.size());
        battles += 1;
        benchmark::DoNotOptimize(odds::reviewLines(r));
    }
    state.counters["picks"] = picks / battles;
}
BENCHMARK(Review)->Arg(4)->Arg(8)->Arg(12)->Arg(20)->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
