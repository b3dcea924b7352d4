/*
 * Turns the recorded steps of a battle into lines for the log and, on request, shorter lines to be
 * spoken. Each step goes through Teller::tell, which first closes a scan of the defender's slots
 * still open and then hands the step to the handler for its kind. The handlers share what earlier
 * steps left behind: the attacker's card count, the scan, the state of the current pass and the
 * defender's latest card. The words come out right only if every step is fed in order from the
 * first, which is why both free functions at the end start a fresh Teller at step 0.
 */
#include "telling.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

namespace {
std::string number(int n) {
    return std::to_string(n);
}

// The attacker's roll is a real number compared with a whole rating: shown cut (not rounded)
// to two decimals, with more digits where two would make it look equal to a whole number it
// exceeds.
std::string rollText(double roll) {
    char text[32];
    // Floor, not printf's own rounding, does the cutting: 3.456 gives floor(345.6) / 100 = 3.45,
    // where "%.2f" alone would print 3.46.
    const double cut = std::floor(roll * 100) / 100;
    // True when the two decimals are 00 but the roll is not whole: 3.004 is cut to 3.00 and so
    // printed as 3.004, while an exact 3 still prints as 3.00.
    if (cut == std::floor(roll) && roll != std::floor(roll))
        std::snprintf(text, sizeof text, "%.8g", roll); // enough for any float above 1
    else
        std::snprintf(text, sizeof text, "%.2f", cut);
    return text;
}

std::string reserveWay(ReserveOption option) {
    // Empty when the option stands for no card; the words then say that the Reserve was played as
    // itself.
    const std::optional<Card> as = cardOf(option);
    return as ? "Reserve as " + nameOf(*as) : "Reserve (no option chosen: it stays a Reserve)";
}

// The general is Tarvello, as the draw's questions and his frame call him.
std::string generalWay(ProbeOption option) {
    const std::optional<Card> as = cardOf(option);
    return as ? "Tarvello's Probe as " + nameOf(*as)
              : "Tarvello's Probe (no option chosen: it stays a Probe)";
}

std::string handWords(const char* whose, const std::vector<Card>& hand) {
    std::string words = std::string("The ") + whose + "'s hand as dealt: ";
    // The separator goes before each card but the first, so an empty hand adds nothing between the
    // colon and the full stop.
    for (std::size_t i = 0; i < hand.size(); ++i)
        words += (i ? ", " : "") + nameOf(hand[i]);
    return words + ".";
}

const char* endingWords(Ending ending) {
    switch (ending) {
    case Ending::defenderCannotMatch:
        return "The defender cannot match: the attacker wins.";
    case Ending::attackerCannotMatch:
        return "The attacker cannot answer: the attacker loses.";
    case Ending::noMoreCards:
        break;
    }
    // Reached by noMoreCards through its break, and by a value outside the enumerators, so the
    // function returns a text on every path.
    return "No more cards to play: the attacker loses.";
}

// The step kinds' words, one handler each: a kind without one does not compile.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// The deduction guide lets Overloaded{...} take its base types from the lambdas listed in the
// braces, whose types cannot be written out.
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;
} // namespace

// Leaves defenderLast_ as it was: the old card does no harm, as it is read only once passMatched_
// is true, and tellSlot sets both together.
void Teller::newPass() {
    passMatched_ = false;
    passOver_ = false;
}

// A scan still open here found no match, since tellSlot closes it on one. The whole run of refused
// slots then becomes a single line, placed before the words of the step that follows.
void Teller::endScan(std::vector<std::string>& lines) {
    if (!scanning_)
        return;
    // Cleared before the words are chosen, so that the next step does not tell the same scan
    // again. Of the branches below, the one for a hidden hand has to come first: the later ones
    // say what the defender holds or lacks.
    scanning_ = false;
    // The attacker's last card goes unmatched whatever the defender holds: while his hand is
    // hidden, whether he held a match is not told.
    if (!defenderShown_ && (lastCardRefused_ || attackerHolds_ == 0))
        lines.push_back("The attacker's last card cannot be matched.");
    else if (lastCardRefused_)
        lines.push_back("The defender could match " + nameOf(scannedCard_) +
                        ", but the attacker's last card cannot be matched.");
    else if (defenderGeneral_ && probeAnswers(scannedCard_))
        lines.push_back("The defender holds no " + nameOf(scannedCard_) +
                        ", Reserve or Probe for Tarvello: he cannot match.");
    else
        lines.push_back("The defender holds no " + nameOf(scannedCard_) +
                        " or Reserve: he cannot match.");
}

