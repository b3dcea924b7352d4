#pragma once
// Driving the battle core from outside: copying a battle, setting up a position and playing a
// pick with a chosen way.
#include "battle/battle.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace odds {

/// The six cards in the order the hands are sorted in.
inline const std::array<const std::string*, 6> cardOrder{&card::Envelopment, &card::FlankLeft,
                                                         &card::FlankRight,  &card::FrontalAssault,
                                                         &card::Probe,       &card::Reserve};
/// How many of each card the deck holds, in the order of cardOrder.
inline constexpr std::array<int, 6> deckCopies{6, 9, 9, 12, 8, 4};

/// The index of a card name in cardOrder, or -1 for any other text.
int cardIndex(const std::string& name);

/// Cards of a hand counted by kind, in the order of cardOrder.
using Counts = std::array<int, 6>;

/// Where the general stands (or that his Probe is spent).
enum class General { attacker, defender, none };
const char* generalName(General g);

/// The three ways a battle is decided (the core's).
using ::Ending;
inline constexpr int endingCount = 3;
const char* endingName(Ending e);

/// A pursuit window nobody looks at: the battle's ending is read from the battle itself
/// (`Battle::decided`), never from what the window would be opened on.
class NoPursuit final : public PursuitDisplay {
  public:
    void showPursuit() override {}
};

/// Questions nobody answers: a position is set up directly, never drawn.
class NoQuestions final : public Questions {
  public:
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
};

/// Copies only what a pick reads or writes: the deck, the draw's two captions and the record
/// are left as they are (the search copies whole battles once, then only this for each
/// replay).
void copyPlay(Battle& to, const Battle& from);

/// One way of playing a card: the card as listed and the two frames' options for it.
struct Move {
    std::string card;
    ReserveOption reserve = ReserveOption::optEnv;
    ProbeOption probe = ProbeOption::optTarvelloProbe;
    bool operator==(const Move&) const = default;
};

/// The way a frame's option plays a card, by its caption: "Flank Left", "Probe", ...
const char* reserveWay(ReserveOption r);
const char* probeWay(ProbeOption p);

/// The words for a move: "Reserve as Flank Left", "Probe as Envelopment", "Flank Left".
std::string moveName(const Move& m, General generalNow);

/// Every way of playing each card the attacker holds that can change what happens, in list
/// order, the program's default ways first (a Reserve as Envelopment, a Probe as Probe).
std::vector<Move> movesOf(const Battle& b);

/// Plays a move: sets the frames, picks the first listed copy of the card, and runs the pick.
void play(Battle& b, const Move& m);

/// Where the general stands in a battle, as the rules keep it.
General generalOf(const Battle& b);

/// Puts a battle at a position: the hands sorted as dealt, the ratings and the general's
/// place, round 0. The cards the defender has played already keep their slots, empty, as in
/// the program (which matters on the attacker's last card, when the defender's scan ends on
/// his last slot).
void setPosition(Battle& b, const Counts& attacker, const Counts& defender, int attackerRating,
                 int defenderRating, General general, const Counts& defenderPlayed = {});

/// The cards a hand holds now, counted by kind.
Counts countsOf(const Hand& hand, int count);

} // namespace odds
