#include "battle.h"

#include "app/numbertext.h"
#include "entry.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Where the general's once-per-battle probe stands: with the attacker, with the defender, or
// nowhere (no general, or his probe is spent).
constexpr GeneralSide withAttacker = GeneralSide::attacker, withDefender = GeneralSide::defender;
} // namespace

// All four arguments are kept as references, so they must outlive the battle.
Battle::Battle(Cards& c, RandomSource& random, Questions& questions, PursuitDisplay& pursuit)
    : cards(c), random_(random), questions_(questions), pursuit_(pursuit) {}

// Writes the play-by-play caption, unless nobody reads captions; `ending` is the ending it
// announces, if any.
template <typename Build> void Battle::sayCard(std::optional<Ending> ending, Build&& build) {
    // Set even when captions are off, since cmbAttacker_Click takes the battle's ending from it.
    // An empty `ending` wipes out one announced earlier in the same pick.
    shown = ending;
    if (writeCaptions)
        lblCard.caption = build();
}

void Battle::showPursuit() {
    pursuitShown = true;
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
    int p = 1;
    for (const DeckGroup& g : deckMakeUp)
        for (int n = 0; n < g.copies; ++n)
            deck(p++) = g.card;
}

void Battle::menClear_Click() {
    // A count typed out of range is stored before its prompt comes back, so it may exceed
    // the hand: the reset stops at the last slot.
    cards.attackerHand.fill(std::min<int>(attackerCount, Hand::size), Card::cleared);
    cards.defenderHand.fill(std::min<int>(defenderCount, Hand::size), Card::cleared);
    cards.roundNumber = 0;
    lblDefenderHand.caption.clear();
    lblCard.caption.clear();
    shown.reset();
    decided.reset();
    record.clear();
    // A hand dealt while it is in view is seen as it is dealt.
    defenderSeen = lblDefenderHand.visible;
    cmbAttacker.enabled = true;
    cmbAttacker.clear();
    cmbDefender.clear();
    generalSide = noGeneral;
}

bool Battle::askNumber(const char* prompt, const char* title, DrawRange range,
                       std::int16_t& stored) {
    for (;;) {
        const auto value = readEntry(questions_.inputBox(prompt, title, "1"));
        if (!value)
            return false;
        stored = *value;
        if (stored >= range.low && stored <= range.high)
            return true;
    }
}

void Battle::menDraw_Click() {
    menClear_Click();
    if (!askNumber("How Many Attacker cards", "Attacker", attackerCardsRange, attackerCount) ||
        !askNumber("Attacker Tactical Rating", "Attacker", attackerRatingRange, attackerTactical) ||
        !askNumber("How Many Defender Cards", "Defender", defenderCardsRange, defenderCount) ||
        !askNumber("Defender Tactical Rating", "Defender", defenderRatingRange, defenderTactical))
        return;

    if (questions_.yesNo("Is Tarvello with the Attacker", "Attacker")) {
        fraTarvelloEnabled = true;
        generalSide = withAttacker;
    } else if (questions_.yesNo("Is Tarvello with the Defender", "Defender")) {
        generalSide = withDefender;
    }
    deal();
}

void Battle::drawAs(const DrawAnswers& a) {
    const auto within = [](int n, DrawRange r) { return n >= r.low && n <= r.high; };
    if (!within(a.attackerCards, attackerCardsRange) ||
        !within(a.attackerRating, attackerRatingRange) ||
        !within(a.defenderCards, defenderCardsRange) ||
        !within(a.defenderRating, defenderRatingRange))
        throw std::invalid_argument("a draw beyond the prompts' ranges");
    menClear_Click();
    attackerCount = static_cast<std::int16_t>(a.attackerCards);
    attackerTactical = static_cast<std::int16_t>(a.attackerRating);
    defenderCount = static_cast<std::int16_t>(a.defenderCards);
    defenderTactical = static_cast<std::int16_t>(a.defenderRating);
    if (a.general == withAttacker)
        fraTarvelloEnabled = true;
    generalSide = a.general;
    deal();
}

void Battle::deal() {
    shuffle();
    dealTop();
    lastDeal_ =
        Deal{deck, attackerCount, attackerTactical, defenderCount, defenderTactical, generalSide};
}

