#pragma once
// The battle told in plain words, one line a step, from the record: what the battle log shows
// and what a screen reader is told of a pick.
#include "record.h"

#include <string>
#include <vector>

/// Tells the steps of one battle in order. It remembers what the words need from earlier
/// steps (where the general stands, a scan of the defender's slots still going on, what the
/// pass of the attacker's card has come to), so feed it every step of a record from the first.
class Teller {
  public:
    /// The lines for the next step; a step may give none, and a slot that does not match is
    /// told only once the scan is over.
    std::vector<std::string> tell(const Step& step);

  private:
    void endScan(std::vector<std::string>& lines);
    void newPass();
    void tellDrawn(const step::Drawn& d, std::vector<std::string>& lines);
    void tellSlot(const step::SlotTested& t, std::vector<std::string>& lines);
    void tellDefenderRoll(const step::DefenderRoll& r, std::vector<std::string>& lines);
    void tellAttackerRoll(const step::AttackerRoll& ar, std::vector<std::string>& lines);

    bool defenderGeneral_ = false;
    bool scanning_ = false;
    bool lastCardRefused_ = false;
    Card scannedCard_ = Card::none;
    // The pass of the attacker's card to the defender, up to his roll: whether a slot matched
    // it, whether the exchange is over (a counter-play not answered, an Envelopment answered in
    // kind), and the defender's card that the attacker's must differ from.
    bool passMatched_ = false;
    bool passOver_ = false;
    Card defenderLast_ = Card::none;
};

/// Every line of a record.
std::vector<std::string> tellRecord(const Record& record);
