// Starts programs over and over and measures each run: the time from launch until the program
// writes "painted" (its main window has been drawn for the first time; see app/firstpaint.h),
// the time until it has ended, the CPU time it used (user and system; steadier than the clock
// on a busy machine) and its peak resident memory. The programs run in turns, so
// that a slow spell of the machine falls on both alike.
//   startup_launcher RUNS PROGRAM...      (prints one line of medians per program)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
struct Run {
    double paintMs = 0, exitMs = 0, cpuMs = 0, maxRssMiB = 0;
};

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool runOnce(const char* program, Run& run) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string seen;
    char buffer[256];
    bool painted = false;
    for (ssize_t n; !painted && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, std::size_t(n));
        if (seen.find("painted\n") != std::string::npos) {
            run.paintMs = msSince(t0);
            painted = true;
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exitMs = msSince(t0);
    run.maxRssMiB = double(usage.ru_maxrss) / 1024.0;
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return painted && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: startup_launcher RUNS PROGRAM...\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<Run>> results(static_cast<std::size_t>(programs));
    for (int r = 0; r < runs + 1; ++r) {
        for (int p = 0; p < programs; ++p) {
            Run run;
            if (!runOnce(argv[2 + p], run)) {
                std::fprintf(stderr, "startup_launcher: %s did not report its first paint\n",
                             argv[2 + p]);
                return 1;
            }
            if (r > 0) // the first turn only warms the caches
                results[std::size_t(p)].push_back(run);
        }
    }
    for (int p = 0; p < programs; ++p) {
        std::vector<double> paint, exit, cpu, rss;
        for (const Run& run : results[std::size_t(p)]) {
            paint.push_back(run.paintMs);
            exit.push_back(run.exitMs);
            cpu.push_back(run.cpuMs);
            rss.push_back(run.maxRssMiB);
        }
        std::printf("%s first-paint-ms %.1f exit-ms %.1f max-rss-mib %.1f cpu-ms %.1f runs %d\n",
                    argv[2 + p], median(paint), median(exit), median(rss), median(cpu), runs);
    }
    return 0;
}
