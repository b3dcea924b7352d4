// Figures for the core: one whole battle from draw to end, with scripted answers.
#include "battle/battle.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
class FixedAnswers : public Questions {
public:
    std::string inputBox(const std::string& prompt, const std::string&,
                         const std::string&) override {
        return prompt.find("Tactical") != std::string::npos ? "3" : "10";
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
};

class SeededRandom : public RandomSource {
public:
    double next() override { return unitFromBits(engine_()); }
    void reseedFromClock() override {}

private:
    std::mt19937_64 engine_{12345};
};

class NoPursuit : public PursuitDisplay {
public:
    void showPursuit() override {}
};

void WholeBattle(benchmark::State& state) {
    Cards cards;
    SeededRandom random;
    FixedAnswers answers;
    NoPursuit pursuit;
    Battle battle(cards, random, answers, pursuit);
    battle.Form_Load();
    for (auto _ : state) {
        battle.menDraw_Click();
        while (battle.cmbAttacker.enabled && battle.cmbAttacker.count() > 0) {
            battle.cmbAttacker.currentIndex = 0;
            battle.cmbAttacker_Click();
        }
        benchmark::DoNotOptimize(cards.roundNumber);
    }
}
BENCHMARK(WholeBattle);
} // namespace

BENCHMARK_MAIN();