// Does nothing unless the caller of tell asked for the spoken words, so handlers may call it
// without checking.
void Teller::hear(std::string words) {
    if (heard_)
        heard_->push_back(std::move(words));
}

std::vector<std::string> Teller::tell(const Step& s, std::vector<std::string>* heard) {
    heard_ = heard;
    std::vector<std::string> lines;
    // Slot tests leave the scan open, so that several in a row are told as one; a step of another
    // kind ends it first.
    if (!std::holds_alternative<step::SlotTested>(s))
        endScan(lines);
    std::visit(
        Overloaded{
            [&](const step::Drawn& d) { tellDrawn(d, lines); },
            [&](const step::DrawnAgain&) {
                lines.push_back("The hands are those of the battle before, dealt again; the "
                                "dice are fresh.");
            },
            [&](const step::AttackerPlayed& p) {
                // A newly played card starts a new pass: what was matched or settled for the card
                // before must not colour the words of this one's roll.
                newPass();
                // The count is -1 until a draw sets it, and the guard keeps it there. Dealt 3
                // cards, he holds 2, 1 and then 0 after his third, and 0 is what endScan takes as
                // the sign of his last card.
                if (attackerHolds_ > 0)
                    --attackerHolds_;
                std::string way = nameOf(p.card);
                if (p.reserveAs)
                    way = reserveWay(*p.reserveAs);
                // The general's part follows the Reserve's when both are set ("Reserve as ...,
                // then Tarvello's Probe as ..."); alone, it replaces the plain card name.
                if (p.generalAs)
                    way = p.reserveAs ? way + ", then " + generalWay(*p.generalAs)
                                      : generalWay(*p.generalAs);
                lines.push_back("Round " + number(p.round) + ": the attacker plays " + way + ".");
            },
            [&](const step::SlotTested& t) { tellSlot(t, lines); },
            [&](const step::DefenderRoll& r) { tellDefenderRoll(r, lines); },
            [&](const step::DefenderPlayed& dp) {
                const std::string way = dp.card == dp.countsAs
                                            ? nameOf(dp.card)
                                            : nameOf(dp.card) + " as " + nameOf(dp.countsAs);
                lines.push_back("Round " + number(dp.round) + ": the defender plays " + way + ".");
                hear("The defender plays " + way + ".");
                // The card it counts as, not the one laid down: this replaces the card that
                // matched earlier in the pass, and the attacker's roll is later explained by
                // comparing with it.
                defenderLast_ = dp.countsAs;
            },
            [&](const step::AttackerAnswered& a) {
                // "his" marks an answer with the same card as the one played against him, "a" one
                // with a different card; the general's Probe is named before either is considered.
                const std::string with = a.generalsProbe       ? "Tarvello's Probe"
                                         : a.card == a.against ? "his " + nameOf(a.card)
                                                               : "a " + nameOf(a.card);
                const std::string answers =
                    "The attacker answers " + nameOf(a.against) + " with " + with;
                // The slot goes to the log only. It is the attacker's own, so it is told whether
                // or not the defender's hand is shown.
                lines.push_back(answers + " (slot " + number(a.slot) + ").");
                hear(answers + ".");
                if (attackerHolds_ > 0)
                    --attackerHolds_;
            },
            [&](const step::AttackerFailed& f) {
                lines.push_back("The attacker holds nothing that answers " + nameOf(f.against) +
                                ".");
                // Read when the attacker's roll comes out as deciding nothing: the reason given is
                // then that the exchange is over.
                passOver_ = true;
            },
            [&](const step::InitiativeEnds& e) {
                lines.push_back(nameOf(e.defenderCard) + " answered by " + nameOf(e.attackerCard) +
                                ": the defender's initiative ends.");
                hear(lines.back());
                passOver_ = true;
            },
            [&](const step::AttackerRoll& ar) { tellAttackerRoll(ar, lines); },
            [&](const step::PickEnded& end) {
                // An ending takes precedence over the pursuit window, and a pick with neither
                // gives no line.
                if (end.ending)
                    lines.push_back(endingWords(*end.ending));
                else if (end.pursuitShown)
                    lines.push_back("The exchange is over: the pursuit window opens.");
            },
            [&](const step::Pursued& pu) {
                lines.push_back(std::string("Pursue, the loser's force ") +
                                (pu.size == ForceSize::oneToFour ? "1-4 CUs" : "5+ CUs") + ": " +
                                pu.winner + "; " + pu.loser + ".");
            },
        },
        s);
    // The list belongs to the caller, so the pointer to it is dropped once the step is told.
    heard_ = nullptr;
    return lines;
}

