#pragma once
#include "cards.h"

#include <array>
#include <string>
#include <vector>

/// What the rules see of a drop-down list: its items, the picked one and whether it is
/// enabled. A rebuild leaves nothing picked.
struct ComboList {
    std::vector<std::string> items;
    int currentIndex = -1;
    bool enabled = true;

    /// The picked item's text, or the empty text when nothing is picked.
    std::string text() const {
        return currentIndex >= 0 && currentIndex < static_cast<int>(items.size())
                   ? items[static_cast<std::size_t>(currentIndex)]
                   : std::string();
    }
    int count() const { return static_cast<int>(items.size()); }
    void clear() {
        items.clear();
        currentIndex = -1;
    }
    void addItem(const std::string& item) { items.push_back(item); }
};

/// What the rules see of a label. A carriage return in the caption starts a new line.
struct Label {
    std::string caption;
    bool visible = true;
};

/// The options of the frame "Play Attacker Reserve cards as ...".
enum class ReserveOption { none, optEnv, optFL, optFR, optFA, optP };

/// The options of the frame "Tarvello plays probe as...".
enum class ProbeOption { none, optTarvelloProbe, optTarvelloEnv, optTarvelloFL, optTarvelloFR };

/// An option of a frame: the control that shows it and the card it plays a Reserve or the
/// general's Probe as (its caption too).
template <typename Option> struct Way {
    Option option;
    const char* control;
    const std::string* card;
};

/// The Reserve's options, in the order the rules test them.
inline const std::array<Way<ReserveOption>, 5> reserveWays{{
    {ReserveOption::optEnv, "optEnv", &card::Envelopment},
    {ReserveOption::optFA, "optFA", &card::FrontalAssault},
    {ReserveOption::optFL, "optFL", &card::FlankLeft},
    {ReserveOption::optFR, "optFR", &card::FlankRight},
    {ReserveOption::optP, "optP", &card::Probe},
}};

/// The general's options: the three he converts a Probe by, in the order the rules test them,
/// then the one that keeps it a Probe.
inline const std::array<Way<ProbeOption>, 4> probeWays{{
    {ProbeOption::optTarvelloEnv, "optTarvelloEnv", &card::Envelopment},
    {ProbeOption::optTarvelloFR, "optTarvelloFR", &card::FlankRight},
    {ProbeOption::optTarvelloFL, "optTarvelloFL", &card::FlankLeft},
    {ProbeOption::optTarvelloProbe, "optTarvelloProbe", &card::Probe},
}};

/// The card an option plays as; null for none chosen.
template <typename Option, std::size_t N>
const std::string* cardOf(const std::array<Way<Option>, N>& ways, Option option) {
    for (const auto& way : ways)
        if (way.option == option)
            return way.card;
    return nullptr;
}
inline const std::string* cardOf(ReserveOption option) {
    return cardOf(reserveWays, option);
}
inline const std::string* cardOf(ProbeOption option) {
    return cardOf(probeWays, option);
}

/// The line break of a caption: a single carriage return.
inline constexpr char CR = '\r';
