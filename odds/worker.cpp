#include "worker.h"

#include "advice.h"

#include <exception>
#include <stdexcept>

namespace odds {

Worker::Worker(Done done, MakeSearch makeSearch)
    : done_(std::move(done)),
      makeSearch_(makeSearch
                      ? std::move(makeSearch)
                      : [](int attacker,
                           int defender) { return std::make_unique<Search>(attacker, defender); }),
      thread_(
          [this](const Job& job, std::uint64_t number, const std::atomic<bool>& stop) {
              const Result result = work(job, number, stop);
              try {
                  done_(result);
              } catch (...) {
                  // The window's side of a result cannot fail the thread.
              }
          },
          // The battle the search served has ended, or is no longer shown: its tables go.
          [this] {
              search_.reset();
              noLook_.reset();
          }) {}

std::uint64_t Worker::start(const Battle& battle) {
    Job job{battle.cards, battle, battle.lblDefenderHand.visible, {}, battle.record};
    {
        const std::lock_guard lock(limitsMutex_);
        job.limits = limits_;
    }
    if (!job.handShown) {
        // What the window does not show stays out of the odds' reach.
        job.cards.defenderHand = Hand{};
        job.record = publicRecord(battle.record);
    }
    return thread_.start(std::move(job));
}

void Worker::useLimits(const NoLookLimits& limits) {
    const std::lock_guard lock(limitsMutex_);
    limits_ = limits;
}

void Worker::stop() {
    thread_.stop(true);
}

Worker::Result Worker::work(const Job& job, std::uint64_t number, const std::atomic<bool>& stop) {
    Result result;
    result.job = number;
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
            const NoLookAdvice a = adviseWithout(historyOf(battle), *noLook_, job.limits, &stop);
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
        search_->setStop(&stop);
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
