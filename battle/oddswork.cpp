#include "oddswork.h"

#include "odds/advice.h"

#include <exception>
#include <stdexcept>

namespace {
// The worker's battle is set up as a position, never drawn, and its picks are the search's.
class NoDice final : public RandomSource {
  public:
    double next() override { throw std::logic_error("the odds' battle rolled its own dice"); }
    void reseedFromClock() override {}
};
} // namespace

using odds::NoPursuit;
using odds::NoQuestions;

namespace {
OddsWorker::MakeSearch orExact(OddsWorker::MakeSearch makeSearch) {
    if (makeSearch)
        return makeSearch;
    return [](int attacker, int defender) {
        return std::make_unique<odds::Search>(attacker, defender);
    };
}
} // namespace

OddsWorker::OddsWorker(Done done, MakeSearch makeSearch)
    : done_(std::move(done)), makeSearch_(orExact(std::move(makeSearch))),
      thread_(
          [this](const Job& job, std::uint64_t number, const std::atomic<bool>& stop) {
              const Result result = work(job, number, stop);
              try {
                  done_(result);
              } catch (...) {
                  // The window's side of a result cannot fail the thread.
              }
          },
          // The battle the searches served has ended, or is no longer shown: their tables go.
          [this] {
              search_.reset();
              noLook_.reset();
          }) {}

std::uint64_t OddsWorker::start(const Battle& battle) {
    Job job{battle.cards, battle, battle.lblDefenderHand.visible, {}, battle.record};
    {
        const std::lock_guard lock(limitsMutex_);
        job.limits = limits_;
    }
    if (!job.handShown) {
        // What the window does not show stays out of the odds' reach.
        job.cards.defenderHand = Hand{};
        job.state.lblDefenderHand.caption.clear();
        job.state.record.clear();
        job.record = odds::publicRecord(battle.record);
    }
    return thread_.start(std::move(job));
}

void OddsWorker::useLimits(const odds::NoLookLimits& limits) {
    const std::lock_guard lock(limitsMutex_);
    limits_ = limits;
}

void OddsWorker::stop() {
    thread_.stop(true);
}

OddsWorker::Result OddsWorker::work(const Job& job, std::uint64_t number,
                                    const std::atomic<bool>& stop) {
    Result result;
    result.job = number;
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
                odds::adviseWithout(odds::historyOf(battle), *noLook_, job.limits, &stop);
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
        result.best = odds::bestOf(result.choices);
    } catch (const odds::Stopped&) {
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
