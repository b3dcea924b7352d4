#pragma once
// Many battles of one setup dealt through the core with the production dice, and what their
// endings and pursuits come to.
#include "drive.h"
#include "pursuit/pursuit.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace odds {

/// How the attacker chooses the card he plays.
enum class Choosing { random, first, best };
const char* choosingName(Choosing c);

struct Setup {
    int attackerCards = 0, attackerRating = 0, defenderCards = 0, defenderRating = 0;
    General general = General::none;
    /// How a Reserve is played and how the general plays a Probe (for `random` and `first`;
    /// `best` chooses the way too).
    ReserveOption reserve = ReserveOption::optEnv;
    ProbeOption probe = ProbeOption::optTarvelloProbe;
    Choosing choosing = Choosing::random;
    std::int64_t battles = 0;
    std::uint64_t seed = 0;
    int threads = 1;
};

/// Battles are dealt in chunks of this many, each chunk from its own generator and its own
/// deck, so the figures of a seed do not depend on the number of threads.
inline constexpr std::int64_t chunkBattles = 4096;

/// The most cards a battle can see played (20 a side).
inline constexpr int maxRounds = 40;
/// The deciding card as the pursuit reads it: one of the six, or any other text.
inline constexpr int decidingKinds = 7;

/// What a number of battles came to: how each ended, how many cards were played, and, for the
/// pursuit, how often each ending left each round number and deciding card.
struct Tally {
    std::int64_t battles = 0;
    std::array<std::int64_t, endingCount> endings{};
    std::array<std::int64_t, maxRounds + 1> rounds{};
    /// By ending, round number and deciding card.
    std::vector<std::int64_t> pursuits =
        std::vector<std::int64_t>(endingCount * (maxRounds + 1) * decidingKinds);
    void add(const Tally& t);
    std::int64_t& pursuit(int ending, int round, int deciding) {
        return pursuits[static_cast<std::size_t>(
            (ending * (maxRounds + 1) + round) * decidingKinds + deciding)];
    }
};

/// The seed of chunk c of a run with this seed.
std::uint64_t chunkSeed(std::uint64_t seed, std::int64_t chunk);

/// Deals the battles of one chunk (its number and how many battles it holds). A battle's
/// ending is the first one a pick leaves shown; `afterPick`, when given, sees the battle at
/// the end of every pick (with its captions written).
Tally dealChunk(const Setup& s, std::int64_t chunk, std::int64_t battles,
                const std::function<void(const Battle&)>& afterPick = {});

/// Deals all the battles of a setup over its threads; `progress` is called now and then from
/// the calling thread with the share done (0 to 1).
Tally dealSetup(const Setup& s, const std::function<void(double)>& progress = {});

/// A Wilson score interval at 95 %.
struct Interval {
    double share, low, high;
};
Interval wilson(std::int64_t hits, std::int64_t n);

/// Losses in CUs by their size: 0 to 8, and "all units" last.
inline constexpr int lossKinds = 10;
using LossShares = std::array<double, lossKinds>;

/// What the pursuit costs for one force size of the loser, exactly over the two dice for each
/// round number and deciding card, mixed by how often the battles ended there.
struct PursuitCost {
    LossShares winner{}, loser{}, attacker{}, defender{};
    double elephant = 0;
};
PursuitCost pursuitCost(const Tally& t, ForceSize size);

/// The 36 pairs of dice of one pursuit: the shares of the winner's and the loser's losses and
/// the chance of an elephant.
PursuitCost pursuitOf(double roundNumber, Card decidingCard, ForceSize size);

} // namespace odds
