#pragma once
// What the attacker sees of a battle and of each pick, and the one place the no-look odds touch
// the core: the battle's record read for what it shows, and the pick played on a position
// rebuilt from what is public and one hand the defender may hold, every way the dice can fall.
#include "dice.h"
#include "drive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace odds {

/// What the attacker sees of one pick after his own card: each event a byte, its kind in the
/// high half and the card (or the ending) in the low half (a text, so that a short one needs
/// no allocation). The defender's matches are told
/// by the card he matched with, never by its slot; a roll's outcome shows in what follows it
/// (a counter-play, a second match after the attacker kept the initiative, an ending), so the
/// events by cards and the ending are all the play tells.
using Sight = std::string;
enum class Event : std::uint8_t { matches = 1, plays = 2, answers = 3, ends = 4 };
inline char event(Event kind, int value) {
    return static_cast<char>(static_cast<int>(kind) << 4 | value);
}

/// The public part of a pick's record (from its AttackerPlayed on).
Sight sightOf(const Record& record);

/// A record with what the play does not show left out: the defender's slots that did not
/// match, and the place in his hand of those that did.
Record publicRecord(const Record& record);

/// The cards counted.
inline int cardTotal(const Counts& c) {
    int n = 0;
    for (int v : c)
        n += v;
    return n;
}

/// A public position between picks: the attacker's cards, the defender's cards played and
/// matched with (by kind) and where the general stands.
struct Public {
    Counts attacker{}, defenderPlayed{};
    General general = General::none;
    bool operator==(const Public&) const = default;
};

/// One way the dice fell in a pick played on a hand the defender may hold.
struct Outcome {
    double probability = 0;
    /// Set when the pick decided the battle.
    std::optional<Ending> decided;
    Public after;
    Sight sight;
};

/// Plays picks for the no-look odds: one battle of fixed ratings, rebuilt for each question.
class PickPlayer {
  public:
    PickPlayer(int attackerRating, int defenderRating);
    ~PickPlayer();
    PickPlayer(const PickPlayer&) = delete;
    PickPlayer& operator=(const PickPlayer&) = delete;

    /// The battle at a position, the defender holding `dealt` as dealt, less his played cards.
    const Battle& setUp(const Public& at, const Counts& dealt);
    /// Plays `m` at a position for every outcome of the dice, each once with its chance.
    void each(const Public& at, const Counts& dealt, const Move& m,
              const std::function<void(const Outcome&)>& f);
    /// Plays `m` at a position with the dice given (drawn on, as many as the pick takes).
    Outcome withDice(const Public& at, const Counts& dealt, const Move& m,
                     const std::function<double()>& dice);
    /// Picks played so far.
    std::uint64_t replays() const { return replays_; }

  private:
    class Paths;
    Outcome outcome(double probability, const Counts& dealt) const;
    /// Sets the battle at a position, from a copy kept of the last one set up.
    void restore(const Public& at, const Counts& dealt);
    int attackerRating_, defenderRating_;
    Dice dice_;
    std::unique_ptr<Paths> paths_;
    Cards cards_;
    NoQuestions questions_;
    NoPursuit pursuit_;
    std::unique_ptr<Battle> battle_;
    // The last position set up, kept to start each outcome of the dice from.
    Cards startCards_;
    std::unique_ptr<Battle> start_;
    std::optional<std::pair<Public, Counts>> startAt_;
    std::uint64_t replays_ = 0;
};

/// The move an AttackerPlayed step shows (the frames' options it was played with).
Move moveOf(const step::AttackerPlayed& p);

/// Thrown when no hand the defender may hold leads to what was seen.
struct NoSuchBattle : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What the attacker has seen of a battle: the draw, his own hand as dealt, and each pick's
/// way and what it showed.
struct History {
    Counts attackerDealt{};
    int defenderCards = 0, attackerRating = 0, defenderRating = 0;
    /// Where the general stood at the draw.
    General general = General::none;
    struct Pick {
        Move move;
        Sight sight;
    };
    std::vector<Pick> picks;
};

/// What a battle has shown the attacker, from its record since the draw and his hand now.
/// Nothing of the defender's hand is read but what the record's public steps tell.
History historyOf(const Battle& b);

/// The kind of the card a way plays from the hand, and the kind it plays as (a Reserve as
/// its way, a Probe as the general turns it).
int heldKind(const Move& m);
int playedKind(const Move& m);
/// Whether the general's Probe answers a card of this kind.
bool probeAnswersKind(int kind);

} // namespace odds
