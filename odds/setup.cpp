/*
 * Plays many battles of one setup and turns their endings into counts, shares with error bounds
 * and expected pursuit losses. Worker threads in dealSetup take chunk numbers from a shared
 * counter, and dealChunk plays each battle of a chunk pick by pick and counts its ending in a
 * Tally of its own. The chunk tallies are summed only after the threads are joined. From such a
 * sum pursuitCost weights the exact two-dice results of pursuitOf, while wilson puts bounds around
 * a share of hits.
 */
#include "setup.h"

#include "exact.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace odds {

const char* choosingName(Choosing c) {
    switch (c) {
    case Choosing::first:
        return "first";
    case Choosing::best:
        return "best";
    case Choosing::random:
        break;
    }
    return "random";
}

void Tally::add(const Tally& t) {
    battles += t.battles;
    for (std::size_t i = 0; i < endings.size(); ++i)
        endings[i] += t.endings[i];
    for (std::size_t i = 0; i < rounds.size(); ++i)
        rounds[i] += t.rounds[i];
    // Both vectors have the same length because Tally's default initialiser sizes them, so one
    // index serves both.
    for (std::size_t i = 0; i < pursuits.size(); ++i)
        pursuits[i] += t.pursuits[i];
}

namespace {
// Every step can be undone (xor with a shift, multiplication by an odd number), so two different
// inputs never give the same output.
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Maps a card that is none of the known kinds to the last index, 6, so that the result can always
// index a Tally's pursuits.
int decidingKind(Card c) {
    const int k = kindOf(c);
    return k < 0 ? decidingKinds - 1 : k;
}
} // namespace

std::uint64_t chunkSeed(std::uint64_t seed, std::int64_t chunk) {
    // The seed is mixed before the chunk number goes in, so that neighbouring seeds do not share
    // chunk seeds as seed ^ chunk would: seed 1 with chunk 0 and seed 0 with chunk 1 would both
    // give 1.
    return splitmix(splitmix(seed) ^ static_cast<std::uint64_t>(chunk));
}

Tally dealChunk(const Setup& s, std::int64_t chunk, std::int64_t battles,
                const std::function<void(const Battle&)>& afterPick) {
    Cards cards;
    standin::SeededDice dice(chunkSeed(s.seed, chunk));
    NoQuestions questions;
    NoPursuit pursuit;
    Battle battle(cards, dice, questions, pursuit);
    // The endings are read as values: captions are built only for someone watching the picks.
    battle.writeCaptions = static_cast<bool>(afterPick);
    battle.keepRecord = false;
    std::unique_ptr<Search> search;
    if (s.choosing == Choosing::best)
        search = std::make_unique<Search>(s.attackerRating, s.defenderRating);
    // The way of playing is the same for every pick under `first` and `random`; only the card is
    // filled in below. Under `best` the whole move is replaced.
    const Move fixed{Card::none, s.reserve, s.probe};

    Tally t;
    battle.Form_Load();
    for (std::int64_t n = 0; n < battles; ++n) {
        battle.drawAs(
            {s.attackerCards, s.attackerRating, s.defenderCards, s.defenderRating, s.general});
        while (!battle.decided) {
            Move m = fixed;
            const ComboList& items = battle.cmbAttacker;
            if (s.choosing == Choosing::best) {
                m = search->best(battle);
            } else if (s.choosing == Choosing::first) {
                m.card = items.item(0);
            } else {
                // Scales a unit value to an index into the list: with 5 items, 0.5 gives 2.5 and
                // so item 2. The draw comes from the same generator as the battle's dice, so
                // adding or moving a draw changes every later result of the chunk.
                const auto k = static_cast<int>(unitFromBits(dice.engine()) *
                                                static_cast<double>(items.count()));
                m.card = items.item(k);
            }
            play(battle, m);
            if (afterPick)
                afterPick(battle);
        }
        // The pursuit window reads the round number and deciding card as the ending pick
        // left them.
        const int ending = static_cast<int>(*battle.decided);
        // The cap keeps the index inside the arrays, whose last cell is maxRounds.
        const int round = std::min(static_cast<int>(cards.roundNumber), maxRounds);
        ++t.battles;
        ++t.endings[static_cast<std::size_t>(ending)];
        ++t.rounds[static_cast<std::size_t>(round)];
        ++t.pursuit(ending, round, decidingKind(cards.decidingCard));
    }
    return t;
}

