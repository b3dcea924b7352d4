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
    : done_(std::move(done)), limits_(limits) {
    thread_ = std::thread([this] { run(); });
}

ReviewWorker::~ReviewWorker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_.reset();
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t ReviewWorker::start(const Battle& battle) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        number = ++lastJob_;
        waiting_ = Job{number, battle.cards, battle};
        stop_ = true;
    }
    wake_.notify_one();
    return number;
}

void ReviewWorker::stop() {
    {
        const std::lock_guard lock(mutex_);
        waiting_.reset();
        stop_ = true;
    }
    wake_.notify_one();
}

void ReviewWorker::run() {
    for (;;) {
        std::optional<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || waiting_; });
            if (quit_)
                return;
            job = std::move(waiting_);
            waiting_.reset();
            // Taken under the lock: a battle asked for from now on stops this one.
            stop_ = false;
        }
        const Result result = work(*job);
        try {
            done_(result);
        } catch (...) {
            // The window's side of a result cannot fail the thread.
        }
    }
}

ReviewWorker::Result ReviewWorker::work(const Job& job) {
    Result result;
    result.job = job.number;
    try {
        Cards cards = job.cards;
        NoDice dice;
        odds::NoQuestions questions;
        odds::NoPursuit pursuit;
        Battle battle(cards, dice, questions, pursuit);
        static_cast<BattleState&>(battle) = job.state;
        result.lines = odds::reviewLines(odds::reviewOf(battle, limits_, &stop_));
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
