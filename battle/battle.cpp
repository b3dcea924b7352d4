#include "battle.h"

#include "app/numbertext.h"
#include "entry.h"

#include <algorithm>

namespace {
// Where the general's once-per-battle probe stands: with the attacker, with the defender, or
// nowhere (no general, or his probe is spent).
const std::string withAttacker = "a", withDefender = "d", noGeneral = "x";
// What the reset leaves in a slot: no card.
const std::string resetSlot = "0";

// The defender's roll, a whole number 1 to 6.
int wholeRoll(double r) {
    return static_cast<int>(r * 6 + 1);
}
} // namespace

Battle::Battle(Cards& c, RandomSource& random, Questions& questions, PursuitDisplay& pursuit)
    : cards(c), random_(random), questions_(questions), pursuit_(pursuit) {}

// Writes the play-by-play caption, unless nobody reads captions; `ending` is the ending it
// announces, if any.
template <typename Build> void Battle::sayCard(std::optional<Ending> ending, Build&& build) {
    shown = ending;
    if (writeCaptions)
        lblCard.caption = build();
}

void Battle::showPursuit() {
    pursuitShown_ = true;
    pursuit_.showPursuit();
}

void Battle::notePursuit(ForceSize size, const PursuitResult& result) {
    note(step::Pursued{size, result.lblWin, result.lblLose});
}

void Battle::Form_Load() {
    lblDraw.caption = "Click on the head to draw the Attacker's Hand";
    frame1 = ReserveOption::optEnv;
    tarvelloOption = ProbeOption::optTarvelloProbe;
    lblDefenderHand.visible = false;
    fraTarvelloEnabled = false;
    random_.reseedFromClock();
    buildDeck();
}

void Battle::buildDeck() {
    for (int p = 1; p <= 48; ++p) {
        if (p <= 12)
            deck(p) = card::FrontalAssault;
        else if (p <= 21)
            deck(p) = card::FlankLeft;
        else if (p <= 30)
            deck(p) = card::FlankRight;
        else if (p <= 38)
            deck(p) = card::Probe;
        else if (p <= 44)
            deck(p) = card::Envelopment;
        else
            deck(p) = card::Reserve;
    }
}

void Battle::menClear_Click() {
    // A count typed out of range is stored before its prompt comes back, so it may exceed
    // the hand: the reset stops at the last slot.
    for (int i = 1; i <= std::min<int>(attackerCount, Hand::size); ++i)
        cards.attackerHand(i) = resetSlot;
    for (int i = 1; i <= std::min<int>(defenderCount, Hand::size); ++i)
        cards.defenderHand(i) = resetSlot;
    cards.roundNumber = 0;
    lblDefenderHand.caption.clear();
    lblCard.caption.clear();
    shown.reset();
    decided.reset();
    record.clear();
    cmbAttacker.enabled = true;
    cmbAttacker.clear();
    cmbDefender.clear();
    generalSide = noGeneral;
}

bool Battle::askNumber(const char* prompt, const char* title, int low, int high,
                       std::int16_t& stored) {
    for (;;) {
        const auto value = readEntry(questions_.inputBox(prompt, title, "1"));
        if (!value)
            return false;
        stored = *value;
        if (stored >= low && stored <= high)
            return true;
    }
}

void Battle::menDraw_Click() {
    menClear_Click();
    if (!askNumber("How Many Attacker cards", "Attacker", 1, 20, attackerCount) ||
        !askNumber("Attacker Tactical Rating", "Attacker", 1, 6, attackerTactical) ||
        !askNumber("How Many Defender Cards", "Defender", 1, 20, defenderCount) ||
        !askNumber("Defender Tactical Rating", "Defender", 0, 6, defenderTactical))
        return;

    if (questions_.yesNo("Is Tarvello with the Attacker", "Attacker")) {
        fraTarvelloEnabled = true;
        generalSide = withAttacker;
    } else if (questions_.yesNo("Is Tarvello with the Defender", "Defender")) {
        generalSide = withDefender;
    }

    lblDraw.caption =
        "Attacker Hand " + numberText(attackerCount) + " Defender Hand" + numberText(defenderCount);
    lblDraw.caption += CR + std::string("Attacker Tactical ") + numberText(attackerTactical) +
                       " Defender Tactical " + numberText(defenderTactical);
    shuffle();

    for (int i = 1; i <= attackerCount + defenderCount; ++i) {
        if (i <= attackerCount)
            cards.attackerHand(i) = deck(i);
        else
            cards.defenderHand(i - attackerCount) = deck(i);
    }
    sortHand(cards.attackerHand, attackerCount);
    for (int i = 1; i <= attackerCount; ++i)
        cmbAttacker.addItem(cards.attackerHand(i));
    sortHand(cards.defenderHand, defenderCount);
    for (int i = 1; i <= defenderCount; ++i)
        lblDefenderHand.caption += CR + cards.defenderHand(i);
    lblDraw.caption += CR + std::string("Play Attacker Card");
    if (!keepRecord)
        return; // the hands are copied for the record alone
    const auto dealt = [](const Hand& hand, int count) {
        std::vector<std::string> slots;
        for (int i = 1; i <= count; ++i)
            slots.push_back(hand(i));
        return slots;
    };
    note(step::Drawn{attackerCount, attackerTactical, defenderCount, defenderTactical,
                     generalSide == withAttacker   ? GeneralSide::attacker
                     : generalSide == withDefender ? GeneralSide::defender
                                                   : GeneralSide::none,
                     dealt(cards.attackerHand, attackerCount),
                     dealt(cards.defenderHand, defenderCount)});
}

