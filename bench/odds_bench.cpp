// Figures for tarvello-odds (docs/PERFORMANCE.md), by Google Benchmark:
//   Setup/T              a million battles of one setup on T threads (clock time)
//   SetupSide/cards:N    a million battles of N cards a side on every core (clock time)
//   Advise/<position>    one advise with a fresh search on the hardest positions found (and the
//                        slowest random deal), on one core, with its peak heap and the picks
//                        replayed
//   AdviseWithin/...     the same within a second: sampled when the exact search runs out
// and two helpers that are no benchmarks:
//   odds_bench find N SECONDS [SEED]   climbs towards the hardest position of N cards a side
//                                      (most picks replayed) and prints it as a table line
//   odds_bench survey N DEALS [SEED]   advise's times over random deals of N cards a side
#include "bench/hardest.h"
#include "odds/exact.h"
#include "odds/setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The heap in use and its peak, counted at every allocation of the program.
namespace {
std::atomic<std::size_t> heapNow{0}, heapPeak{0};

void noteAllocation(void* p) {
    if (!p)
        return;
    const std::size_t now = heapNow += malloc_usable_size(p);
    std::size_t peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now))
        ;
}

void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    noteAllocation(p);
    return p;
}

void* allocateAligned(std::size_t n, std::align_val_t a) {
    const auto align = static_cast<std::size_t>(a);
    void* p = std::aligned_alloc(align, (std::max<std::size_t>(n, 1) + align - 1) / align * align);
    if (!p)
        throw std::bad_alloc();
    noteAllocation(p);
    return p;
}

