#include "drive.h"

#include <algorithm>

namespace odds {

const char* generalName(General g) {
    switch (g) {
    case General::attacker:
        return "attacker";
    case General::defender:
        return "defender";
    case General::none:
        break;
    }
    return "none";
}

const char* endingName(Ending e) {
    switch (e) {
    case Ending::defenderCannotMatch:
        return "Cannot match, Attacker wins";
    case Ending::attackerCannotMatch:
        return "Unable to match, Attacker loses";
    case Ending::noMoreCards:
        break;
    }
    return "No more cards to play, Attacker loses";
}

// The card each option plays as comes from the frames' table; no option chosen plays the
// default way.
const char* reserveWay(ReserveOption r) {
    return nameOf(cardOf(r).value_or(card::Envelopment)).c_str();
}

const char* probeWay(ProbeOption p) {
    return nameOf(cardOf(p).value_or(card::Probe)).c_str();
}

namespace {
// The general's ways with a Probe: kept a Probe (his ability stays), or turned by him.
constexpr std::array<ProbeOption, 4> probeWays{
    ProbeOption::optTarvelloProbe, ProbeOption::optTarvelloEnv, ProbeOption::optTarvelloFL,
    ProbeOption::optTarvelloFR};
// A Reserve's ways, the default first, then in the frame's order.
constexpr std::array<ReserveOption, 5> reserveWays{ReserveOption::optEnv, ReserveOption::optFA,
                                                   ReserveOption::optFL, ReserveOption::optFR,
                                                   ReserveOption::optP};
} // namespace

std::string moveName(const Move& m, General generalNow) {
    const bool general = generalNow == General::attacker;
    if (m.card == card::Reserve) {
        std::string s = "Reserve as " + std::string(reserveWay(m.reserve));
        if (m.reserve == ReserveOption::optP && general)
            s += m.probe == ProbeOption::optTarvelloProbe
                     ? " (general keeps his Probe)"
                     : " turned by the general into " + std::string(probeWay(m.probe));
        return s;
    }
    if (m.card == card::Probe && general)
        return m.probe == ProbeOption::optTarvelloProbe
                   ? "Probe as Probe (general keeps his Probe)"
                   : "Probe turned by the general into " + std::string(probeWay(m.probe));
    return nameOf(m.card);
}

std::vector<Move> movesOf(const Battle& b) {
    std::vector<Move> moves;
    movesOf(b, moves);
    return moves;
}

void movesOf(const Battle& b, std::vector<Move>& moves) {
    moves.clear();
    const bool general = b.generalSide == General::attacker;
    const ComboList& items = b.cmbAttacker;
    unsigned listed = 0; // the cards met so far, a bit each
    for (int i = 0; i < items.count(); ++i) {
        const Card c = items.item(i);
        const unsigned bit = 1U << static_cast<unsigned>(c);
        if (listed & bit)
            continue; // a second copy plays exactly as the first
        listed |= bit;
        if (c == card::Reserve) {
            for (ReserveOption r : reserveWays) {
                if (r == ReserveOption::optP && general)
                    for (ProbeOption p : probeWays)
                        moves.push_back({c, r, p});
                else
                    moves.push_back({c, r, ProbeOption::optTarvelloProbe});
            }
        } else if (c == card::Probe && general) {
            for (ProbeOption p : probeWays)
                moves.push_back({c, ReserveOption::optEnv, p});
        } else {
            moves.push_back({c, ReserveOption::optEnv, ProbeOption::optTarvelloProbe});
        }
    }
}

namespace {
void choose(Battle& b, const Move& m) {
    b.frame1 = m.reserve;
    b.tarvelloOption = m.probe;
    // A card not listed picks nothing, as an index past the list's end did.
    b.cmbAttacker.currentIndex = b.cmbAttacker.indexOf(m.card);
}
} // namespace

void play(Battle& b, const Move& m) {
    choose(b, m);
    b.cmbAttacker_Click();
}

void beginPlay(Battle& b, const Move& m) {
    choose(b, m);
    b.beginPick();
}

namespace {
void fill(Hand& hand, const Counts& counts) {
    int slot = 1;
    for (std::size_t k = 0; k < counts.size(); ++k)
        for (int n = 0; n < counts[k]; ++n)
            hand(slot++) = cardKinds[k];
    for (; slot <= Hand::size; ++slot)
        hand(slot) = Card::none;
    hand.settle();
}

int total(const Counts& c) {
    int n = 0;
    for (int v : c)
        n += v;
    return n;
}
} // namespace

void setPosition(Battle& b, const Counts& attacker, const Counts& defender, int attackerRating,
                 int defenderRating, General general, const Counts& defenderPlayed) {
    b.menClear_Click();
    fill(b.cards.attackerHand, attacker);
    // The defender's hand as dealt, then his played cards emptied where the rules empty them:
    // each play takes the first slot of its kind still holding a card.
    Counts dealt{};
    for (std::size_t k = 0; k < dealt.size(); ++k)
        dealt[k] = defender[k] + defenderPlayed[k];
    fill(b.cards.defenderHand, dealt);
    Counts toEmpty = defenderPlayed;
    for (int i = 1; i <= total(dealt); ++i) {
        const auto k = static_cast<std::size_t>(kindOf(b.cards.defenderHand(i)));
        if (toEmpty[k] > 0) {
            --toEmpty[k];
            b.cmbDefender.addItem(b.cards.defenderHand(i));
            b.cards.defenderHand(i) = Card::none;
        }
    }
    b.attackerCount = static_cast<std::int16_t>(total(attacker));
    // A defender who holds nothing still has the slot his last card was played from.
    b.defenderCount = static_cast<std::int16_t>(std::max(1, total(dealt)));
    b.attackerTactical = static_cast<std::int16_t>(attackerRating);
    b.defenderTactical = static_cast<std::int16_t>(defenderRating);
    b.generalSide = general;
    b.fraTarvelloEnabled = general == General::attacker;
    b.cards.roundNumber = 0;
    b.cmbAttacker.clear();
    for (int i = 1; i <= b.attackerCount; ++i)
        b.cmbAttacker.addItem(b.cards.attackerHand(i));
}

Counts countsOf(const Hand& hand, int count) {
    Counts c{};
    for (const Card slot : hand.first(std::min(count, Hand::size))) {
        const int k = kindOf(slot);
        if (k >= 0)
            ++c[static_cast<std::size_t>(k)];
    }
    return c;
}

} // namespace odds
