// Writes the chances the search gives for the hardest positions and for random positions of
// every size, fresh deals and mid-battle ones, as test data: a later search must give the
// same ways with the same chances (tests/odds/recorded_test.cpp).
//   record_chances [DEALS] [SEED]   (DEALS fresh ones and half as many mid-battle ones a size) >
//   tests/odds/recorded_chances.txt
// A line: the attacker's cards, the defender's cards held and his cards played (each by kind:
// Envelopment, Flank Left, Flank Right, Frontal Assault, Probe, Reserve), the two ratings, the
// general's place, then the chance of every way in the order advise lists them.
#include "bench/hardest.h"
#include "odds/exact.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
struct Item {
    bench::Hard h;
    odds::Counts played{};
    std::string line;
};

std::string countsText(const odds::Counts& c) {
    std::string s;
    for (int v : c)
        s += std::to_string(v) + ".";
    s.pop_back();
    return s;
}

void work(Item& it) {
    standin::Unwatched<> at;
    Battle& battle = at.battle;
    battle.Form_Load();
    odds::setPosition(battle, it.h.attacker, it.h.defender, it.h.attackerRating,
                      it.h.defenderRating, it.h.general, it.played);
    odds::Search search(it.h.attackerRating, it.h.defenderRating);
    it.line = countsText(it.h.attacker) + " " + countsText(it.h.defender) + " " +
              countsText(it.played) + " " + std::to_string(it.h.attackerRating) + " " +
              std::to_string(it.h.defenderRating) + " " + odds::generalName(it.h.general);
    for (const odds::Choice& c : search.advise(battle)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, " %.15g", c.chance);
        it.line += buf;
    }
}

// A battle some picks in: cards gone from the attacker's hand, and cards of the defender's
// played (their slots emptied), both at random from a fresh deal.
Item midBattle(int n, std::mt19937& rng) {
    Item it{bench::randomDeal(n, rng), {}, {}};
    const int attackerGone = static_cast<int>(rng() % static_cast<unsigned>(n));
    const int defenderGone = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
    for (int i = 0; i < attackerGone; ++i) {
        std::size_t k;
        do
            k = rng() % 6;
        while (it.h.attacker[k] == 0);
        --it.h.attacker[k];
    }
    for (int i = 0; i < defenderGone; ++i) {
        std::size_t k;
        do
            k = rng() % 6;
        while (it.h.defender[k] == 0);
        --it.h.defender[k];
        ++it.played[k];
    }
    return it;
}
} // namespace

int main(int argc, char** argv) {
    const int deals = argc > 1 ? std::atoi(argv[1]) : 150;
    std::mt19937 rng(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 20270101U);
    std::vector<Item> items;
    for (const bench::Hard& h : bench::hardest)
        items.push_back({h, {}, {}});
    for (int n = 1; n <= Hand::size; ++n) {
        for (int i = 0; i < deals; ++i)
            items.push_back({bench::randomDeal(n, rng), {}, {}});
        for (int i = 0; n > 1 && i < deals / 2; ++i)
            items.push_back(midBattle(n, rng));
    }
    // The old search's hardest take seconds: worked out on every core, written in order.
    std::size_t next = 0;
    std::mutex m;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1U, std::thread::hardware_concurrency() / 2); ++t)
        threads.emplace_back([&] {
            for (;;) {
                std::size_t i;
                {
                    std::lock_guard lock(m);
                    if (next == items.size())
                        return;
                    i = next++;
                }
                work(items[i]);
            }
        });
    for (auto& t : threads)
        t.join();
    for (const Item& it : items)
        std::printf("%s\n", it.line.c_str());
    return 0;
}
