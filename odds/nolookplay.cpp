/*
 * Advises an attacker who does not see the defender's hand, by exact search while time allows and
 * by sampled battles otherwise. The picks seen become a weighted set of possible hands; if the
 * search over them passes its deadline, the same set is used to deal battles for the estimate.
 * Both stages share the caller's NoLookSearch, with its player, kept chances, stop flag and
 * deadline, so the deadline has to be cleared between them and on every way out.
 */
#include "nolookplay.h"

#include "advice.h"
#include "app/random.h"
#include "setup.h"

#include <algorithm>

namespace odds {

namespace {
// The way whose card the defender is least likely to answer, by the copies the attacker has
// not seen (the deck less his own hand as dealt and the defender's cards played): with the
// general beside the defender his Probe answers a flank or an Envelopment too. The first in
// list order on a tie.
Move fewestUnseen(const std::vector<Move>& moves, const Public& at, const Counts& unseen) {
    // With 3 unseen copies of a kind that a Probe answers and 2 unseen Probes, this gives 5 when
    // the general is beside the defender, otherwise 3.
    const auto answers = [&](const Move& m) {
        const auto k = static_cast<std::size_t>(playedKind(m));
        int n = unseen[k];
        if (at.general == General::defender && probeAnswersKind(static_cast<int>(k)))
            n += unseen[static_cast<std::size_t>(kindOf(card::Probe))];
        return n;
    };
    // min_element keeps the first of equals, which settles ties; the list must not be empty.
    return *std::min_element(moves.begin(), moves.end(),
                             [&](const Move& x, const Move& y) { return answers(x) < answers(y); });
}

// The hands the defender may hold as the cards not yet seen can make them, what the picks
// showed set aside: the no-look search over these plays a small position without tracking
// what came before.
Belief unseenBelief(const Public& at, const Counts& available, int defenderCards) {
    Belief b;
    b.at = at;
    Counts left{};
    for (std::size_t k = 0; k < left.size(); ++k)
        left[k] = available[k] - at.defenderPlayed[k];
    const int held = defenderCards - cardTotal(at.defenderPlayed);
    Counts r{};
    const auto fill = [&](auto& self, std::size_t k, int n) -> void {
        // The last kind has to take all the cards still to be placed; if too few are left of it,
        // the hand is impossible and dropped.
        if (k + 1 == r.size()) {
            if (n > left[k])
                return;
            r[k] = n;
            // The played cards are added back because a Belief holds hands as dealt. Weighed
            // against the same available cards, a hand gets the same weight at every position, so
            // the search can keep its chances from battle to battle instead of starting afresh.
            Counts dealt{};
            for (std::size_t j = 0; j < r.size(); ++j)
                dealt[j] = r[j] + at.defenderPlayed[j];
            b.hands.push_back(dealt);
            b.weights.push_back(dealWeight(dealt, available));
            return;
        }
        for (int v = 0; v <= std::min(n, left[k]); ++v) {
            r[k] = v;
            self(self, k + 1, n - v);
        }
    };
    fill(fill, 0, held);
    return b;
}

} // namespace

NoLookAdvice estimateWithout(const Belief& b, const Counts& attackerDealt, NoLookSearch& search,
                             std::int64_t battles,
                             std::optional<std::chrono::steady_clock::time_point> end,
                             std::uint64_t seed, const std::atomic<bool>* stop) {
    Counts available{};
    for (std::size_t k = 0; k < available.size(); ++k)
        available[k] = copiesOf(cardKinds[k]) - attackerDealt[k];
    // The hands of a belief are all of one size, so the first gives it.
    int defenderCards = 0;
    for (int v : b.hands.front())
        defenderCards += v;
    PickPlayer& player = search.player();
    const std::vector<Move> moves = movesOf(player.setUp(b.at, b.hands.front()));
    std::mt19937_64 engine(seed);
    const auto die = [&] { return unitFromBits(engine()); };
    // The weights need not sum to one: 3 and 1 deal the first hand three times in four.
    std::discrete_distribution<std::size_t> deal(b.weights.begin(), b.weights.end());
    std::vector<std::int64_t> won(moves.size()), dealt(moves.size());
    search.setStop(stop);
    // A deadline left from the exact search has already passed and would stop the small searches
    // below.
    search.setDeadline(std::nullopt);

    const auto later = [&](const Public& at, const Counts& hand) {
        const int held = defenderCards - cardTotal(at.defenderPlayed);
        if (std::max(cardTotal(at.attacker), held) <= estimateExactReach)
            return search.best(unseenBelief(at, available, defenderCards));
        Counts unseen{};
        for (std::size_t k = 0; k < unseen.size(); ++k)
            unseen[k] = available[k] - at.defenderPlayed[k];
        return fewestUnseen(movesOf(player.setUp(at, hand)), at, unseen);
    };
    for (std::int64_t round = 0; round < battles; ++round) {
        if (stop && stop->load(std::memory_order_relaxed))
            throw Stopped{};
        // The clock is read only between rounds and not before the first, so each way gets the
        // same number of battles, and at least one when battles is positive.
        if (round > 0 && end && std::chrono::steady_clock::now() >= *end)
            break;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const Counts& hand = b.hands[deal(engine)];
            Outcome o = player.withDice(b.at, hand, moves[i], die);
            while (!o.decided)
                o = player.withDice(o.after, hand, later(o.after, hand), die);
            ++dealt[i];
            won[i] += *o.decided == Ending::defenderCannotMatch ? 1 : 0;
        }
    }
    NoLookAdvice a;
    a.exact = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Interval w = wilson(won[i], dealt[i]);
        a.choices.push_back(
            {moves[i], moveName(moves[i], b.at.general), w.share, w.low, w.high, dealt[i]});
        // Counts battles over all ways: 3 ways in 1000 rounds make 3000.
        a.battles += dealt[i];
    }
    a.best = separatedBestOf(a.choices);
    return a;
}

NoLookAdvice adviseWithout(const History& h, NoLookSearch& search, const NoLookLimits& limits,
                           const std::atomic<bool>* stop) {
    using Clock = std::chrono::steady_clock;
    // Replaying the picks counts against the exact limit too, though only the stop flag can
    // interrupt it.
    const Clock::time_point start = Clock::now();
    search.setStop(stop);
    search.setDeadline(start + limits.exact);
    NoLookAdvice a;
    try {
        const Belief b = beliefOf(h, search.player(), stop);
        try {
            a.choices = search.advise(b);
            a.best = bestOf(a.choices);
            search.setDeadline(std::nullopt);
            return a;
        } catch (const Stopped&) {
            // Stopped has two causes: the caller's flag ends the whole call, while a passed
            // deadline leads on to the estimate.
            if (stop && stop->load())
                throw;
        }
        a = estimateWithout(b, h.attackerDealt, search, limits.battles,
                            Clock::now() + limits.estimate, limits.seed, stop);
    } catch (...) {
        // The search outlives this call, and an old deadline would cut short its next use.
        search.setDeadline(std::nullopt);
        throw;
    }
    search.setDeadline(std::nullopt);
    return a;
}

} // namespace odds
