#pragma once
// Exact chances of a position: every outcome of the dice, each with its probability, found by
// playing the core's pick step by step, every outcome of each die in turn; later picks are the
// attacker's best.
#include "dice.h"
#include "drive.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace odds {

/// Memory of `bytes`, from 2 MiB on in the processor's large pages where the system offers
/// them: lookups spread over a large table then miss the address cache less often.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* p, std::size_t bytes);

/// An allocator of such memory, for a table's slots.
template <typename T> struct LargePages {
    using value_type = T;
    LargePages() = default;
    template <typename U> LargePages(const LargePages<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freeLarge(p, n * sizeof(T)); }
    bool operator==(const LargePages&) const { return true; }
};

/// The largest hand, on either side, that `advise` takes on: every hand the draw deals
/// (docs/PERFORMANCE.md has how long the hardest take; adviseWithin bounds the time).
inline constexpr int adviseLimit = Hand::size;
/// The largest hand, on either side, for setup's best play: every pick of every battle asks
/// the search anew, so the hands stay small enough for that to be quick.
inline constexpr int bestChoiceLimit = 10;

/// The chance of one way of playing a card now.
struct Choice {
    Move move;
    std::string name;
    double chance = 0;
    /// A 95 % interval around a sampled chance; for an exact one both are the chance.
    double low = 0, high = 0;
    /// The battles dealt for a sampled chance; 0 for an exact one.
    std::int64_t battles = 0;
};

/// How sampled battles are played after the way being judged: at each later pick the
/// attacker plays the way with the highest exact chance once both hands hold at most
/// `sampledExactReach` cards (kept by the same search), and before that the greedy way: the
/// one with the highest chance over that pick alone, a position it leaves undecided counted at
/// the chance the exact search kept for it, or at one half when it kept none. Greedy play is
/// weaker than best play, so sampled chances tend to lie below the exact ones.
inline constexpr const char* sampledPlay = "then greedy play (the best way over one pick), best "
                                           "play once both hands hold 6 cards or fewer";
/// What a sampled share estimates, said with it: the way of playing on is weaker than best
/// play, so the shares lie below the exact chances, and one way is best only where the
/// intervals say so.
inline constexpr const char* sampledEstimate =
    "Each share is the chance of that way played on as said, an estimate below best play; best "
    "marks a way only where its 95 % interval lies above every other way's";
/// The largest hand, on either side, at which sampled battles play the exact best way.
inline constexpr int sampledExactReach = 6;

/// Advice within a time limit: exact when the search finished in time, else sampled.
struct Advice {
    std::vector<Choice> choices;
    /// True when the chances are shares of sampled battles (with their intervals) because
    /// the exact search did not finish in time.
    bool sampled = false;
    /// The battles dealt over all choices (0 when exact).
    std::int64_t battles = 0;
};

/// Thrown by a search once its stop flag is set (Search::setStop) or its time is up. The
/// search stays usable: what it kept is exact.
struct Stopped : std::exception {
    const char* what() const noexcept override { return "the search was stopped"; }
};

/// A table of worked-out chances by a one-word key, open addressing over a power-of-two
/// array. It is a cache: once it would outgrow its bound it is emptied and filled afresh, so
/// a long search keeps its memory bounded and only works some states out twice.
class ChanceTable {
  public:
    using Key = std::uint64_t;
    explicit ChanceTable(std::size_t maxEntries) : maxEntries_(maxEntries) {}
    /// Where a key that was not found goes: the empty slot its lookup ended on, for as long as
    /// the table has not grown or been emptied since (entries are never taken out otherwise).
    struct Place {
        std::size_t slot = 0, size = 0, flushes = 0;
    };
    const double* find(const Key& k) const;
    /// As find(); where the key is not kept, `place` tells where it goes.
    const double* find(const Key& k, Place& place) const;
    /// Sets the chance kept for a key.
    void insert(const Key& k, double chance);
    /// As insert(), for a key not found since `place` was given: in that slot, when it is
    /// still the one a lookup ends on.
    void insert(const Key& k, double chance, const Place& place);
    std::size_t size() const { return used_; }
    std::size_t bytes() const { return slots_.capacity() * sizeof(Slot); }
    /// How often the table was emptied for room.
    std::size_t flushes() const { return flushes_; }

  private:
    struct Slot {
        Key key;
        double chance;
    };
    // No key has every bit set: the search's keys use fewer than 64 bits.
    static constexpr std::uint64_t emptyWord = ~std::uint64_t{0};
    std::size_t slotOf(const Key& k) const;
    void grow();
    std::vector<Slot, LargePages<Slot>> slots_;
    std::size_t used_ = 0, maxEntries_, flushes_ = 0;
};