void Battle::drawAgain() {
    if (!lastDeal_)
        return;
    menClear_Click();
    const Deal& last = *lastDeal_;
    deck = last.deck;
    attackerCount = last.attackerCount;
    attackerTactical = last.attackerTactical;
    defenderCount = last.defenderCount;
    defenderTactical = last.defenderTactical;
    generalSide = last.generalSide;
    // As a Yes to "Is Tarvello with the Attacker" does; otherwise the frame stays as it is.
    if (generalSide == withAttacker)
        fraTarvelloEnabled = true;
    dealTop();
    note(step::DrawnAgain{});
}

// The summary, the deal from the top of the deck as it stands, and both hands sorted and shown.
void Battle::dealTop() {
    if (writeCaptions) {
        lblDraw.caption = "Attacker Hand " + numberText(attackerCount) + " Defender Hand" +
                          numberText(defenderCount);
        lblDraw.caption += CR + std::string("Attacker Tactical ") + numberText(attackerTactical) +
                           " Defender Tactical " + numberText(defenderTactical);
    }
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
    if (writeCaptions) {
        for (int i = 1; i <= defenderCount; ++i)
            lblDefenderHand.caption += CR + nameOf(cards.defenderHand(i));
        lblDraw.caption += CR + std::string("Play Attacker Card");
    }
    if (!keepRecord)
        return; // the hands are copied for the record alone
    const auto dealt = [](const Hand& hand, int count) {
        std::vector<Card> slots;
        for (int i = 1; i <= count; ++i)
            slots.push_back(hand(i));
        return slots;
    };
    note(step::Drawn{attackerCount, attackerTactical, defenderCount, defenderTactical, generalSide,
                     dealt(cards.attackerHand, attackerCount),
                     dealt(cards.defenderHand, defenderCount)});
}

void Battle::shuffle() {
    for (int k = 1; k <= 48; ++k) {
        const int j = static_cast<int>(random_.next() * 48) + 1;
        deck.swap(k, j);
    }
}

void sortHand(Hand& hand, int count) {
    // What the draw's exchanges of pairs come to: the slots in ascending order of their
    // codes, which is their names' character-code order.
    hand.sort(count);
}

void Battle::rebuildAttackerList() {
    cmbAttacker.listHeld(cards.attackerHand, attackerCount);
}

void Battle::AttackerPlay() {
    const Card picked = cmbAttacker.text();
    if (picked == Card::none)
        return;
    cards.attackerCard = picked;
    cards.roundNumber += 1;
    sayCard(std::nullopt, [&] {
        return "Round " + numberText(cards.roundNumber) + " Attacker plays " + nameOf(picked);
    });
    if (const int i = cards.attackerHand.firstHolding(codeBit(picked), attackerCount))
        cards.attackerHand(i) = Card::none;
    rebuildAttackerList();
    step::AttackerPlayed played{static_cast<int>(cards.roundNumber),    picked, {}, {}, {},
                                defenderSeen || lblDefenderHand.visible};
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
    if (const std::optional<Card> as = cardOf(frame1))
        cards.attackerCard = *as;
}

void Battle::generalProbeAs() {
    // Only the three conversions are called on: none chosen, it stays a Probe.
    if (const std::optional<Card> as = cardOf(tarvelloOption))
        cards.attackerCard = *as;
    fraTarvelloEnabled = false;
    generalSide = noGeneral;
}

Card scannedCard(std::span<const Card> slots, Card taken) {
    // Slot by slot: each card met counts one more of its kind. An Envelopment is taken while
    // the bar is at most its count and lifts the bar by that count; a Reserve is taken while
    // the bar is below its count, any other card while the bar is at most its count, and each
    // of those lifts the bar by one. The counts are kept a byte a card in one word (a hand
    // holds at most 20), so that each slot's count is at hand without a trip through memory.
    std::uint64_t met = 0;
    int bar = 0;
    for (const Card slot : slots) {
        if (slot == Card::none || slot == Card::cleared)
            continue;
        const unsigned shift = 8 * static_cast<unsigned>(slot);
        met += std::uint64_t{1} << shift;
        const int count = static_cast<int>((met >> shift) & 0xff);
        if (slot == card::Envelopment) {
            if (bar <= count) {
                bar += count;
                taken = slot;
            }
        } else if (bar + (slot == card::Reserve ? 1 : 0) <= count) {
            ++bar;
            taken = slot;
        }
    }
    return taken;
}

