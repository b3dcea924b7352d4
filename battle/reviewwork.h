#pragma once
// The review of a decided battle worked out away from the window: a thread of its own, one
// battle at a time, the latest asked for. Plain C++ on the core and the odds.
#include "battle/battle.h"
#include "battle/jobthread.h"
#include "odds/review.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ReviewWorker {
  public:
    /// What became of one battle asked for.
    struct Result {
        std::uint64_t job = 0;
        /// Given up because another battle was asked for, or the worker is going.
        bool stopped = false;
        /// The review's lines; a failure's line when it failed.
        std::vector<std::string> lines;
    };
    /// Runs on the worker's thread, once for every battle it takes up.
    using Done = std::function<void(const Result&)>;

    explicit ReviewWorker(Done done, odds::ReviewLimits limits = {});

    /// Asks for the review of a decided battle as it stands now, worked out on a copy of it;
    /// one under way or waiting is given up. Gives the job's number, which its Result carries.
    std::uint64_t start(const Battle& battle);
    /// Gives up the review under way and any waiting.
    void stop() { thread_.stop(); }

  private:
    struct Job {
        Cards cards;
        BattleState state;
        BattleText text;
    };
    Result work(const Job& job, std::uint64_t number, const std::atomic<bool>& stop) const;

    Done done_;
    odds::ReviewLimits limits_;
    // Last: its thread stops and goes before what it uses.
    JobThread<Job> thread_;
};

/// The review as the battle log shows it: asked for once the battle is decided, given up when
/// the battle it was asked for is gone (a Clear, a new draw), and told after the steps the log
/// had told when it came, so that what the log showed stays as it was.
class LogReview {
  public:
    /// `done` runs on the worker's thread for each review that was not given up.
    explicit LogReview(ReviewWorker::Done done) : done_(std::move(done)) {}

    /// After every change of the battle: gives up the review of a battle that is gone, and
    /// asks for one once the battle is decided, if `wanted`.
    void follow(const Battle& battle, bool wanted);
    /// A review has come: kept when it is the one asked for last, after the record's first
    /// `told` steps. True when kept.
    bool arrived(const ReviewWorker::Result& result, std::size_t told);
    /// The telling of the record, in the view of the defender's hand given, with the review
    /// where it came.
    std::vector<std::string> telling(const Record& record, bool defenderShown) const;

  private:
    ReviewWorker::Done done_;
    // The record the review was asked for (empty: none asked), its job, and once it has come
    // its lines and the steps told before it.
    Record asked_;
    std::uint64_t job_ = 0;
    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    std::unique_ptr<ReviewWorker> worker_; // last: its thread goes first
};
