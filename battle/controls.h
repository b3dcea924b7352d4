#pragma once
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

/// The line break of a caption: a single carriage return.
inline constexpr char CR = '\r';
