/*
 * Works out the odds of a battle position on one thread that lives as long as the worker. start()
 * copies the battle into the single waiting job and raises stop_; run() takes the job up, lowers
 * stop_, lets work() search a battle rebuilt from the copy, and hands the outcome to done_ on that
 * same thread. mutex_ guards the waiting job, the limits and the quit and drop flags, while the
 * searches belong to the thread alone and are kept from job to job.
 */
#include "oddswork.h"

#include "odds/advice.h"

#include <exception>
#include <stdexcept>

namespace {
// The worker's battle is set up as a position, never drawn, and its picks are the search's.
class NoDice final : public RandomSource {
  public:
    // Reaching this throws out of the search into work(), which reports it as the result's
    // failure.
    double next() override { throw std::logic_error("the odds' battle rolled its own dice"); }
    void reseedFromClock() override {}
};
} // namespace

using odds::NoPursuit;
using odds::NoQuestions;

OddsWorker::OddsWorker(Done done, MakeSearch makeSearch)
    : done_(std::move(done)), makeSearch_(std::move(makeSearch)) {
    if (!makeSearch_)
        makeSearch_ = [](int attacker, int defender) {
            return std::make_unique<odds::Search>(attacker, defender);
        };
    // Started once done_ and makeSearch_ are filled in, because the thread reads both without the
    // lock.
    thread_ = std::thread([this] { run(); });
}

OddsWorker::~OddsWorker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_.reset();
        // Ends a search under way early, so that join() need not wait for its full length.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t OddsWorker::start(const Battle& battle) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        number = ++lastJob_;
        // Overwrites a job still waiting, which then never gets a result: with job 1 running,
        // asking for 2 and then 3 yields results for 1 and 3 only.
        waiting_ = Job{number,  battle.cards, battle, battle.lblDefenderHand.visible,
                       limits_, battle.record};
        if (!waiting_->handShown) {
            // What the window does not show stays out of the odds' reach.
            waiting_->cards.defenderHand = Hand{};
            waiting_->state.lblDefenderHand.caption.clear();
            waiting_->state.record.clear();
            waiting_->record = odds::publicRecord(battle.record);
        }
        stop_ = true;
    }
    wake_.notify_one();
    return number;
}

void OddsWorker::useLimits(const odds::NoLookLimits& limits) {
    const std::lock_guard lock(mutex_);
    limits_ = limits;
}

void OddsWorker::stop() {
    {
        const std::lock_guard lock(mutex_);
        waiting_.reset();
        stop_ = true;
        // The battle the search served has ended, or is no longer shown: its tables go.
        drop_ = true;
    }
    wake_.notify_one();
}

void OddsWorker::run() {
    for (;;) {
        std::optional<Job> job;
        bool drop = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || waiting_ || drop_; });
            if (quit_)
                return;
            drop = drop_;
            drop_ = false;
            if (waiting_) {
                job = std::move(waiting_);
                // Moving out of an optional leaves it engaged, so without the reset the next wait
                // would end at once and the emptied job would run again.
                waiting_.reset();
                // Taken under the lock: a position asked for from now on stops this one.
                stop_ = false;
                busy_ = true;
            }
        }
        // Done before the job, so a stop() followed by a start() gets fresh tables, and outside
        // the lock, so freeing them holds up no caller.
        if (drop) {
            search_.reset();
            noLook_.reset();
        }
        if (!job)
            continue;
        const Result result = work(*job);
        try {
            done_(result);
        } catch (...) {
            // The window's side of a result cannot fail the thread.
        }
        busy_ = false;
    }
}

OddsWorker::Result OddsWorker::work(const Job& job) {
    Result result;
    result.job = job.number;
    try {
        Cards cards = job.cards;
        NoDice dice;
        NoQuestions questions;
        NoPursuit pursuit;
        Battle battle(cards, dice, questions, pursuit);
        static_cast<BattleState&>(battle) = job.state;
        battle.record = job.record;
        const int ratings[2] = {battle.attackerTactical, battle.defenderTactical};
        if (!job.handShown) {
            if (!noLook_ || ratings[0] != noLookRatings_[0] || ratings[1] != noLookRatings_[1]) {
                noLook_ = std::make_unique<odds::NoLookSearch>(ratings[0], ratings[1]);
                noLookRatings_[0] = ratings[0];
                noLookRatings_[1] = ratings[1];
            }
            const odds::NoLookAdvice a =
                odds::adviseWithout(odds::historyOf(battle), *noLook_, job.limits, &stop_);
            result.handSeen = false;
            result.exact = a.exact;
            result.choices = a.choices;
            result.best = a.best;
            return result;
        }
        if (!search_ || ratings[0] != searchRatings_[0] || ratings[1] != searchRatings_[1]) {
            // Freed first, so that the old and the new search never exist side by side.
            search_.reset();
            search_ = makeSearch_(ratings[0], ratings[1]);
            searchRatings_[0] = ratings[0];
            searchRatings_[1] = ratings[1];
        }
        search_->setStop(&stop_);
        result.choices = search_->advise(battle);
        result.best = odds::bestOf(result.choices);
    } catch (const odds::Stopped&) {
        // Giving up is no failure: the search stays for the next job.
        result.stopped = true;
        result.choices.clear();
    } catch (const std::exception& e) {
        result.failure = e.what();
        // A search that failed part way is not trusted with the next position.
        search_.reset();
        noLook_.reset();
    } catch (...) {
        result.failure = "an unknown failure";
        search_.reset();
        noLook_.reset();
    }
    return result;
}
