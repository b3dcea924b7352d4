#pragma once
// The record of a battle: every step of the draw and of each pick, as plain values, in the
// order the rules took them. The captions show only the last message of a pick; the record
// keeps what happened inside it, for the battle log, the odds and the tests.
#include "controls.h"
#include "pursuit/pursuit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// How a battle ended, as the window shows it when a pick's handler returns.
enum class Ending : std::uint8_t {
    defenderCannotMatch, ///< "Round n Cannot match A, Attacker wins"
    attackerCannotMatch, ///< "Round  n  Unable to match D Attacker loses"
    noMoreCards,         ///< "No more cards to play, Attacker loses"
};

/// Where the general stands at the draw.
enum class GeneralSide : std::uint8_t { none, attacker, defender };

namespace step {

/// A completed draw.
struct Drawn {
    int attackerCards = 0, attackerRating = 0, defenderCards = 0, defenderRating = 0;
    GeneralSide general = GeneralSide::none;
    /// The hands as dealt, in slot order (sorted as the draw sorts them).
    std::vector<Card> attackerHand, defenderHand;
    bool operator==(const Drawn&) const = default;
};

/// The draw just completed dealt the hands of the battle before again, with no prompt.
struct DrawnAgain {
    bool operator==(const DrawnAgain&) const = default;
};

/// The attacker plays the card picked: as listed, and what it counts as after a Reserve's or
/// the general's conversion.
struct AttackerPlayed {
    int round = 0;
    Card card = Card::none;
    Card countsAs = Card::none;
    /// Set when a Reserve was played: the option of "Play Attacker Reserve cards as ..."
    /// (none: no option chosen, it stays a Reserve).
    std::optional<ReserveOption> reserveAs;
    /// Set when the card used the attacking general's Probe: the option of his frame.
    std::optional<ProbeOption> generalAs;
    /// The defender's hand was in view at this pick, or had been since the draw: the attacker
    /// could know it.
    bool defenderSeen = false;
    bool operator==(const AttackerPlayed&) const = default;
};

/// How one slot of the defender's hand met the attacker's card.
enum class SlotTest {
    matched,       ///< the same card, or a Reserve
    generalsProbe, ///< the defending general's Probe
    differs,       ///< a card that does not answer
    empty,         ///< a slot already played
    lastCard,      ///< it would answer, but the attacker's last card cannot be matched
};

/// The defender tests one slot against the attacker's card.
struct SlotTested {
    int slot = 0;
    Card card = Card::none;
    Card against = Card::none;
    SlotTest result = SlotTest::differs;
    bool operator==(const SlotTested&) const = default;
};

/// What the defender's roll decided.
enum class Seize {
    seizes,      ///< at most his rating: he counter-plays
    envelopment, ///< he keeps the initiative by his Envelopment, whatever the roll
    fails,       ///< above his rating: no counter-play
    over,        ///< nothing to seize: the last card was not matched or answered, or an
                 ///< Envelopment was answered by an Envelopment or a Reserve
    noCards,     ///< he would counter-play, but holds no card
};

/// The defender's die, drawn at every test of his initiative.
struct DefenderRoll {
    int face = 0;
    int rating = 0;
    Card defenderCard = Card::none;
    Seize outcome = Seize::fails;
    bool operator==(const DefenderRoll&) const = default;
};

/// The defender's counter-play: the card as played (a Reserve stays "Reserve") and what the
/// attacker must answer ("Envelopment" for a Reserve).
struct DefenderPlayed {
    int round = 0;
    Card card = Card::none;
    Card countsAs = Card::none;
    bool operator==(const DefenderPlayed&) const = default;
};

/// The attacker's automatic answer from his slot.
struct AttackerAnswered {
    int slot = 0;
    Card card = Card::none;
    Card against = Card::none;
    bool generalsProbe = false;
    bool operator==(const AttackerAnswered&) const = default;
};

/// Nothing in the attacker's hand answers the counter-play.
struct AttackerFailed {
    Card against = Card::none;
    bool operator==(const AttackerFailed&) const = default;
};

/// An Envelopment of the defender answered by an Envelopment or a Reserve: his initiative ends.
struct InitiativeEnds {
    Card defenderCard = Card::none;
    Card attackerCard = Card::none;
    bool operator==(const InitiativeEnds&) const = default;
};

/// What the attacker's roll decided.
enum class Keep {
    keeps,       ///< at most his rating: he plays again at once
    envelopment, ///< he keeps it by his Envelopment, whatever the roll
    fails,       ///< above his rating
    over,        ///< nothing to keep: no match, no card left, or the last two cards were alike
};

/// The attacker's roll, drawn at the end of every pass; not rounded down.
struct AttackerRoll {
    double roll = 0;
    int rating = 0;
    Card attackerCard = Card::none;
    Keep outcome = Keep::fails;
    bool operator==(const AttackerRoll&) const = default;
};

/// The end of a pick, as the window shows it when the handler returns.
struct PickEnded {
    std::optional<Ending> ending;
    bool pursuitShown = false;
    bool listEnabled = true;
    bool operator==(const PickEnded&) const = default;
};

/// One press of "Pursue": the loser's force size and the two result lines.
struct Pursued {
    ForceSize size = ForceSize::oneToFour;
    std::string winner;
    std::string loser;
    bool operator==(const Pursued&) const = default;
};

} // namespace step

using Step = std::variant<step::Drawn, step::DrawnAgain, step::AttackerPlayed, step::SlotTested,
                          step::DefenderRoll, step::DefenderPlayed, step::AttackerAnswered,
                          step::AttackerFailed, step::InitiativeEnds, step::AttackerRoll,
                          step::PickEnded, step::Pursued>;

/// The steps of the battle since the last reset.
using Record = std::vector<Step>;
