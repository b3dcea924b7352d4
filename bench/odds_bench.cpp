// Figures for tarvello-odds (docs/PERFORMANCE.md): the battles a setup deals per second on
// every core and on one, and the time advise takes on the hardest positions of each size.
//   odds_bench setup [BATTLES]          a random-choice setup on every core, then on one
//   odds_bench advise N [quick]         every spread-out position of N cards a side
#include "odds/exact.h"
#include "odds/setup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

odds::Setup example(std::int64_t battles, int threads) {
    odds::Setup s;
    s.attackerCards = 8;
    s.attackerRating = 3;
    s.defenderCards = 10;
    s.defenderRating = 4;
    s.choosing = odds::Choosing::random;
    s.battles = battles;
    s.seed = 1;
    s.threads = threads;
    return s;
}

int setup(std::int64_t battles) {
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    double start = wallSeconds();
    odds::dealSetup(example(battles, cores));
    const double all = wallSeconds() - start;
    std::printf("setup 8/3 against 10/4, random: %lld battles on %d threads in %.3f s\n",
                static_cast<long long>(battles), cores, all);
    const std::int64_t few = std::max<std::int64_t>(1, battles / 10);
    start = cpuSeconds();
    odds::dealSetup(example(few, 1));
    const double one = cpuSeconds() - start;
    std::printf("  on one thread: %.2f microseconds a battle (CPU, %lld battles)\n",
                one / static_cast<double>(few) * 1e6, static_cast<long long>(few));
    return 0;
}

class NoDice : public RandomSource {
  public:
    double next() override { return 0; }
    void reseedFromClock() override {}
};
class NoQuestions : public Questions {
  public:
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
};

// Hands of n cards spread as evenly as they go over the six kinds, from every starting kind:
// the positions with the most different ways to play, and the slowest to work out.
int advise(int n, bool quick) {
    struct Worst {
        double cpu = 0, wall = 0;
        int a = 0, d = 0, g = 0, ra = 0, rd = 0;
        std::uint64_t replays = 0;
    } worst;
    std::vector<double> times;
    for (int ra = 0; ra < 6; ++ra)
        for (int rd = 0; rd < 6; ++rd) {
            odds::Counts attacker{}, defender{};
            for (int i = 0; i < n; ++i) {
                ++attacker[static_cast<std::size_t>((i + ra) % 6)];
                ++defender[static_cast<std::size_t>((i + rd) % 6)];
            }
            for (int a = 1; a <= 6; ++a)
                for (int d = 0; d <= 6; ++d)
                    for (int g = 0; g < 3; ++g) {
                        // The quick run takes the ratings and place that were slowest in
                        // the full one.
                        if (quick && !(g == 0 && (a <= 3 || a == 6) && d % 2 == 1))
                            continue;
                        Cards cards;
                        NoDice dice;
                        NoQuestions questions;
                        odds::NoPursuit recorder;
                        Battle b(cards, dice, questions, recorder);
                        b.Form_Load();
                        odds::setPosition(b, attacker, defender, a, d,
                                          static_cast<odds::General>(g));
                        const double c0 = cpuSeconds(), w0 = wallSeconds();
                        odds::Search search(a, d);
                        search.advise(b);
                        const double cpu = cpuSeconds() - c0, wall = wallSeconds() - w0;
                        times.push_back(cpu);
                        if (cpu > worst.cpu)
                            worst = {cpu, wall, a, d, g, ra, rd, search.replays()};
                    }
        }
    std::sort(times.begin(), times.end());
    std::printf("advise, %d cards a side, %zu positions: median %.3f s, worst %.3f s CPU "
                "(%.3f s on the clock)\n",
                n, times.size(), times[times.size() / 2], worst.cpu, worst.wall);
    std::printf("  worst: ratings %d and %d, general %s, hands from kinds %d and %d, %llu picks "
                "replayed\n",
                worst.a, worst.d, odds::generalName(static_cast<odds::General>(worst.g)), worst.ra,
                worst.rd, static_cast<unsigned long long>(worst.replays));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "setup")
        return setup(argc > 2 ? std::atoll(argv[2]) : 1000000);
    if (what == "advise" && argc > 2)
        return advise(std::atoi(argv[2]), argc > 3 && std::string(argv[3]) == "quick");
    std::fprintf(stderr, "usage: odds_bench setup [BATTLES] | odds_bench advise N [quick]\n");
    return 2;
}
