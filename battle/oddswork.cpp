#include "oddswork.h"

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
          // The battle the search served has ended, or is no longer shown: its tables go.
          [this] { search_.reset(); }) {}

std::uint64_t OddsWorker::start(const Battle& battle) {
    return thread_.start(Job{battle.cards, battle});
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
        const int ratings[2] = {battle.attackerTactical, battle.defenderTactical};
        if (!search_ || ratings[0] != searchRatings_[0] || ratings[1] != searchRatings_[1]) {
            search_.reset();
            search_ = makeSearch_(ratings[0], ratings[1]);
            searchRatings_[0] = ratings[0];
            searchRatings_[1] = ratings[1];
        }
        search_->setStop(&stop);
        result.choices = search_->advise(battle);
    } catch (const odds::Stopped&) {
        result.stopped = true;
        result.choices.clear();
    } catch (const std::exception& e) {
        result.failure = e.what();
        // A search that failed part way is not trusted with the next position.
        search_.reset();
    } catch (...) {
        result.failure = "an unknown failure";
        search_.reset();
    }
    return result;
}
