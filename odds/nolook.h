#pragma once
// The attacker's chances when he does not look at the defender's hand: what he has seen of the
// battle, the hands the defender may hold given it, and the best he can do knowing only that.
#include "exact.h"
#include "sight.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace odds {

/// The hands the defender may have been dealt, given what the attacker has seen, each with
/// its chance under the deal (not summed to one), and the position they lead to.
struct Belief {
    Public at;
    std::vector<Counts> hands;
    std::vector<double> weights;
};

/// Every hand of `defenderCards` the deck can deal beside the attacker's, each weighed by its
/// chance under the deal, replayed through the picks seen; those that show the same keep
/// their weight. Throws NoSuchBattle when none does, or when the battle was decided.
/// While `*stop` is true it gives up by throwing Stopped (null: never).
Belief beliefOf(const History& h, PickPlayer& player, const std::atomic<bool>* stop = nullptr);

/// The number of ways to deal a hand from the cards the deck has left: the weight of a hand.
double dealWeight(const Counts& hand, const Counts& available);

/// The exact no-look chances: at each pick the attacker takes the way with the highest chance
/// over the hands he may face, and what each pick shows narrows them down for the next.
class NoLookSearch {
  public:
    NoLookSearch(int attackerRating, int defenderRating);

    /// While `*stop` is true the search gives up by throwing Stopped (null: never).
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }
    /// Once the clock passes `end` the search gives up by throwing Stopped.
    void setDeadline(std::optional<std::chrono::steady_clock::time_point> end) { end_ = end; }

    /// Every way of playing each card now, in list order, with its chance.
    std::vector<Choice> advise(const Belief& b);
    /// The best way now (the first in list order on a tie), and its chance.
    Move best(const Belief& b, double* chance = nullptr);

    PickPlayer& player() { return player_; }
    /// Positions (with the hands still possible) worked out so far.
    std::size_t positions() const { return memo_.size(); }

  private:
    struct Node {
        Public at;
        std::vector<std::uint32_t> hands; // indices into hands_, ascending
    };
    struct Known {
        double chance;
        std::uint32_t best;
    };
    struct KeyHash {
        std::size_t operator()(const std::vector<std::uint32_t>& k) const;
    };
    /// What one way of playing at a position comes to before the positions it leads to are
    /// worked out: the weight of the battles it wins at once, and the positions it leads to.
    struct Spread {
        struct Group {
            Public after;
            std::vector<std::uint32_t> hands;
            double weight = 0;
        };
        double all = 0, won = 0;
        std::vector<Group> groups;
        /// The chance it gives at most: every position it leads to won.
        double bound() const;
    };
    Node adopt(const Belief& b);
    const Known& value(const Node& n);
    /// Each way's spread, the hands played one after another.
    std::vector<Spread> spreads(const Node& n, const std::vector<Move>& moves);
    /// The chance of a way; once it can no longer reach `bar`, a bound below `bar`.
    double finish(Spread& s, double bar);
    void checkStop();

    int attackerRating_, defenderRating_;
    PickPlayer player_;
    std::vector<Counts> hands_;
    std::vector<double> weights_;
    std::unordered_map<std::uint32_t, std::uint32_t> handIndex_;
    std::unordered_map<std::vector<std::uint32_t>, Known, KeyHash> memo_;
    /// About what the kept chances hold: they are let go once they would pass a bound.
    std::size_t memoBytes_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> end_;
    std::uint64_t steps_ = 0;
};

} // namespace odds