void Teller::tellDrawn(const step::Drawn& d, std::vector<std::string>& lines) {
    defenderGeneral_ = d.general == GeneralSide::defender;
    const char* general = d.general == GeneralSide::attacker   ? "the attacker"
                          : d.general == GeneralSide::defender ? "the defender"
                                                               : "neither side";
    const auto cards = [](int n) { return number(n) + (n == 1 ? " card" : " cards"); };
    lines.push_back("Drawn: attacker " + cards(d.attackerCards) + ", rating " +
                    number(d.attackerRating) + "; defender " + cards(d.defenderCards) +
                    ", rating " + number(d.defenderRating) + "; Tarvello is with " + general + ".");
    // From here the count is known and every card played or answered lowers it; a new draw simply
    // overwrites it.
    attackerHolds_ = d.attackerCards;
    // The hands, one line each whether the defender's is shown or not: told anew in the other
    // view, every step keeps its line.
    if (!d.attackerHand.empty()) {
        lines.push_back(handWords("attacker", d.attackerHand));
        lines.push_back(defenderShown_ ? handWords("defender", d.defenderHand)
                                       : "The defender's hand is hidden.");
    }
}

void Teller::tellSlot(const step::SlotTested& t, std::vector<std::string>& lines) {
    // Only the first test of a scan sets these: the card tested against is kept for endScan, which
    // sees the following step and no longer the slot.
    if (!scanning_) {
        scanning_ = true;
        lastCardRefused_ = false;
        scannedCard_ = t.against;
    }
    // Stays set for the rest of the scan, so a later slot that merely does not fit cannot hide
    // that one was refused for this reason.
    if (t.result == step::SlotTest::lastCard)
        lastCardRefused_ = true;
    // A match is told at once and closes the scan, so endScan has nothing to add at the next step.
    // Other results give no line here.
    if (t.result == step::SlotTest::matched || t.result == step::SlotTest::generalsProbe) {
        scanning_ = false;
        passMatched_ = true;
        defenderLast_ = t.card;
        const std::string with = t.result == step::SlotTest::generalsProbe
                                     ? "Tarvello's Probe"
                                     : (t.card == t.against ? "his " : "a ") + nameOf(t.card);
        const std::string matches = "The defender matches " + nameOf(t.against) + " with " + with;
        // The slot number would reveal where the card stood in a hidden hand, so it is added only
        // when the hand is shown; the spoken words leave it out either way.
        lines.push_back(matches + (defenderShown_ ? " (slot " + number(t.slot) + ")." : "."));
        hear(matches + ".");
        // The general's Probe is spent: a later failed scan no longer names Tarvello among what
        // the defender lacks, until a new draw places him again.
        if (t.result == step::SlotTest::generalsProbe)
            defenderGeneral_ = false;
    }
}