void release(void* p) {
    if (p)
        heapNow -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return allocateAligned(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace {
using bench::Hard;

// A battle at a position, with its stand-ins.
struct At : standin::Unwatched<> {
    explicit At(const Hard& h) {
        battle.Form_Load();
        odds::setPosition(battle, h.attacker, h.defender, h.attackerRating, h.defenderRating,
                          h.general);
    }
};

int cardsOf(const odds::Counts& c) {
    int n = 0;
    for (int v : c)
        n += v;
    return n;
}

std::string nameOf(const Hard& h) {
    std::string s = std::to_string(cardsOf(h.attacker)) + "v" + std::to_string(cardsOf(h.defender));
    s += "/";
    for (int v : h.attacker)
        s += std::to_string(v) + ".";
    s.back() = '/';
    for (int v : h.defender)
        s += std::to_string(v) + ".";
    s.back() = '/';
    s += std::to_string(h.attackerRating) + "-" + std::to_string(h.defenderRating) + "/" +
         odds::generalName(h.general);
    return s;
}

void Advise(benchmark::State& state, Hard h) {
    At at(h);
    std::uint64_t replays = 0;
    std::size_t positions = 0, states = 0, peak = 0;
    for (auto _ : state) {
        const std::size_t before = heapNow;
        heapPeak = before;
        odds::Search search(h.attackerRating, h.defenderRating);
        benchmark::DoNotOptimize(search.advise(at.battle));
        replays = search.replays();
        positions = search.positions();
        states = search.states();
        peak = heapPeak - before;
    }
    state.counters["replays"] = static_cast<double>(replays);
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["states"] = static_cast<double>(states);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    // States kept (positions between picks and states within them), and steps played (picks
    // begun and outcomes of dice handed in), per second of the search.
    state.counters["states_per_s"] =
        benchmark::Counter(static_cast<double>(positions + states), benchmark::Counter::kIsRate);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(replays), benchmark::Counter::kIsRate);
}

void AdviseWithin(benchmark::State& state, Hard h) {
    At at(h);
    odds::Advice a;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = heapNow;
        heapPeak = before;
        odds::Search search(h.attackerRating, h.defenderRating);
        a = search.adviseWithin(at.battle, std::chrono::seconds(1));
        peak = heapPeak - before;
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["sampled"] = a.sampled ? 1 : 0;
    state.counters["battles"] = static_cast<double>(a.battles);
}

// A million battles of a setup, the attacker choosing at random, seed 1, on some threads.
void millionBattles(benchmark::State& state, int attackerCards, int attackerRating,
                    int defenderCards, int defenderRating, int threads) {
    odds::Setup s;
    s.attackerCards = attackerCards;
    s.attackerRating = attackerRating;
    s.defenderCards = defenderCards;
    s.defenderRating = defenderRating;
    s.choosing = odds::Choosing::random;
    s.battles = 1000000;
    s.seed = 1;
    s.threads = threads;
    for (auto _ : state)
        benchmark::DoNotOptimize(odds::dealSetup(s));
    state.counters["battles_per_s"] =
        benchmark::Counter(static_cast<double>(s.battles), benchmark::Counter::kIsRate);
}

// The README's example without the general.
void SetupBattles(benchmark::State& state) {
    millionBattles(state, 8, 3, 10, 4, static_cast<int>(state.range(0)));
}

// n cards a side, ratings 3 and 4, without the general.
void SetupSide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    millionBattles(state, n, 3, n, 4, static_cast<int>(state.range(1)));
}

// Every pair of hands of n cards a side the deck allows is reachable by a draw.
bool dealable(const Hard& h) {
    for (std::size_t k = 0; k < 6; ++k)
        if (h.attacker[k] < 0 || h.defender[k] < 0 ||
            h.attacker[k] + h.defender[k] > copiesOf(cardKinds[k]))
            return false;
    return cardsOf(h.attacker) >= 1;
}

std::uint64_t cost(const Hard& h) {
    At at(h);
    odds::Search search(h.attackerRating, h.defenderRating);
    search.advise(at.battle);
    return search.replays();
}

// A climb: from hands spread over the kinds, each step moves one card of one hand to another
// kind, or changes a rating or the general's place, and keeps the change when it makes the
// position harder; now and then it starts again from a random deal.
int find(int n, double seconds, unsigned seed) {
    std::mt19937 rng(seed);
    Hard best{};
    for (std::size_t k = 0; k < 6; ++k) {
        best.attacker[k] = n / 6 + (static_cast<int>(k) < n % 6 ? 1 : 0);
        best.defender[k] = n / 6 + (static_cast<int>(5 - k) < n % 6 ? 1 : 0);
    }
    best.attackerRating = 2;
    best.defenderRating = 3;
    best.general = odds::General::attacker;
    if (!dealable(best))
        best = bench::randomDeal(n, rng);
    std::uint64_t bestCost = cost(best);
    Hard here = best;
    std::uint64_t hereCost = bestCost;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int tried = 0;
    while (std::chrono::steady_clock::now() < end) {
        Hard next = here;
        const unsigned what = rng() % 10;
        if (what < 7) {
            odds::Counts& hand = rng() % 2 ? next.attacker : next.defender;
            const std::size_t from = rng() % 6, to = rng() % 6;
            --hand[from];
            ++hand[to];
        } else if (what == 7) {
            next.attackerRating = 1 + static_cast<int>(rng() % 6);
        } else if (what == 8) {
            next.defenderRating = static_cast<int>(rng() % 7);
        } else {
            next.general = bench::generalPlaces[rng() % 3];
        }
        if (rng() % 25 == 0)
            next = bench::randomDeal(n, rng);
        if (!dealable(next))
            continue;
        const std::uint64_t c = cost(next);
        ++tried;
        if (c >= hereCost || rng() % 8 == 0) {
            here = next;
            hereCost = c;
        }
        if (c > bestCost) {
            best = next;
            bestCost = c;
            std::printf("  %llu picks replayed: %s\n", static_cast<unsigned long long>(c),
                        nameOf(best).c_str());
            std::fflush(stdout);
        }
    }
    std::printf("hardest of %d tried at %d a side: %s, %llu picks replayed\n", tried, n,
                nameOf(best).c_str(), static_cast<unsigned long long>(bestCost));
    return 0;
}

// How long advise takes over random deals of n cards a side, ratings and general's place
// alike: the share answered exactly within a second, and the spread of the times.
int survey(int n, int deals, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<double> times;
    std::size_t peak = 0;
    Hard slowest{};
    for (int i = 0; i < deals; ++i) {
        const Hard h = bench::randomDeal(n, rng);
        At at(h);
        const std::size_t before = heapNow;
        heapPeak = before;
        const auto start = std::chrono::steady_clock::now();
        odds::Search search(h.attackerRating, h.defenderRating);
        search.advise(at.battle);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (times.back() >= *std::max_element(times.begin(), times.end()))
            slowest = h;
        peak = std::max(peak, heapPeak - before);
    }
    std::sort(times.begin(), times.end());
    const auto within = std::upper_bound(times.begin(), times.end(), 0.1) - times.begin();
    auto at = [&](double q) {
        return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
    };
    std::printf("%d random deals of %d a side: %.1f %% within 0.1 s; median %.3f s, 90 %% "
                "%.3f s, 99 %% %.3f s, slowest %.3f s; peak heap %.1f MiB\n",
                deals, n, 100.0 * static_cast<double>(within) / static_cast<double>(deals), at(0.5),
                at(0.9), at(0.99), times.back(), static_cast<double>(peak) / (1 << 20));
    std::printf("slowest: %s\n", nameOf(slowest).c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "survey")
        return survey(std::atoi(argv[2]), std::atoi(argv[3]),
                      argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1U);
    if (argc > 3 && std::string(argv[1]) == "find")
        return find(std::atoi(argv[2]), std::atof(argv[3]),
                    argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1U);
    for (const Hard& h : bench::hardest) {
        benchmark::RegisterBenchmark(("Advise/" + nameOf(h)).c_str(), Advise, h)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("AdviseWithin/" + nameOf(h)).c_str(), AdviseWithin, h)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    for (const Hard& h : bench::slowestDeals)
        benchmark::RegisterBenchmark(("Advise/" + nameOf(h)).c_str(), Advise, h)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    benchmark::RegisterBenchmark("Setup", SetupBattles)
        ->Arg(1)
        ->Arg(cores)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("SetupSide", SetupSide)
        ->Args({1, cores})
        ->Args({20, cores})
        ->ArgNames({"cards", "threads"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
