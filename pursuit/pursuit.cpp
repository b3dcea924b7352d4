/*
 * Turns two die rolls, the battle's round number and its deciding card into both sides' losses and
 * the two result lines. A press of Pursue rolls both dice and hands them to pursue. The round and
 * the first roll set a loss that both sides share, and the second roll, shifted by the deciding
 * card, adds to the loser's alone. Only the die keeps state between calls, so the same rolls and
 * battle values give the same result.
 */
#include "pursuit.h"

#include "app/numbertext.h"
#include "battle/cards.h"

#include <array>

namespace {
using Row = std::array<double, 6>;

// CUs lost on rolls 1 to 6; a 6 also costs an elephant in every row that gives losses.
const Row* lossRow(double roundNumber) {
    static const Row one{0, 0, 0, 0, 0, 1}, two{0, 0, 0, 0, 1, 1}, three{0, 0, 0, 1, 1, 1},
        four{0, 0, 1, 1, 1, 2}, seven{0, 1, 1, 1, 2, 2}, fifteen{1, 1, 1, 2, 2, 3},
        tenOrMore{1, 1, 2, 2, 3, 3};
    if (roundNumber == 1)
        return &one;
    if (roundNumber == 2)
        return &two;
    if (roundNumber == 3)
        return &three;
    if (roundNumber == 4)
        return &four;
    if (roundNumber == 7)
        return &seven;
    if (roundNumber == 15)
        return &fifteen;
    // Rounds below 10 without a test above, such as 5, 6, 8 and 9, have no row. 15 is already
    // taken, so 10 to 14 and 16 upwards share the last row.
    if (roundNumber < 10)
        return nullptr;
    return &tenOrMore;
}

// By modified roll 0 or less, 1, ..., 6, 7 or more.
constexpr std::array<double, 8> smallForce{0, 1, 1, 2, 2, 2, 3, 10};
constexpr std::array<double, 8> largeForce{1, 2, 2, 3, 3, 4, 5, 10};
} // namespace

FirstRoll firstRollLosses(double roundNumber, int roll) {
    const Row* row = lossRow(roundNumber);
    // Without a row the first roll costs nothing, but pursue still adds the second roll's losses.
    if (!row || roll < 1 || roll > 6)
        return {};
    return {(*row)[static_cast<std::size_t>(roll - 1)], roll == 6 ? 1.0 : 0.0};
}

double modifiedRoll(double roll, Card decidingCard) {
    if (decidingCard == card::Envelopment)
        return roll + 2;
    if (decidingCard == card::Probe)
        return roll - 2;
    return roll;
}

double secondRollLosses(double modified, ForceSize size) {
    const auto& column = size == ForceSize::oneToFour ? smallForce : largeForce;
    // Holds the index inside the eight columns: a Probe turns a roll of 1 into -1, read as 0, and
    // an Envelopment turns a 6 into 8, read as 7.
    const double index = modified <= 0 ? 0 : modified >= 7 ? 7 : modified;
    return column[static_cast<std::size_t>(index)];
}

namespace {
PursuitResult captions(double w, double l, double e) {
    const std::string elephants = e == 1 ? "1 elephant" : "no elephants";
    PursuitResult result{w, l, e, "Winner loses " + numberText(w) + " CUs with " + elephants, {}};
    // Only the last column reaches 10: otherwise the most is 3 from the first roll plus 5 from the
    // second, 8 in all.
    result.lblLose = l < 10 ? "Loser loses " + numberText(l) + " CUs with " + elephants
                            : "Loser loses all units";
    return result;
}
} // namespace

PursuitResult pursue(double roundNumber, Card decidingCard, ForceSize size, int firstRoll,
                     int secondRoll) {
    const FirstRoll first = firstRollLosses(roundNumber, firstRoll);
    const double added = secondRollLosses(modifiedRoll(secondRoll, decidingCard), size);
    return captions(first.cus, first.cus + added, first.elephant);
}

void Pursuit::rollDie() {
    random_.reseedFromClock();
    // The cast drops the fraction, so a draw of 0.5 gives 4 and a draw of 0 gives 1.
    dieRoll = static_cast<int>(random_.next() * 6 + 1);
}

PursuitResult Pursuit::cmdPursue_Click(const Cards& cards, ForceSize size) {
    rollDie();
    const int first = static_cast<int>(dieRoll);
    rollDie();
    const int second = static_cast<int>(dieRoll);
    // Only the stored roll is changed here. pursue gets the plain second roll because it applies
    // the modifier itself, and passing dieRoll would count the card twice.
    dieRoll = modifiedRoll(dieRoll, cards.decidingCard);
    return pursue(cards.roundNumber, cards.decidingCard, size, first, second);
}
