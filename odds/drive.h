#pragma once
// Driving the battle core from outside: setting up a position and playing a pick with a chosen
// way.
#include "battle/battle.h"
#include "battle/standins.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace odds {

/// Cards of a hand counted by kind, in the order of cardKinds.
using Counts = std::array<int, kindCount>;

/// Where the general stands (or that his Probe is spent): the core's.
using General = ::GeneralSide;
const char* generalName(General g);

/// The three ways a battle is decided (the core's).
using ::Ending;
inline constexpr int endingCount = 3;
const char* endingName(Ending e);

using standin::NoPursuit;
using standin::NoQuestions;

/// One way of playing a card: the card as listed and the two frames' options for it.
struct Move {
    Card card = Card::none;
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
/// As movesOf, into `moves` (emptied first), so that a search reuses one buffer a level.
void movesOf(const Battle& b, std::vector<Move>& moves);

/// Plays a move: sets the frames, picks the first listed copy of the card, and runs the pick.
void play(Battle& b, const Move& m);
/// As play, up to the pick's first die: the caller hands in each die by `Battle::rollPick`.
void beginPlay(Battle& b, const Move& m);

/// Puts a battle at a position: the hands sorted as dealt, the ratings and the general's
/// place, round 0. The cards the defender has played already keep their slots, empty, as in
/// the program (which matters on the attacker's last card, when the defender's scan ends on
/// his last slot).
void setPosition(Battle& b, const Counts& attacker, const Counts& defender, int attackerRating,
                 int defenderRating, General general, const Counts& defenderPlayed = {});

/// The cards a hand holds now, counted by kind.
Counts countsOf(const Hand& hand, int count);

} // namespace odds
