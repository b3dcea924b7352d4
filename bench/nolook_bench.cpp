// Figures for the chances without looking (docs/PERFORMANCE.md), by Google Benchmark:
//   NoLook/N        the exact no-look advice at the start of random deals of N cards a side,
//                   one deal after another with a fresh search each, on one core
// and one helper that is no benchmark:
//   nolook_bench survey N DEALS [SEED] [LIMIT]   the share of random deals of N cards a side
//                                                 worked out within LIMIT seconds (1), and the
//                                                 times of those that were
#include "bench/hardest.h"
#include "odds/nolook.h"
#include "odds/nolookplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

odds::History startOf(const bench::Hard& h) {
    odds::History s;
    s.attackerDealt = h.attacker;
    for (int v : h.defender)
        s.defenderCards += v;
    s.attackerRating = h.attackerRating;
    s.defenderRating = h.defenderRating;
    s.general = h.general;
    return s;
}

// The seconds one advice takes, or nothing when it runs past `limit`.
std::optional<double> adviceTime(const bench::Hard& h, double limit) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    odds::NoLookSearch search(h.attackerRating, h.defenderRating);
    search.setDeadline(
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit)));
    try {
        search.advise(odds::beliefOf(startOf(h), search.player()));
    } catch (const odds::Stopped&) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void NoLook(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(20270101);
    for (auto _ : state) {
        const bench::Hard h = bench::randomDeal(n, rng);
        odds::NoLookSearch search(h.attackerRating, h.defenderRating);
        benchmark::DoNotOptimize(search.advise(odds::beliefOf(startOf(h), search.player())));
        state.counters["positions"] = static_cast<double>(search.positions());
    }
}
BENCHMARK(NoLook)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

// The estimate beyond the exact search's reach: one battle a way at the start of a random deal
// of N cards a side, the search's kept chances carried from one battle to the next as in one
// advice.
void Estimate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(20270101);
    const bench::Hard h = bench::randomDeal(n, rng);
    odds::NoLookSearch search(h.attackerRating, h.defenderRating);
    const odds::Belief b = odds::beliefOf(startOf(h), search.player());
    std::uint64_t seed = 1;
    std::int64_t battles = 0;
    for (auto _ : state)
        battles += odds::estimateWithout(b, h.attacker, search, 1, std::nullopt, seed++).battles;
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
}
BENCHMARK(Estimate)->Arg(8)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

int survey(int n, int deals, unsigned seed, double limit) {
    std::mt19937 rng(seed);
    std::vector<double> times;
    for (int i = 0; i < deals; ++i)
        if (const auto t = adviceTime(bench::randomDeal(n, rng), limit))
            times.push_back(*t);
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times.empty()
                   ? 0.0
                   : times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
    };
    std::printf("%d random deals of %d a side: %.1f %% exact within %g s; of those median %.4f s, "
                "90 %% %.4f s, slowest %.4f s\n",
                deals, n, 100.0 * static_cast<double>(times.size()) / deals, limit, at(0.5),
                at(0.9), times.empty() ? 0.0 : times.back());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "survey")
        return survey(std::atoi(argv[2]), std::atoi(argv[3]),
                      argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1,
                      argc > 5 ? std::atof(argv[5]) : 1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
