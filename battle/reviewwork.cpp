#include "reviewwork.h"

#include "battle/telling.h"
#include "odds/drive.h"

#include <exception>
#include <stdexcept>

namespace {
// The copy of the battle only hands its record and hands to the review: it is never played.
class NoDice final : public RandomSource {
  public:
    double next() override { throw std::logic_error("the review's battle rolled its own dice"); }
    void reseedFromClock() override {}
};
} // namespace

ReviewWorker::ReviewWorker(Done done, odds::ReviewLimits limits)
    : done_(std::move(done)), limits_(limits),
      thread_([this](const Job& job, std::uint64_t number, const std::atomic<bool>& stop) {
          const Result result = work(job, number, stop);
          try {
              done_(result);
          } catch (...) {
              // The window's side of a result cannot fail the thread.
          }
      }) {}

std::uint64_t ReviewWorker::start(const Battle& battle) {
    return thread_.start(Job{battle.cards, battle});
}

ReviewWorker::Result ReviewWorker::work(const Job& job, std::uint64_t number,
                                        const std::atomic<bool>& stop) const {
    Result result;
    result.job = number;
    try {
        Cards cards = job.cards;
        NoDice dice;
        odds::NoQuestions questions;
        odds::NoPursuit pursuit;
        Battle battle(cards, dice, questions, pursuit);
        static_cast<BattleState&>(battle) = job.state;
        result.lines = odds::reviewLines(odds::reviewOf(battle, limits_, &stop));
    } catch (const odds::Stopped&) {
        result.stopped = true;
        result.lines.clear();
    } catch (const std::exception& e) {
        result.lines = {std::string("No review of the picks: ") + e.what() + "."};
    } catch (...) {
        result.lines = {"No review of the picks: an unknown failure."};
    }
    return result;
}

std::vector<std::string> tellWithReview(const Record& record, std::size_t at,
                                        const std::vector<std::string>& review) {
    Teller teller;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i <= record.size(); ++i) {
        if (i == at)
            lines.insert(lines.end(), review.begin(), review.end());
        if (i < record.size())
            for (std::string& line : teller.tell(record[i]))
                lines.push_back(std::move(line));
    }
    return lines;
}
