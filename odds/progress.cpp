/*
 * Draws a bar over itself on one line by starting each write with a carriage return, and blanks
 * that line on destruction.
 */
#include "progress.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace odds {

ProgressBar::ProgressBar(std::ostream& err, bool terminal,
                         std::chrono::steady_clock::duration delay)
    : err_(err), terminal_(terminal), showFrom_(std::chrono::steady_clock::now() + delay) {}

ProgressBar::~ProgressBar() {
    // Zero means nothing was drawn, so there is nothing to wipe.
    if (widest_ > 0)
        err_ << '\r' << std::string(widest_, ' ') << '\r' << std::flush;
}

void ProgressBar::operator()(double done) {
    if (!terminal_ || std::chrono::steady_clock::now() < showFrom_)
        return;
    done = std::clamp(done, 0.0, 1.0);
    const int percent = static_cast<int>(done * 100);
    // Frequent calls redraw only when the whole percent changes.
    if (percent == percent_)
        return;
    percent_ = percent;
    constexpr int width = 40;
    // Half done gives 20 of the 40 marks; the clamp above keeps width - filled from going
    // negative.
    const auto filled = static_cast<std::size_t>(done * width);
    std::string line = "tarvello-odds: [" + std::string(filled, '#') +
                       std::string(width - filled, '.') + "] " + std::to_string(percent) + " %";
    // A shorter line than before covers what is left of the longer one.
    line.resize(std::max(widest_, line.size()), ' ');
    widest_ = line.size();
    err_ << '\r' << line << std::flush;
}

} // namespace odds