Tally dealSetup(const Setup& s, const std::function<void(double)>& progress) {
    // Rounds up: 10000 battles make 3 chunks, the last one of 10000 - 8192 = 1808. No battles make
    // no chunks, and the single thread started then returns at once.
    const std::int64_t chunks = (s.battles + chunkBattles - 1) / chunkBattles;
    std::vector<Tally> results(static_cast<std::size_t>(chunks));
    std::atomic<std::int64_t> nextChunk{0}, battlesDone{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            for (;;) {
                // The atomic increment hands each chunk to exactly one thread, which is why the
                // write to results below needs no lock.
                const std::int64_t c = nextChunk++;
                if (c >= chunks || failed)
                    return;
                const std::int64_t n = std::min(chunkBattles, s.battles - c * chunkBattles);
                results[static_cast<std::size_t>(c)] = dealChunk(s, c, n);
                battlesDone += n;
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            // Only the first exception is kept. Setting `failed` makes the other threads stop
            // before their next chunk and ends the progress loop, which would otherwise wait for
            // battles that are never dealt.
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
    };
    const auto threads = std::max<std::int64_t>(1, std::min<std::int64_t>(s.threads, chunks));
    std::vector<std::thread> pool;
    for (std::int64_t i = 0; i < threads; ++i)
        pool.emplace_back(work);
    if (progress) {
        while (battlesDone < s.battles && !failed) {
            progress(static_cast<double>(battlesDone) / static_cast<double>(s.battles));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!failed)
            progress(1);
    }
    for (auto& t : pool)
        t.join();
    // Read without the lock, since every thread that could write it has been joined.
    if (failure)
        std::rethrow_exception(failure);
    // Added in chunk order, whatever order the threads finished them in.
    Tally total;
    for (const Tally& r : results)
        total.add(r);
    return total;
}

// Gives the share and its interval. 5 hits in 10 give a share of 0.5 between about 0.237 and
// 0.763; 0 in 10 still leave an upper end of about 0.278. Without any battles nothing is known, so
// the interval is the whole range 0 to 1.
Interval wilson(std::int64_t hits, std::int64_t n) {
    if (n <= 0)
        return {0, 0, 1};
    const double z = 1.959963984540054, nn = static_cast<double>(n);
    const double p = static_cast<double>(hits) / nn;
    const double scale = 1 + z * z / nn;
    const double centre = (p + z * z / (2 * nn)) / scale;
    const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / scale;
    // The ends are exact where the share is: none won has no chance below it, all won none
    // above, and rounding never leaves the share itself outside.
    const double low = hits <= 0 ? 0 : std::clamp(centre - half, 0.0, p);
    const double high = hits >= n ? 1 : std::clamp(centre + half, p, 1.0);
    return {p, low, high};
}

namespace {
// The index of a loss in LossShares: 3 goes to cell 3, and 10 or more to the last cell, 9.
int lossKind(double cus) {
    return cus >= 10 ? lossKinds - 1 : static_cast<int>(cus);
}
} // namespace

PursuitCost pursuitOf(double roundNumber, Card decidingCard, ForceSize size) {
    PursuitCost c;
    for (int first = 1; first <= 6; ++first)
        for (int second = 1; second <= 6; ++second) {
            const PursuitResult r = pursue(roundNumber, decidingCard, size, first, second);
            // Each pair of dice adds 1/36 to one cell, so the cells of each side add up to 1.
            c.winner[static_cast<std::size_t>(lossKind(r.winnerLosses))] += 1.0 / 36;
            c.loser[static_cast<std::size_t>(lossKind(r.loserLosses))] += 1.0 / 36;
            c.elephant += r.elephant / 36;
        }
    return c;
}

PursuitCost pursuitCost(const Tally& t, ForceSize size) {
    PursuitCost total;
    if (t.battles == 0)
        return total;
    // Tally::pursuit gives a reference that can be written through and so cannot be called on the
    // const `t`; the copy is only read.
    Tally copy = t;
    for (int ending = 0; ending < endingCount; ++ending)
        for (int round = 0; round <= maxRounds; ++round)
            for (int deciding = 0; deciding < decidingKinds; ++deciding) {
                const std::int64_t n = copy.pursuit(ending, round, deciding);
                if (n == 0)
                    continue;
                // The share of battles that ended in this state: 25 of 100 weigh 0.25. As the
                // weights of all states add up to 1, the mixed shares do too.
                const double w = static_cast<double>(n) / static_cast<double>(t.battles);
                // An empty slot gives the second roll no modifier.
                const Card card = deciding < kindCount
                                      ? cardKinds[static_cast<std::size_t>(deciding)]
                                      : Card::none;
                const PursuitCost one = pursuitOf(round, card, size);
                // The attacker is the winner only when the defender could not match; every other
                // ending books the winner's losses to the defender.
                const bool attackerWins = ending == static_cast<int>(Ending::defenderCannotMatch);
                for (std::size_t k = 0; k < lossKinds; ++k) {
                    total.winner[k] += w * one.winner[k];
                    total.loser[k] += w * one.loser[k];
                    total.attacker[k] += w * (attackerWins ? one.winner[k] : one.loser[k]);
                    total.defender[k] += w * (attackerWins ? one.loser[k] : one.winner[k]);
                }
                total.elephant += w * one.elephant;
            }
    return total;
}

} // namespace odds