void Battle::shuffle() {
    for (int k = 1; k <= 48; ++k) {
        const int j = static_cast<int>(random_.next() * 48) + 1;
        std::swap(deck(k), deck(j));
    }
}

void sortHand(Hand& hand, int count) {
    for (int a = 1; a <= count - 1; ++a)
        for (int b = a + 1; b <= count; ++b)
            if (hand(a) > hand(b))
                std::swap(hand(a), hand(b));
}

void Battle::rebuildAttackerList() {
    cmbAttacker.clear();
    for (int i = 1; i <= attackerCount; ++i)
        if (!cards.attackerHand(i).empty())
            cmbAttacker.addItem(cards.attackerHand(i));
}

void Battle::AttackerPlay() {
    const std::string picked = cmbAttacker.text();
    if (picked.empty())
        return;
    cards.attackerCard = picked;
    cards.roundNumber += 1;
    sayCard(std::nullopt,
            [&] { return "Round " + numberText(cards.roundNumber) + " Attacker plays " + picked; });
    for (int i = 1; i <= attackerCount; ++i) {
        if (cards.attackerHand(i) == picked) {
            cards.attackerHand(i).clear();
            break;
        }
    }
    rebuildAttackerList();
    step::AttackerPlayed played{static_cast<int>(cards.roundNumber), picked, {}, {}, {}};
    if (cards.attackerCard == card::Reserve) {
        played.reserveAs = frame1;
        reservePlayAs();
    }
    if (generalSide == withAttacker && cards.attackerCard == card::Probe &&
        tarvelloOption != ProbeOption::optTarvelloProbe) {
        played.generalAs = tarvelloOption;
        generalProbeAs();
    }
    played.countsAs = cards.attackerCard;
    note(std::move(played));
}

void Battle::reservePlayAs() {
    // No option chosen: it stays a Reserve.
    if (const std::string* as = cardOf(frame1))
        cards.attackerCard = *as;
}

void Battle::generalProbeAs() {
    // Only the three conversions are called on: none chosen, it stays a Probe.
    if (const std::string* as = cardOf(tarvelloOption))
        cards.attackerCard = *as;
    fraTarvelloEnabled = false;
    generalSide = noGeneral;
}

void Battle::defenderPlay() {
    // The counting rule: the bar rises with each group met, and the card taken last is played.
    int envelopments = 0, flankLefts = 0, flankRights = 0, frontals = 0, probes = 0, reserves = 0,
        bar = 0;
    for (int k = 1; k <= defenderCount; ++k) {
        const std::string& slot = cards.defenderHand(k);
        int* count = nullptr;
        if (slot == card::Envelopment) {
            ++envelopments;
            if (bar <= envelopments) {
                bar += envelopments;
                defenderCard = slot;
            }
            continue;
        }
        if (slot == card::Reserve) {
            ++reserves;
            if (bar < reserves) {
                ++bar;
                defenderCard = slot;
            }
            continue;
        }
        if (slot == card::FlankLeft)
            count = &flankLefts;
        else if (slot == card::FlankRight)
            count = &flankRights;
        else if (slot == card::FrontalAssault)
            count = &frontals;
        else if (slot == card::Probe)
            count = &probes;
        if (count && bar <= ++*count) {
            ++bar;
            defenderCard = slot;
        }
    }

    for (int k = 1; k <= defenderCount; ++k) {
        if (cards.defenderHand(k) == defenderCard) {
            cards.defenderHand(k).clear();
            break;
        }
    }
    cards.roundNumber += 1;
    cmbDefender.addItem(defenderCard);
    step::DefenderPlayed played{static_cast<int>(cards.roundNumber), defenderCard, {}};
    if (defenderCard == card::Reserve)
        defenderCard = card::Envelopment;
    played.countsAs = defenderCard;
    note(std::move(played));
    sayCard(std::nullopt, [&] {
        return "Round " + numberText(cards.roundNumber) + "defender plays " + defenderCard;
    });
}

