#pragma once
// The attacker's odds worked out away from the window: a thread of its own, one position at a
// time, the latest asked for.
#include "battle/battle.h"
#include "battle/jobthread.h"
#include "exact.h"
#include "nolookplay.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace odds {

class Worker {
  public:
    /// What became of one position asked for.
    struct Result {
        std::uint64_t job = 0;
        /// Given up because a later position was asked for, or the worker is going.
        bool stopped = false;
        /// Every way of playing each card now, in list order, with its chance.
        std::vector<Choice> choices;
        /// False when the defender's hand was hidden: the chances are then those of a player
        /// who does not look, exact or (`exact` false) estimated with their intervals.
        bool handSeen = true;
        bool exact = true;
        /// By choice: its best mark (for an estimate only where the intervals part).
        std::vector<bool> best;
        /// Why the search failed; empty when it did not.
        std::string failure;
    };
    /// Runs on the worker's thread, once for every position it takes up (one replaced while
    /// still waiting is dropped).
    using Done = std::function<void(const Result&)>;
    /// Makes the search for a battle's ratings; the worker keeps it while the battle goes on
    /// and its ratings stay.
    using MakeSearch =
        std::function<std::unique_ptr<Search>(int attackerRating, int defenderRating)>;

    explicit Worker(Done done, MakeSearch makeSearch = {});
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Asks for the odds of the battle as it stands now (the attacker to pick, the battle not
    /// decided), worked out on copies of it. A position still under way or waiting is given
    /// up. Gives the job's number, which its Result carries. While the defender's hand is
    /// hidden the copy leaves it out: the odds are then those without looking, from what the
    /// battle's record shows.
    std::uint64_t start(const Battle& battle);
    /// The limits of the odds without looking from the next position on.
    void useLimits(const NoLookLimits& limits);
    /// Gives up the position under way and any waiting, and lets the search go: a search is
    /// kept only from one position to the next one asked for, as a battle goes on.
    void stop();
    /// True while the thread works on a position, a given-up one too until it has stopped.
    bool busy() const { return thread_.busy(); }

  private:
    struct Job {
        Cards cards;
        BattleState state;
        bool handShown = true;
        NoLookLimits limits;
        /// What the battle has shown so far, which the odds without looking read.
        Record record;
    };
    Result work(const Job& job, std::uint64_t number, const std::atomic<bool>& stop);

    Done done_;
    MakeSearch makeSearch_;
    std::unique_ptr<Search> search_; // the worker thread's alone
    int searchRatings_[2] = {-1, -1};
    std::unique_ptr<NoLookSearch> noLook_; // the worker thread's alone
    int noLookRatings_[2] = {-1, -1};
    NoLookLimits limits_;

    std::mutex limitsMutex_;
    /// Last: its thread starts once everything the work uses is there, and it is stopped and
    /// joined before any of that goes.
    JobThread<Job> thread_;
};

} // namespace odds
