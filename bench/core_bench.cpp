// Figures for the core: one whole battle from draw to end with scripted answers, and a single
// pick on a freshly drawn position.
#include "battle/battle.h"
#include "battle/standins.h"
#include "odds/drive.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

// The program's dice, seeded.
struct SeededRandom : standin::SeededDice {
    SeededRandom() : SeededDice(12345) {}
};
using standin::NoPursuit;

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

// One pick of the first listed card, each on a fresh copy of the same drawn position. Only the
// pick is timed (manual time): putting the position back is not.
void SinglePick(benchmark::State& state) {
    SeededRandom random;
    FixedAnswers answers;
    NoPursuit pursuit;
    Cards drawnCards;
    Battle drawn(drawnCards, random, answers, pursuit);
    drawn.Form_Load();
    drawn.menDraw_Click();

    Cards cards;
    Battle battle(cards, random, answers, pursuit);
    for (auto _ : state) {
        copyState(battle, drawn); // putting the position back
        battle.cmbAttacker.currentIndex = 0;
        const auto start = std::chrono::steady_clock::now();
        battle.cmbAttacker_Click();
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cards.roundNumber);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}
BENCHMARK(SinglePick)->UseManualTime();
} // namespace

BENCHMARK_MAIN();