void Battle::match() {
    cardMatched = 0;
    for (int i = 1; i <= attackerCount; ++i) {
        std::string& slot = cards.attackerHand(i);
        bool generalsProbe = false;
        if (slot == defenderCard || slot == card::Reserve)
            cardMatched = 1;
        if (probeAnswers(defenderCard) && generalSide == withAttacker && slot == card::Probe) {
            generalSide = noGeneral;
            fraTarvelloEnabled = false;
            cardMatched = 1;
            generalsProbe = true;
        }
        if (cardMatched == 1) {
            note(step::AttackerAnswered{i, slot, defenderCard, generalsProbe});
            sayCard(std::nullopt, [&] {
                return "Round  " + numberText(cards.roundNumber) + " Attacker matches " +
                       defenderCard + " Attacker to play";
            });
            cards.attackerCard = slot;
            slot.clear();
            rebuildAttackerList();
            return;
        }
    }
    note(step::AttackerFailed{defenderCard});
    sayCard(Ending::attackerCannotMatch, [&] {
        return "Round  " + numberText(cards.roundNumber) + "  " + "Unable to match " +
               defenderCard + " Attacker loses";
    });
    cards.decidingCard = defenderCard;
    showPursuit();
    cmbAttacker.enabled = false;
}

bool Battle::defenderHoldsCard() const {
    for (int k = 1; k <= defenderCount; ++k)
        if (!cards.defenderHand(k).empty())
            return true;
    return false;
}

void Battle::defenderMatches(int k) {
    defenderCard = cards.defenderHand(k);
    sayCard(std::nullopt, [&] {
        return "Round  " + numberText(cards.roundNumber) + " Card " + defenderCard +
               " matched play again";
    });
    cmbDefender.addItem(defenderCard);
    cards.defenderHand(k).clear();

    // The defender's initiative: a die at every test, and an Envelopment keeps it regardless.
    for (;;) {
        const int roll = wholeRoll(random_.next());
        const bool seizes =
            cardMatched == 1 && (defenderCard == card::Envelopment || roll <= defenderTactical);
        // A defender with no card left cannot counter-play: its initiative ends here.
        const bool holds = seizes && defenderHoldsCard();
        note(step::DefenderRoll{roll, defenderTactical, defenderCard,
                                cardMatched != 1                    ? step::Seize::over
                                : !seizes                           ? step::Seize::fails
                                : !holds                            ? step::Seize::noCards
                                : defenderCard == card::Envelopment ? step::Seize::envelopment
                                                                    : step::Seize::seizes});
        if (!holds)
            break;
        defenderPlay();
        match();
        if (defenderCard == card::Envelopment &&
            (cards.attackerCard == card::Envelopment || cards.attackerCard == card::Reserve)) {
            // Noted only after an answer: a failed answer has ended the exchange already.
            if (cardMatched == 1)
                note(step::InitiativeEnds{defenderCard, cards.attackerCard});
            cardMatched = 0;
        }
    }
}

void Battle::cmbAttacker_Click() {
    pursuitShown_ = false;
    cardMatched = 0;
    for (;;) {
        AttackerPlay();

        for (int k = 1; k <= defenderCount; ++k) {
            const std::string& slot = cards.defenderHand(k);
            step::SlotTest test = slot.empty() ? step::SlotTest::empty : step::SlotTest::differs;
            if (!slot.empty() && (slot == card::Reserve || slot == cards.attackerCard)) {
                cardMatched = 1;
                test = step::SlotTest::matched;
            } else if (probeAnswers(cards.attackerCard) && slot == card::Probe &&
                       generalSide == withDefender) {
                generalSide = noGeneral;
                cardMatched = 1;
                test = step::SlotTest::generalsProbe;
            } else {
                cardMatched = 0;
            }
            const bool matches = cardMatched == 1 && cmbAttacker.count() >= 1;
            note(step::SlotTested{k, slot, cards.attackerCard,
                                  cardMatched == 1 && !matches ? step::SlotTest::lastCard : test});
            if (matches) {
                defenderMatches(k);
                break;
            }
            sayCard(Ending::defenderCannotMatch, [&] {
                return "Round " + numberText(cards.roundNumber) + " Cannot match " +
                       cards.attackerCard + ", Attacker wins";
            });
            cards.decidingCard = cards.attackerCard;
        }

        // The attacker keeps the initiative on a roll of his own, not rounded down.
        const double s = static_cast<float>(random_.next() * 6 + 1);
        const bool may =
            cardMatched == 1 && cmbAttacker.count() >= 1 && cards.attackerCard != defenderCard;
        const bool keeps =
            may && (cards.attackerCard == card::Envelopment || s <= attackerTactical);
        note(step::AttackerRoll{s, attackerTactical, cards.attackerCard,
                                !may                                      ? step::Keep::over
                                : cards.attackerCard == card::Envelopment ? step::Keep::envelopment
                                : keeps                                   ? step::Keep::keeps
                                                                          : step::Keep::fails});
        if (!keeps)
            break;
    }

    if (cardMatched == 0)
        showPursuit();
    if (cmbAttacker.count() == 0) {
        sayCard(Ending::noMoreCards,
                [] { return std::string("No more cards to play, Attacker loses"); });
        cards.decidingCard = defenderCard;
        showPursuit();
        cmbAttacker.enabled = false;
    }
    note(step::PickEnded{shown, pursuitShown_, cmbAttacker.enabled});
    if (!decided)
        decided = shown;
}
