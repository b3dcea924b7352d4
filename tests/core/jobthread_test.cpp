// The thread that works on the latest job asked for: the odds panel's and the log's review.
// Each test waits for the states it needs, with a generous deadline, never a fixed time.
#include "battle/jobthread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// What the jobs did, as the thread reports it; a job may hold until it is stopped.
struct Journal {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> started, stopped, finished;
    int letGo = 0;
    // A holding job goes on holding, stopped or not, until this is set.
    std::atomic<bool> released{true};

    void note(std::vector<int>& list, int job) {
        {
            const std::lock_guard lock(mutex);
            list.push_back(job);
        }
        changed.notify_all();
    }
    template <typename Done> bool waitFor(Done done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), done);
    }
};

// A job that holds until it is stopped, or that finishes at once.
struct Job {
    int id;
    bool holds;
};

JobThread<Job>::Work work(Journal& j) {
    return [&j](const Job& job, std::uint64_t, const std::atomic<bool>& stop) {
        j.note(j.started, job.id);
        if (job.holds) {
            // Polled as the searches poll their stop flag.
            while (!stop || !j.released)
                std::this_thread::yield();
            j.note(j.stopped, job.id);
            return;
        }
        j.note(j.finished, job.id);
    };
}

TEST(JobThread, AJobAskedForStopsTheOneUnderWayAndReplacesOneWaiting) {
    Journal j;
    j.released = false;
    JobThread<Job> thread(work(j));
    EXPECT_EQ(thread.start({1, true}), 1U);
    ASSERT_TRUE(j.waitFor([&] { return j.started.size() == 1; }));
    EXPECT_TRUE(thread.busy());
    // Asked for one after the other while the first holds: the second never starts.
    thread.start({2, false});
    EXPECT_EQ(thread.start({3, false}), 3U);
    j.released = true;
    ASSERT_TRUE(j.waitFor([&] { return j.finished.size() == 1; }));
    EXPECT_EQ(j.started, (std::vector<int>{1, 3}));
    EXPECT_EQ(j.stopped, std::vector<int>{1});
    EXPECT_EQ(j.finished, std::vector<int>{3});
}

TEST(JobThread, AStopGivesUpTheJobAndLetsGoBeforeTheNext) {
    Journal j;
    JobThread<Job> thread(work(j), [&j] {
        {
            const std::lock_guard lock(j.mutex);
            ++j.letGo;
        }
        j.changed.notify_all();
    });
    thread.start({1, true});
    ASSERT_TRUE(j.waitFor([&] { return j.started.size() == 1; }));
    thread.stop(true);
    ASSERT_TRUE(j.waitFor([&] { return j.stopped.size() == 1 && j.letGo == 1; }));
    // A stop without letting go gives up nothing more.
    thread.stop();
    thread.start({2, false});
    ASSERT_TRUE(j.waitFor([&] { return j.finished.size() == 1; }));
    EXPECT_EQ(j.letGo, 1);
    EXPECT_EQ(j.finished, std::vector<int>{2});
}

TEST(JobThread, GoingStopsTheJobUnderWay) {
    Journal j;
    {
        JobThread<Job> thread(work(j));
        thread.start({1, true});
        ASSERT_TRUE(j.waitFor([&] { return j.started.size() == 1; }));
    }
    EXPECT_EQ(j.stopped, std::vector<int>{1});
}

} // namespace