Card countedCard(const Hand& hand, Card taken) {
    // With the cards in order each kind is met as one group, in the order of cardKinds, so
    // the scan comes to this over what the hand holds: a group of n other cards met at bar
    // b takes from its b-th card on (from its first at a bar of 0) and leaves the bar at
    // n + 1 (at n from 0); n Reserves take from the card after the b-th and leave it at n.
    int bar = 0;
    for (const Card kind : cardKinds) {
        const int n = hand.heldOf(kind);
        if (n == 0)
            continue;
        if (kind == card::Envelopment) {
            for (int count = 1; count <= n; ++count)
                if (bar <= count) {
                    bar += count;
                    taken = kind;
                }
        } else if (kind == card::Reserve) {
            if (bar < n) {
                bar = n;
                taken = kind;
            }
        } else if (bar <= n) {
            bar = bar == 0 ? n : n + 1;
            taken = kind;
        }
    }
    return taken;
}

void Battle::defenderPlay() {
    // The counting rule: the bar rises with each group met, and the card taken last is played.
    if (cards.defenderHand.inOrderWithin(defenderCount))
        defenderCard = countedCard(cards.defenderHand, defenderCard);
    else
        defenderCard = scannedCard(cards.defenderHand.first(defenderCount), defenderCard);

    if (const int k = cards.defenderHand.firstHolding(codeBit(defenderCard), defenderCount))
        cards.defenderHand(k) = Card::none;
    cards.roundNumber += 1;
    cmbDefender.addItem(defenderCard);
    step::DefenderPlayed played{static_cast<int>(cards.roundNumber), defenderCard, {}};
    if (defenderCard == card::Reserve)
        defenderCard = card::Envelopment;
    played.countsAs = defenderCard;
    note(std::move(played));
    sayCard(std::nullopt, [&] {
        return "Round " + numberText(cards.roundNumber) + "defender plays " + nameOf(defenderCard);
    });
}

void Battle::match() {
    cardMatched = 0;
    // The slots before the first that holds the defender's card, a Reserve or (while the
    // general's Probe answers this card) a Probe all fail alike: the test starts there.
    const bool generalAnswers = probeAnswers(defenderCard) && generalSide == withAttacker;
    const int first =
        cards.attackerHand.firstHolding(codeBit(defenderCard) | codeBit(card::Reserve) |
                                            (generalAnswers ? codeBit(card::Probe) : 0),
                                        attackerCount);
    for (int i = first == 0 ? attackerCount + 1 : first; i <= attackerCount; ++i) {
        auto slot = cards.attackerHand(i);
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
                       nameOf(defenderCard) + " Attacker to play";
            });
            cards.attackerCard = slot;
            slot = Card::none;
            rebuildAttackerList();
            return;
        }
    }
    note(step::AttackerFailed{defenderCard});
    sayCard(Ending::attackerCannotMatch, [&] {
        return "Round  " + numberText(cards.roundNumber) + "  " + "Unable to match " +
               nameOf(defenderCard) + " Attacker loses";
    });
    cards.decidingCard = defenderCard;
    showPursuit();
    cmbAttacker.enabled = false;
}

bool Battle::defenderHoldsCard() const {
    // Every card of a hand in order lies within its count: one held answers at once.
    if (cards.defenderHand.cardCount() != 0 && cards.defenderHand.inOrderWithin(defenderCount))
        return true;
    return cards.defenderHand.firstHolding(~codeBit(Card::none) & 0xffU, defenderCount) != 0;
}

void Battle::defenderMatches(int k) {
    defenderCard = cards.defenderHand(k);
    sayCard(std::nullopt, [&] {
        return "Round  " + numberText(cards.roundNumber) + " Card " + nameOf(defenderCard) +
               " matched play again";
    });
    cmbDefender.addItem(defenderCard);
    cards.defenderHand(k) = Card::none;
    // The defender's initiative: a die at every test, and an Envelopment keeps it regardless.
    awaiting = PickRoll::defender;
}