/// Exact chances for the positions of one battle's ratings. The chance of a position is the
/// chance that the battle's ending (the first a pick leaves shown, `Battle::decided`) is
/// "Cannot match, Attacker wins", with the attacker
/// taking at every later pick the way that makes it highest (the first in list order on a
/// tie). Positions already worked out are kept, so one search serves many questions.
class Search {
  public:
    /// The fast search: each side's rolls split by its own rating, a pick cut short once the
    /// battle is decided, and the states met between draws kept.
    Search(int attackerRating, int defenderRating);
    /// A search by the given dice; without `shortcuts` every pick is played out to its end
    /// on every path and nothing is kept within a pick.
    Search(int attackerRating, int defenderRating, Dice dice, bool shortcuts);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    /// While `*stop` is true, advise() and chanceOf() give up within a few milliseconds by
    /// throwing Stopped (a null pointer: never). The flag may be set from another thread.
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }

    /// Every way of playing each card now, with its chance (the battle must not be decided
    /// and the attacker must hold a card).
    std::vector<Choice> advise(const Battle& b);
    /// As advise(), but within about `limit`: the exact search has three quarters of it; when
    /// it has not finished by then, battles from this position are dealt with the program's
    /// dice for the rest of the time, round the choices, played after each choice as
    /// `sampledPlay` says, and each chance is the share won. The stop flag applies too.
    Advice adviseWithin(const Battle& b, std::chrono::milliseconds limit);
    /// The way with the highest chance.
    Move best(const Battle& b);
    /// The chance of one way of playing now, best play afterwards.
    double chanceOf(const Battle& b, const Move& m);

    /// Positions worked out so far, and picks begun and dice outcomes played.
    std::size_t positions() const { return positions_.size(); }
    std::uint64_t replays() const { return replays_; }
    /// States within picks kept now, how often a table was emptied for room, and the bytes
    /// the tables hold.
    std::size_t states() const { return draws_.size(); }
    std::size_t flushes() const { return positions_.flushes() + draws_.flushes(); }
    std::size_t bytes() const { return positions_.bytes() + draws_.bytes(); }

  private:
    struct Frame;
    using DrawKey = ChanceTable::Key;

    /// A chance, or a bound it stays below when its search was cut short.
    struct Bound {
        double chance;
        bool exact;
    };
    /// The chance of a position, exact when it reaches `need`; below `need` it may be only a
    /// bound.
    Bound value(const Battle& b, std::size_t level, double need);
    /// Throws Stopped once the stop flag is set or the time is up.
    void checkStop();
    /// The way the sampled battles play at a later pick (see `sampledPlay`).
    Move sampledMove(const Battle& b);
    /// The exact chance of each way.
    std::vector<double> chancesOf(const Battle& b, const std::vector<Move>& moves);
    /// The chance of a way; once it cannot reach `bar`, a bound below `bar`.
    Bound moveValue(const Battle& b, const Move& m, std::size_t level, double bar);
    /// The chance of the rest of a pick under way (or over) on `b`, as moveValue's. `b` is
    /// the battle of a level below `level`, which the caller reads no more: the rest of the
    /// pick may be played on it.
    Bound rest(Battle& b, std::size_t level, double bar);
    /// The search's battle for a level of its recursion.
    Battle& frame(std::size_t level);
    Frame& frameAt(std::size_t level);
    /// The frames up to a level not reached before.
    [[gnu::noinline]] Frame& addFrames(std::size_t level);
    void prepare(const Battle& b);
    std::uint64_t positionKey(const Battle& b) const;
    DrawKey drawKey(const Battle& b) const;

    int attackerRating_, defenderRating_;
    Dice dice_;
    bool shortcuts_;
    ChanceTable positions_, draws_;
    std::vector<std::unique_ptr<Frame>> frames_;
    std::uint64_t replays_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    /// When set, the search stops (throws Stopped) once the clock passes it.
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    /// Greedy: the chance of a position after the pick, when the pick does not decide the
    /// battle, counts as one half instead of being worked out.
    bool onePickAhead_ = false;
    /// For the greedy search: the exact search's kept chances, which value a position after
    /// the pick where they hold one.
    const ChanceTable* known_ = nullptr;
    /// The greedy search that plays the larger positions of sampled battles, and the ways it
    /// chose, by position.
    std::unique_ptr<Search> greedy_;
    std::unordered_map<std::uint64_t, Move> greedyMoves_;
};

} // namespace odds
