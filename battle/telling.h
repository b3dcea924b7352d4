#pragma once
// The battle told in plain words, one line a step, from the record: what the battle log shows
// and what a screen reader is told of a pick.
#include "record.h"

#include <string>
#include <vector>

/// Tells the steps of one battle in order. It remembers what the words need from earlier
/// steps (where the general stands, a scan of the defender's slots still going on, what the
/// pass of the attacker's card has come to), so feed it every step of a record from the first.
///
/// While the defender's hand is hidden the words tell no more of it than the play has shown:
/// no slot of his, not his hand as dealt, and not whether he could have matched the attacker's
/// last card. Hidden or shown, a record is told in as many lines, each step in the same place.
class Teller {
  public:
    explicit Teller(bool defenderShown = false) : defenderShown_(defenderShown) {}

    /// The lines for the next step; a step may give none, and a slot that does not match is
    /// told only once the scan is over. Given `heard`, appends to it the short words a screen
    /// reader says of the step: only a step that changes a hand or the initiative has them,
    /// and they leave the dice to the log.
    std::vector<std::string> tell(const Step& step, std::vector<std::string>* heard = nullptr);

  private:
    void endScan(std::vector<std::string>& lines);
    void newPass();
    void tellDrawn(const step::Drawn& d, std::vector<std::string>& lines);
    void tellSlot(const step::SlotTested& t, std::vector<std::string>& lines);
    void hear(std::string words);
    void tellDefenderRoll(const step::DefenderRoll& r, std::vector<std::string>& lines);
    void tellAttackerRoll(const step::AttackerRoll& ar, std::vector<std::string>& lines);

    bool defenderShown_;
    std::vector<std::string>* heard_ = nullptr; // the step's short words go there, if wanted
    bool defenderGeneral_ = false;
    bool scanning_ = false;
    bool lastCardRefused_ = false;
    Card scannedCard_ = Card::none;
    // The attacker's cards still in his hand, once a draw has told how many he was dealt.
    int attackerHolds_ = -1;
    // The pass of the attacker's card to the defender, up to his roll: whether a slot matched
    // it, whether the exchange is over (a counter-play not answered, an Envelopment answered in
    // kind), and the defender's card that the attacker's must differ from.
    bool passMatched_ = false;
    bool passOver_ = false;
    Card defenderLast_ = Card::none;
};

/// Every line of a record.
std::vector<std::string> tellRecord(const Record& record, bool defenderShown = false);

/// What a screen reader is told of the pick whose steps begin at `pickStart`: in order, the
/// short words of every step of it that changes a hand or the initiative. The window adds the
/// caption the pick leaves.
std::vector<std::string> heardOfPick(const Record& record, std::size_t pickStart,
                                     bool defenderShown);