void Teller::tellDefenderRoll(const step::DefenderRoll& r, std::vector<std::string>& lines) {
    const std::string rolls =
        "The defender rolls " + number(r.face) + " against his rating " + number(r.rating);
    // Each outcome gives one line for the log and nothing to be spoken.
    switch (r.outcome) {
    case step::Seize::seizes:
        lines.push_back(rolls + ": he seizes the initiative.");
        break;
    case step::Seize::envelopment:
        lines.push_back(rolls + "; his Envelopment keeps the initiative.");
        break;
    case step::Seize::fails:
        lines.push_back(rolls + ": he does not seize the initiative.");
        break;
    case step::Seize::noCards:
        lines.push_back(rolls + ", but he has no card left to play.");
        break;
    case step::Seize::over:
        // Drawn all the same: every die is told.
        lines.push_back(rolls + ": it decides nothing, the exchange is over.");
        break;
    }
}

void Teller::tellAttackerRoll(const step::AttackerRoll& ar, std::vector<std::string>& lines) {
    const std::string rolls =
        "The attacker rolls " + rollText(ar.roll) + " against his rating " + number(ar.rating);
    const std::string card = nameOf(ar.attackerCard);
    switch (ar.outcome) {
    // Kept, his card goes to the defender at once, who must match it; else he picks anew.
    case step::Keep::keeps:
        lines.push_back(rolls + ": he keeps the initiative; the defender must now match " + card +
                        ".");
        hear("The attacker keeps the initiative; the defender must now match " + card + ".");
        break;
    case step::Keep::envelopment:
        lines.push_back(rolls +
                        "; his Envelopment keeps the initiative: the defender must now match it.");
        hear("The attacker's Envelopment keeps the initiative: the defender must now match it.");
        break;
    case step::Keep::fails:
        lines.push_back(rolls + ": the defender need not match " + card +
                        "; the attacker picks his next card.");
        break;
    // The order of the tests matters. Without a match, defenderLast_ may date from an earlier
    // pass, so that case goes first; a settled exchange comes before the comparison of cards. The
    // last branch is reached by exclusion and does not consult attackerHolds_.
    case step::Keep::over:
        // Drawn all the same; the pass so far says why it counts for nothing.
        if (!passMatched_)
            lines.push_back(rolls + ": it decides nothing, as the defender did not match.");
        else if (passOver_)
            lines.push_back(rolls + ": it decides nothing, the exchange is over.");
        else if (ar.attackerCard == defenderLast_)
            lines.push_back(rolls +
                            ": it decides nothing, as his card and the defender's are "
                            "both " +
                            nameOf(ar.attackerCard) + ".");
        else
            lines.push_back(rolls + ": it decides nothing, as he has no card left.");
        break;
    }
    // Done for every outcome, and after the words above have used the flags. Otherwise a match
    // from this pass would still count in the next, and a roll after a failed match would be given
    // the wrong reason.
    newPass(); // kept, the attacker's card goes to the defender again
}

std::vector<std::string> tellRecord(const Record& record, bool defenderShown) {
    Teller teller(defenderShown);
    std::vector<std::string> lines;
    for (const Step& s : record)
        for (std::string& line : teller.tell(s))
            lines.push_back(std::move(line));
    return lines;
}

// Steps before pickStart are told with no list, only to bring the Teller's state up to date: with
// pickStart 5, steps 0 to 4 are silent and 5 onwards are heard. The log lines are discarded, and a
// pickStart at or past the end gives an empty result.
std::vector<std::string> heardOfPick(const Record& record, std::size_t pickStart,
                                     bool defenderShown) {
    Teller teller(defenderShown); // told from the start, so that the words know the battle so far
    std::vector<std::string> heard;
    for (std::size_t i = 0; i < record.size(); ++i)
        teller.tell(record[i], i >= pickStart ? &heard : nullptr);
    return heard;
}
