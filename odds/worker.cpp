#include "worker.h"

#include "advice.h"

#include <exception>
#include <stdexcept>

namespace odds {

Worker::Worker(Done done, MakeSearch makeSearch)
    : done_(std::move(done)), makeSearch_(std::move(makeSearch)) {
    if (!makeSearch_)
        makeSearch_ = [](int attacker, int defender) {
            return std::make_unique<Search>(attacker, defender);
        };
    thread_ = std::thread([this] { run(); });
}

Worker::~Worker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_.reset();
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t Worker::start(const Battle& battle) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        number = ++lastJob_;
        waiting_ = Job{number,  battle.cards, battle, battle.lblDefenderHand.visible,
                       limits_, battle.record};
        if (!waiting_->handShown) {
            // What the window does not show stays out of the odds' reach.
            waiting_->cards.defenderHand = Hand{};
            waiting_->record = publicRecord(battle.record);
        }
        stop_ = true;
    }
    wake_.notify_one();
    return number;
}

void Worker::useLimits(const NoLookLimits& limits) {
    const std::lock_guard lock(mutex_);
    limits_ = limits;
}

void Worker::stop() {
    {
        const std::lock_guard lock(mutex_);
        waiting_.reset();
        stop_ = true;
        // The battle the search served has ended, or is no longer shown: its tables go.
        drop_ = true;
    }
    wake_.notify_one();
}

void Worker::run() {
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
                waiting_.reset();
                // Taken under the lock: a position asked for from now on stops this one.
                stop_ = false;
                busy_ = true;
            }
        }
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

Worker::Result Worker::work(const Job& job) {
    Result result;
    result.job = job.number;
    try {
        // A position set up from the battle's state, never drawn: the search plays its picks.
        standin::Unwatched<> at;
        Battle& battle = at.battle;
        at.cards = job.cards;
        static_cast<BattleState&>(battle) = job.state;
        battle.record = job.record;
        const int ratings[2] = {battle.attackerTactical, battle.defenderTactical};
        if (!job.handShown) {
            if (!noLook_ || ratings[0] != noLookRatings_[0] || ratings[1] != noLookRatings_[1]) {
                noLook_ = std::make_unique<NoLookSearch>(ratings[0], ratings[1]);
                noLookRatings_[0] = ratings[0];
                noLookRatings_[1] = ratings[1];
            }
            const NoLookAdvice a = adviseWithout(historyOf(battle), *noLook_, job.limits, &stop_);
            result.handSeen = false;
            result.exact = a.exact;
            result.choices = a.choices;
            result.best = a.best;
            return result;
        }
        if (!search_ || ratings[0] != searchRatings_[0] || ratings[1] != searchRatings_[1]) {
            search_.reset();
            search_ = makeSearch_(ratings[0], ratings[1]);
            searchRatings_[0] = ratings[0];
            searchRatings_[1] = ratings[1];
        }
        search_->setStop(&stop_);
        result.choices = search_->advise(battle);
        result.best = bestOf(result.choices);
    } catch (const Stopped&) {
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

} // namespace odds
