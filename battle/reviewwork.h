#pragma once
// The review of a decided battle worked out away from the window: a thread of its own, one
// battle at a time, the latest asked for. Plain C++ on the core and the odds.
#include "battle/battle.h"
#include "battle/jobthread.h"
#include "odds/review.h"

#include <cstdint>
#include <functional>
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
    };
    Result work(const Job& job, std::uint64_t number, const std::atomic<bool>& stop) const;

    Done done_;
    odds::ReviewLimits limits_;
    // Last: its thread stops and goes before what it uses.
    JobThread<Job> thread_;
};

/// The battle's telling with the review's lines after the first `at` steps of its record: where
/// the log stood when the review came, so that what it showed stays as it was.
std::vector<std::string> tellWithReview(const Record& record, std::size_t at,
                                        const std::vector<std::string>& review);
