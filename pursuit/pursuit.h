#pragma once
#include "app/random.h"
#include "battle/cards.h"

#include <string>

struct Cards;

/// The loser's force size, as chosen in the pursuit window.
enum class ForceSize { oneToFour, fivePlus };

/// What one press of "Pursue" gives: the winner's and loser's losses in CUs, the elephant
/// flag, and the two result lines.
struct PursuitResult {
    double winnerLosses = 0;
    double loserLosses = 0;
    double elephant = 0;
    std::string lblWin;
    std::string lblLose;
};

/// The first roll: the CUs lost by the winner (and as base losses by the loser) and whether
/// an elephant is lost, by the cards played in the battle and a die of 1 to 6.
struct FirstRoll {
    double cus = 0;
    double elephant = 0;
};
FirstRoll firstRollLosses(double roundNumber, int roll);

/// The deciding card's modifier applied to the second roll: +2 for an Envelopment, -2 for a
/// Probe, nothing for any other text.
double modifiedRoll(double roll, Card decidingCard);

/// The CUs the second roll adds to the loser's losses.
double secondRollLosses(double modified, ForceSize size);

/// The whole pursuit for two given rolls.
PursuitResult pursue(double roundNumber, Card decidingCard, ForceSize size, int firstRoll,
                     int secondRoll);

/// The pursuit window's dice: each roll reseeds the shared source from the clock.
class Pursuit {
  public:
    explicit Pursuit(RandomSource& random) : random_(random) {}

    /// The last die roll; after a press it holds the second roll with its modifier.
    double dieRoll = 0;

    void rollDie();
    /// One press of "Pursue", reading the battle's values as they stand now.
    PursuitResult cmdPursue_Click(const Cards& cards, ForceSize size);

  private:
    RandomSource& random_;
};
