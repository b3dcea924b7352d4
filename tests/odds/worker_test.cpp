// The odds' worker: a position's chances worked out on a thread of its own, a later position
// giving up an earlier one.
#include "odds/worker.h"
#include "position.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace card;
using oddstest::Position;

namespace {
// The results as the worker reports them, from its thread.
struct Reports {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<odds::Worker::Result> results;

    odds::Worker::Done done() {
        return [this](const odds::Worker::Result& r) {
            const std::lock_guard lock(mutex);
            results.push_back(r);
            arrived.notify_all();
        };
    }
    /// Waits, generously, for the result of a job.
    odds::Worker::Result waitFor(std::uint64_t job) {
        std::unique_lock lock(mutex);
        const auto has = [&] {
            for (const auto& r : results)
                if (r.job == job)
                    return true;
            return false;
        };
        EXPECT_TRUE(arrived.wait_for(lock, std::chrono::minutes(5), has)) << "job " << job;
        for (const auto& r : results)
            if (r.job == job)
                return r;
        return {};
    }
};

void expectSameChoices(const std::vector<odds::Choice>& got,
                       const std::vector<odds::Choice>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].chance, want[i].chance) << got[i].name;
    }
}
} // namespace

TEST(Worker, WorksOutThePositionAsTheSearchDoes) {
    Position p({FlankLeft, Probe, Reserve}, {Envelopment, FlankLeft, Probe}, 2, 4,
               odds::General::attacker);
    p.battle.menDef_Click();
    Reports reports;
    odds::Worker worker(reports.done());
    const odds::Worker::Result r = reports.waitFor(worker.start(p.battle));
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.failure, "");
    EXPECT_TRUE(r.handSeen);
    odds::Search search(2, 4);
    expectSameChoices(r.choices, search.advise(p.battle));
}

// With the defender's hand hidden: the chances without looking, the same whatever he holds.
TEST(Worker, WithTheHandHiddenWorksOutTheChancesWithoutLooking) {
    Position p({FlankLeft, Probe, Reserve}, {Envelopment, FlankLeft, Probe}, 2, 4,
               odds::General::attacker);
    Position other({FlankLeft, Probe, Reserve}, {Reserve, Reserve, FrontalAssault}, 2, 4,
                   odds::General::attacker);
    Reports reports;
    odds::Worker worker(reports.done());
    const odds::Worker::Result r = reports.waitFor(worker.start(p.battle));
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.failure, "");
    EXPECT_FALSE(r.handSeen);
    EXPECT_TRUE(r.exact);
    odds::NoLookSearch search(2, 4);
    expectSameChoices(r.choices,
                      search.advise(odds::beliefOf(odds::historyOf(p.battle), search.player())));
    expectSameChoices(reports.waitFor(worker.start(other.battle)).choices, r.choices);
}

TEST(Worker, ALaterPositionGivesUpTheOneUnderWay) {
    // Twenty cards a side first, which takes a while; then a small one at once.
    std::vector<Card> big, bigDefender;
    for (int i = 0; i < 20; ++i) {
        big.push_back(cardKinds[static_cast<std::size_t>(i % 6)]);
        bigDefender.push_back(cardKinds[static_cast<std::size_t>((i + 3) % 6)]);
    }
    Position hard(big, bigDefender, 1, 5, odds::General::attacker);
    Position easy({FrontalAssault, FlankLeft}, {FlankLeft}, 1, 5);
    hard.battle.menDef_Click();
    easy.battle.menDef_Click();
    Reports reports;
    odds::Worker worker(reports.done());
    const std::uint64_t first = worker.start(hard.battle);
    const std::uint64_t second = worker.start(easy.battle);
    const odds::Worker::Result r = reports.waitFor(second);
    EXPECT_FALSE(r.stopped);
    odds::Search search(1, 5);
    expectSameChoices(r.choices, search.advise(easy.battle));
    // The first was dropped while waiting, or stopped under way: never reported as worked out.
    const std::lock_guard lock(reports.mutex);
    for (const auto& report : reports.results) {
        if (report.job == first) {
            EXPECT_TRUE(report.stopped);
        }
    }
}

TEST(Worker, ASearchThatFailsIsReported) {
    Position p({FlankLeft}, {FlankLeft}, 2, 4);
    p.battle.menDef_Click();
    Reports reports;
    // A search of other ratings than the position's refuses it.
    odds::Worker worker(reports.done(),
                        [](int, int) { return std::make_unique<odds::Search>(3, 3); });
    const odds::Worker::Result r = reports.waitFor(worker.start(p.battle));
    EXPECT_FALSE(r.stopped);
    EXPECT_NE(r.failure, "");
    EXPECT_TRUE(r.choices.empty());
}
