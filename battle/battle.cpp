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

// A flank or an envelopment, which a general's Probe may answer.
bool probeAnswers(const std::string& played) {
    return played == card::FlankRight || played == card::Envelopment || played == card::FlankLeft;
}
} // namespace

Battle::Battle(Cards& c, RandomSource& random, Questions& questions, PursuitDisplay& pursuit)
    : cards(c), random_(random), questions_(questions), pursuit_(pursuit) {}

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
    lblCard.caption = "Round " + numberText(cards.roundNumber) + " Attacker plays " + picked;
    for (int i = 1; i <= attackerCount; ++i) {
        if (cards.attackerHand(i) == picked) {
            cards.attackerHand(i).clear();
            break;
        }
    }
    rebuildAttackerList();
    if (cards.attackerCard == card::Reserve)
        reservePlayAs();
    if (generalSide == withAttacker && cards.attackerCard == card::Probe &&
        tarvelloOption != ProbeOption::optTarvelloProbe)
        generalProbeAs();
}

void Battle::reservePlayAs() {
    switch (frame1) {
    case ReserveOption::optEnv:
        cards.attackerCard = card::Envelopment;
        break;
    case ReserveOption::optFA:
        cards.attackerCard = card::FrontalAssault;
        break;
    case ReserveOption::optFL:
        cards.attackerCard = card::FlankLeft;
        break;
    case ReserveOption::optFR:
        cards.attackerCard = card::FlankRight;
        break;
    case ReserveOption::optP:
        cards.attackerCard = card::Probe;
        break;
    case ReserveOption::none:
        break;
    }
}

void Battle::generalProbeAs() {
    switch (tarvelloOption) {
    case ProbeOption::optTarvelloEnv:
        cards.attackerCard = card::Envelopment;
        break;
    case ProbeOption::optTarvelloFR:
        cards.attackerCard = card::FlankRight;
        break;
    case ProbeOption::optTarvelloFL:
        cards.attackerCard = card::FlankLeft;
        break;
    case ProbeOption::optTarvelloProbe:
    case ProbeOption::none:
        break;
    }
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
    if (defenderCard == card::Reserve)
        defenderCard = card::Envelopment;
    lblCard.caption = "Round " + numberText(cards.roundNumber) + "defender plays " + defenderCard;
}

void Battle::match() {
    cardMatched = 0;
    for (int i = 1; i <= attackerCount; ++i) {
        std::string& slot = cards.attackerHand(i);
        if (slot == defenderCard || slot == card::Reserve)
            cardMatched = 1;
        if (probeAnswers(defenderCard) && generalSide == withAttacker && slot == card::Probe) {
            generalSide = noGeneral;
            fraTarvelloEnabled = false;
            cardMatched = 1;
        }
        if (cardMatched == 1) {
            lblCard.caption = "Round  " + numberText(cards.roundNumber) + " Attacker matches " +
                              defenderCard + " Attacker to play";
            cards.attackerCard = slot;
            slot.clear();
            rebuildAttackerList();
            return;
        }
    }
    lblCard.caption = "Round  " + numberText(cards.roundNumber) + "  " + "Unable to match " +
                      defenderCard + " Attacker loses";
    cards.decidingCard = defenderCard;
    pursuit_.showPursuit();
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
    lblCard.caption =
        "Round  " + numberText(cards.roundNumber) + " Card " + defenderCard + " matched play again";
    cmbDefender.addItem(defenderCard);
    cards.defenderHand(k).clear();

    // The defender's initiative: a die at every test, and an Envelopment keeps it regardless.
    for (;;) {
        const int roll = wholeRoll(random_.next());
        if (!(cardMatched == 1 && (defenderCard == card::Envelopment || roll <= defenderTactical)))
            break;
        // A defender with no card left cannot counter-play: its initiative ends here.
        if (!defenderHoldsCard())
            break;
        defenderPlay();
        match();
        if (defenderCard == card::Envelopment &&
            (cards.attackerCard == card::Envelopment || cards.attackerCard == card::Reserve))
            cardMatched = 0;
    }
}

void Battle::cmbAttacker_Click() {
    cardMatched = 0;
    for (;;) {
        AttackerPlay();

        for (int k = 1; k <= defenderCount; ++k) {
            const std::string& slot = cards.defenderHand(k);
            if (!slot.empty() && (slot == card::Reserve || slot == cards.attackerCard)) {
                cardMatched = 1;
            } else if (probeAnswers(cards.attackerCard) && slot == card::Probe &&
                       generalSide == withDefender) {
                generalSide = noGeneral;
                cardMatched = 1;
            } else {
                cardMatched = 0;
            }
            if (cardMatched == 1 && cmbAttacker.count() >= 1) {
                defenderMatches(k);
                break;
            }
            lblCard.caption = "Round " + numberText(cards.roundNumber) + " Cannot match " +
                              cards.attackerCard + ", Attacker wins";
            cards.decidingCard = cards.attackerCard;
        }

        // The attacker keeps the initiative on a roll of his own, not rounded down.
        const double s = static_cast<float>(random_.next() * 6 + 1);
        if (!(cardMatched == 1 && cmbAttacker.count() >= 1 && cards.attackerCard != defenderCard &&
              (cards.attackerCard == card::Envelopment || s <= attackerTactical)))
            break;
    }

    if (cardMatched == 0)
        pursuit_.showPursuit();
    if (cmbAttacker.count() == 0) {
        lblCard.caption = "No more cards to play, Attacker loses";
        cards.decidingCard = defenderCard;
        pursuit_.showPursuit();
        cmbAttacker.enabled = false;
    }
}
