#pragma once
// A thread of its own that works on the latest job asked for, away from the window: a job
// asked for replaces one still waiting and stops the one under way. Plain C++.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

template <typename Job> class JobThread {
  public:
    /// Works on one job, on the thread; it should give up soon once `stop` is set, and must
    /// not throw.
    using Work =
        std::function<void(const Job& job, std::uint64_t number, const std::atomic<bool>& stop)>;
    /// Runs on the thread between jobs, once a stop asked for it.
    using LetGo = std::function<void()>;

    explicit JobThread(Work work, LetGo letGo = {})
        : work_(std::move(work)), letGo_(std::move(letGo)), thread_([this] { run(); }) {}
    /// Stops the job under way and waits for the thread.
    ~JobThread() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
            waiting_.reset();
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    /// Asks for a job; gives its number, which the work is handed.
    std::uint64_t start(Job job) {
        std::uint64_t number = 0;
        {
            const std::lock_guard lock(mutex_);
            number = ++lastJob_;
            waiting_.emplace(number, std::move(job));
            stop_ = true;
        }
        wake_.notify_one();
        return number;
    }
    /// Gives up the job under way and any waiting; with `letGo`, LetGo runs next.
    void stop(bool letGo = false) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.reset();
            stop_ = true;
            letGoAsked_ = letGoAsked_ || letGo;
        }
        wake_.notify_one();
    }
    /// True while the thread works on a job, a given-up one too until it has stopped.
    bool busy() const { return busy_; }

  private:
    void run() {
        for (;;) {
            std::optional<std::pair<std::uint64_t, Job>> job;
            bool letGo = false;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || waiting_ || letGoAsked_; });
                if (quit_)
                    return;
                letGo = letGoAsked_;
                letGoAsked_ = false;
                if (waiting_) {
                    job = std::move(waiting_);
                    waiting_.reset();
                    // Taken under the lock: a job asked for from now on stops this one.
                    stop_ = false;
                    busy_ = true;
                }
            }
            if (letGo && letGo_)
                letGo_();
            if (!job)
                continue;
            work_(job->second, job->first, stop_);
            busy_ = false;
        }
    }

    Work work_;
    LetGo letGo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::pair<std::uint64_t, Job>> waiting_;
    std::uint64_t lastJob_ = 0;
    bool quit_ = false;
    bool letGoAsked_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> busy_{false};
    std::thread thread_; // last: started once everything it uses is there
};