void Battle::defenderRolls(double r) {
    const int roll = defenderRoll(r);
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
    if (!holds) {
        awaiting = PickRoll::attacker;
        return;
    }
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

void Battle::cmbAttacker_Click() {
    beginPick();
    while (awaiting != PickRoll::none)
        rollPick(random_.next());
}

void Battle::beginPick() {
    pursuitShown = false;
    cardMatched = 0;
    attackerPasses();
}

void Battle::rollPick(double r) {
    if (awaiting == PickRoll::defender)
        defenderRolls(r);
    else
        attackerRolls(r);
}

void Battle::attackerPasses() {
    AttackerPlay();
    // The attacker's roll follows, unless a match hands the initiative to the defender first.
    awaiting = PickRoll::attacker;
    int k = 1;
    if (!keepRecord) {
        // Unrecorded, the slots before the first that can answer the card all play alike:
        // the card cannot be matched there. They are passed over in one.
        const Card played = cards.attackerCard;
        const bool probe = probeAnswers(played) && generalSide == withDefender;
        const unsigned answers =
            (codeBit(card::Reserve) | codeBit(played) | (probe ? codeBit(card::Probe) : 0)) &
            ~codeBit(Card::none);
        const int first = cards.defenderHand.firstHolding(answers, defenderCount);
        k = first == 0 ? std::max(defenderCount + 1, 1) : first;
        if (k > 1) {
            cardMatched = 0;
            cannotMatch();
        }
    }
    for (; k <= defenderCount; ++k) {
        const Card slot = cards.defenderHand(k);
        const bool empty = slot == Card::none;
        step::SlotTest test = empty ? step::SlotTest::empty : step::SlotTest::differs;
        if (!empty && (slot == card::Reserve || slot == cards.attackerCard)) {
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
            return;
        }
        cannotMatch();
    }
}

void Battle::cannotMatch() {
    sayCard(Ending::defenderCannotMatch, [&] {
        return "Round " + numberText(cards.roundNumber) + " Cannot match " +
               nameOf(cards.attackerCard) + ", Attacker wins";
    });
    cards.decidingCard = cards.attackerCard;
}

void Battle::attackerRolls(double r) {
    // The attacker keeps the initiative on a roll of his own, not rounded down.
    const double s = attackerRoll(r);
    const bool may = attackerMay();
    const bool keeps = may && (cards.attackerCard == card::Envelopment || s <= attackerTactical);
    note(step::AttackerRoll{s, attackerTactical, cards.attackerCard,
                            !may                                      ? step::Keep::over
                            : cards.attackerCard == card::Envelopment ? step::Keep::envelopment
                            : keeps                                   ? step::Keep::keeps
                                                                      : step::Keep::fails});
    if (keeps)
        return attackerPasses();
    awaiting = PickRoll::none;
    endPick();
}

// The attacker may keep the initiative only after a match, with a card left, and with a card
// other than the defender's last.
bool Battle::attackerMay() const {
    return cardMatched == 1 && cmbAttacker.count() >= 1 && cards.attackerCard != defenderCard;
}

bool Battle::rollDecides() const {
    // As the two rolls above read their die: the defender's decides only after a match, for a
    // card other than an Envelopment, while he holds a card to counter-play; the attacker's
    // only where he may keep the initiative, with a card other than an Envelopment.
    switch (awaiting) {
    case PickRoll::defender:
        return cardMatched == 1 && defenderCard != card::Envelopment && defenderHoldsCard();
    case PickRoll::attacker:
        return attackerMay() && cards.attackerCard != card::Envelopment;
    case PickRoll::none:
        break;
    }
    return false;
}

void Battle::endPick() {
    if (cardMatched == 0)
        showPursuit();
    if (cmbAttacker.count() == 0) {
        sayCard(Ending::noMoreCards,
                [] { return std::string("No more cards to play, Attacker loses"); });
        cards.decidingCard = defenderCard;
        showPursuit();
        cmbAttacker.enabled = false;
    }
    note(step::PickEnded{shown, pursuitShown, cmbAttacker.enabled});
    if (!decided)
        decided = shown;
}
