/*
 * Reviews the picks of a decided battle on a worker thread and weaves the lines into the battle
 * log's telling. LogReview::follow() asks for one review per battle and remembers the record it
 * was asked for; the worker hands its result to the callback on its own thread; arrived() keeps it
 * if its job number is still current, and telling() then puts it among the steps.
 */
#include "reviewwork.h"

#include "battle/standins.h"
#include "battle/telling.h"

#include <algorithm>
#include <exception>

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
    return thread_.start(Job{battle.cards, battle, battle});
}

ReviewWorker::Result ReviewWorker::work(const Job& job, std::uint64_t number,
                                        const std::atomic<bool>& stop) const {
    Result result;
    result.job = number;
    try {
        // The copy only hands its record and hands to the review: it is never played.
        standin::Unwatched<> copy;
        copy.cards = job.cards;
        static_cast<BattleState&>(copy.battle) = job.state;
        static_cast<BattleText&>(copy.battle) = job.text;
        result.lines = odds::reviewLines(odds::reviewOf(copy.battle, limits_, &stop));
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

void LogReview::follow(const Battle& battle, bool wanted) {
    const Record& record = battle.record;
    // The same battle may only grow its record: 10 steps asked for and 12 now still match, while a
    // shorter record or a changed step means another battle. The size test comes first, since
    // std::equal reads as many steps as asked_ holds.
    if (record.size() < asked_.size() ||
        !std::equal(asked_.begin(), asked_.end(), record.begin())) {
        if (worker_)
            worker_->stop();
        asked_.clear();
        job_ = 0;
        lines_.clear();
    }
    // An unwanted review leaves asked_ empty, so a later call can still ask.
    if (!asked_.empty() || !battle.decided || !wanted)
        return;
    if (!worker_)
        worker_ = std::make_unique<ReviewWorker>([this](const ReviewWorker::Result& result) {
            if (!result.stopped)
                done_(result);
        });
    asked_ = record;
    job_ = worker_->start(battle);
}

bool LogReview::arrived(const ReviewWorker::Result& result, std::size_t told) {
    if (result.job != job_ || asked_.empty())
        return false;
    lines_ = result.lines;
    at_ = told;
    return true;
}

std::vector<std::string> LogReview::telling(const Record& record, bool defenderShown) const {
    if (lines_.empty())
        return tellRecord(record, defenderShown);
    Teller teller(defenderShown);
    std::vector<std::string> lines;
    // Runs one past the last step, so a review that came after all 10 of 10 steps is still told,
    // at i = 10.
    for (std::size_t i = 0; i <= record.size(); ++i) {
        if (i == at_)
            lines.insert(lines.end(), lines_.begin(), lines_.end());
        if (i < record.size())
            for (std::string& line : teller.tell(record[i]))
                lines.push_back(std::move(line));
    }
    return lines;
}
