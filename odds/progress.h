#pragma once
// A progress bar on standard error for a run that takes longer than a second, on a terminal
// only; it is wiped when the run ends, leaving the terminal's line as it found it.
#include <chrono>
#include <cstddef>
#include <iosfwd>

namespace odds {

class ProgressBar {
  public:
    /// Shows nothing unless `terminal`, and nothing before `delay` has passed.
    ProgressBar(std::ostream& err, bool terminal,
                std::chrono::steady_clock::duration delay = std::chrono::seconds(1));
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    /// Shows the share done, 0 to 1.
    void operator()(double done);

  private:
    std::ostream& err_;
    bool terminal_;
    std::chrono::steady_clock::time_point showFrom_;
    int percent_ = -1;
    std::size_t widest_ = 0; // the longest line written, to wipe it all
};

} // namespace odds
