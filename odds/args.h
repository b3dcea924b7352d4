#pragma once
// Reading the command line: the options as given, each value checked and turned into what a
// command works with. A bad argument throws BadArgument, whose message is the one line the
// user sees.
#include "drive.h"
#include "nolook.h"
#include "setup.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace odds {

struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A text as a message shows it: in double quotes, with quotes, backslashes and control
/// characters escaped (\n, \t, \x0b, ...), so that a message stays on one line; of a text
/// longer than `most` characters only its start, followed by how long it is.
inline constexpr std::size_t mostQuoted = 40;
std::string quoted(std::string_view text, std::size_t most = mostQuoted);

/// The index in cardKinds of a card's exact name in any letter case, or -1.
int cardNamed(std::string_view text);

/// The six cards' names, in list order, separated by commas.
std::string cardList();

/// The names of the cards counted, in list order, each as often as counted.
std::vector<std::string> cardNames(const Counts& counts);

struct HelpRequest {};
struct VersionRequest {
    bool json = false;
};

struct SetupRequest {
    Setup setup;
    bool json = false;
};

/// A position during a battle: the hands as held, the cards the defender has played.
struct AdviseRequest {
    Counts attacker{}, defender{}, defenderPlayed{};
    int attackerRating = 0, defenderRating = 0;
    General general = General::none;
    /// With a limit, an unfinished search gives way to a sampled estimate.
    std::optional<double> seconds;
    bool json = false;
    /// Set when the defender's hand is not given (`--defender-cards`): the cards he was dealt.
    /// The chances are then those of a player who does not look, from what he has seen:
    /// each pick's way and what it showed (`--seen`), `general` standing where it stood at the
    /// draw.
    std::optional<int> defenderCards;
    std::vector<History::Pick> seen;
    /// Without the defender's hand: the attacker's hand as dealt (his hand now, and the cards
    /// he played and answered with).
    Counts attackerDealt{};
};

/// What `--seen` says: picks separated by semicolons, each its way and what it showed.
std::vector<History::Pick> seenArg(const std::string& text);

using Request = std::variant<HelpRequest, VersionRequest, SetupRequest, AdviseRequest>;

/// Reads the arguments (without the program's name); throws BadArgument.
Request readRequest(const std::vector<std::string>& args);

} // namespace odds
