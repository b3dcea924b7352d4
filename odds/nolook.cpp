#include "nolook.h"

#include <algorithm>
#include <map>

namespace odds {

namespace {
// Chances that differ by no more than the rounding of their sums count as a tie.
constexpr double tieTolerance = 1e-12;

// A hand as one number: each count below 21, the most a hand holds.
std::uint32_t handCode(const Counts& c) {
    std::uint32_t code = 0;
    for (int v : c)
        code = code * 21 + static_cast<std::uint32_t>(v);
    return code;
}

std::uint32_t countsWord(const Counts& c) {
    std::uint32_t w = 0;
    for (int v : c)
        w = w << 5 | static_cast<std::uint32_t>(v);
    return w;
}

// Every hand of `cards` cards with at most `available` of each kind, in a fixed order.
void eachHand(const Counts& available, int cards, const std::function<void(const Counts&)>& f) {
    Counts h{};
    const auto fill = [&](auto& self, std::size_t k, int left) -> void {
        if (k + 1 == h.size()) {
            if (left <= available[k]) {
                h[k] = left;
                f(h);
            }
            return;
        }
        for (int n = 0; n <= std::min(left, available[k]); ++n) {
            h[k] = n;
            self(self, k + 1, left - n);
        }
    };
    fill(fill, 0, cards);
}

double choose(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}
} // namespace

double dealWeight(const Counts& hand, const Counts& available) {
    double w = 1;
    for (std::size_t k = 0; k < hand.size(); ++k)
        w *= choose(available[k], hand[k]);
    return w;
}

Belief beliefOf(const History& h, PickPlayer& player, const std::atomic<bool>* stop) {
    Counts available{};
    for (std::size_t k = 0; k < available.size(); ++k) {
        available[k] = copiesOf(cardKinds[k]) - h.attackerDealt[k];
        if (available[k] < 0)
            throw NoSuchBattle("the attacker holds more of a card than the deck has");
    }
    // Every card the defender matched or played with was in his hand: only the rest of it is
    // unknown.
    Counts played{};
    for (const History::Pick& p : h.picks)
        for (const unsigned char e : p.sight)
            if (e >> 4 == static_cast<int>(Event::matches) ||
                e >> 4 == static_cast<int>(Event::plays))
                ++played[e & 15];
    Counts left{};
    for (std::size_t k = 0; k < left.size(); ++k) {
        left[k] = available[k] - played[k];
        if (left[k] < 0)
            throw NoSuchBattle("the defender played more of a card than the deck has");
    }
    if (cardTotal(played) > h.defenderCards)
        throw NoSuchBattle("the defender played more cards than he was dealt");
    Belief belief;
    bool first = true;
    eachHand(left, h.defenderCards - cardTotal(played), [&](const Counts& rest) {
        Counts hand{};
        for (std::size_t k = 0; k < hand.size(); ++k)
            hand[k] = rest[k] + played[k];
        if (stop && stop->load(std::memory_order_relaxed))
            throw Stopped{};
        Public at{h.attackerDealt, {}, h.general};
        for (const History::Pick& p : h.picks) {
            const int k = heldKind(p.move);
            if (k < 0 || at.attacker[static_cast<std::size_t>(k)] == 0)
                throw NoSuchBattle("the attacker plays " + moveName(p.move, at.general) +
                                   " but holds no such card");
            std::optional<Outcome> shown;
            player.each(at, hand, p.move, [&](const Outcome& o) {
                if (!shown && o.sight == p.sight)
                    shown = o;
            });
            if (!shown)
                return;
            if (shown->decided)
                throw NoSuchBattle("the battle is decided");
            at = shown->after;
        }
        if (first)
            belief.at = at;
        else if (!(at == belief.at))
            throw std::logic_error("hands that showed the same play left different positions");
        first = false;
        belief.hands.push_back(hand);
        belief.weights.push_back(dealWeight(hand, available));
    });
    if (belief.hands.empty())
        throw NoSuchBattle("no hand the defender may hold leads to the play seen");
    if (cardTotal(belief.at.attacker) == 0)
        throw NoSuchBattle("the attacker holds no card");
    return belief;
}

std::size_t NoLookSearch::KeyHash::operator()(const std::vector<std::uint32_t>& k) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (std::uint32_t v : k) {
        h ^= v + 0x632be59bd9b4e019ULL + (h << 6) + (h >> 2);
        h *= 0xbf58476d1ce4e5b9ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
}

NoLookSearch::NoLookSearch(int attackerRating, int defenderRating)
    : attackerRating_(attackerRating), defenderRating_(defenderRating),
      player_(attackerRating, defenderRating) {}

void NoLookSearch::checkStop() {
    if (stop_ && stop_->load(std::memory_order_relaxed))
        throw Stopped{};
    if (end_ && (++steps_ & 63) == 0 && std::chrono::steady_clock::now() >= *end_)
        throw Stopped{};
}

NoLookSearch::Node NoLookSearch::adopt(const Belief& b) {
    // The kept chances hold for the weights they were worked out with: a hand met again with
    // another weight (another deal) starts the search afresh.
    Node n{b.at, {}};
    for (std::size_t i = 0; i < b.hands.size(); ++i) {
        const std::uint32_t code = handCode(b.hands[i]);
        auto it = handIndex_.find(code);
        if (it != handIndex_.end() && weights_[it->second] != b.weights[i]) {
            hands_.clear();
            weights_.clear();
            handIndex_.clear();
            memo_.clear();
            memoBytes_ = 0;
            return adopt(b);
        }
        if (it == handIndex_.end()) {
            it = handIndex_.emplace(code, static_cast<std::uint32_t>(hands_.size())).first;
            hands_.push_back(b.hands[i]);
            weights_.push_back(b.weights[i]);
        }
        n.hands.push_back(it->second);
    }
    std::sort(n.hands.begin(), n.hands.end());
    return n;
}

double NoLookSearch::Spread::bound() const {
    double w = won;
    for (const Group& g : groups)
        w += g.weight;
    return w / all;
}

std::vector<NoLookSearch::Spread> NoLookSearch::spreads(const Node& n,
                                                        const std::vector<Move>& moves) {
    // Each hand is played with every outcome of the dice; outcomes that show the attacker the
    // same lead to one position, where only the hands that showed it remain. A sight comes
    // about with the same chance on every hand that can show it (the dice do not depend on
    // the hand), so the hands keep their weights from the deal.
    std::vector<std::map<Sight, Spread::Group>> groups(moves.size());
    std::vector<Spread> out(moves.size());
    for (const std::uint32_t i : n.hands) {
        checkStop();
        const double w = weights_[i];
        for (std::size_t j = 0; j < moves.size(); ++j) {
            Spread& s = out[j];
            s.all += w;
            player_.each(n.at, hands_[i], moves[j], [&](const Outcome& o) {
                if (o.decided) {
                    if (*o.decided == Ending::defenderCannotMatch)
                        s.won += w * o.probability;
                    return;
                }
                Spread::Group& g = groups[j][o.sight];
                if (g.hands.empty() || g.hands.back() != i)
                    g.hands.push_back(i);
                g.after = o.after;
                g.weight += w * o.probability;
            });
        }
    }
    for (std::size_t j = 0; j < moves.size(); ++j) {
        for (auto& [sight, g] : groups[j])
            out[j].groups.push_back(std::move(g));
        // The likeliest positions first: they narrow the bound the most.
        std::stable_sort(
            out[j].groups.begin(), out[j].groups.end(),
            [](const Spread::Group& x, const Spread::Group& y) { return x.weight > y.weight; });
    }
    return out;
}

double NoLookSearch::finish(Spread& s, double bar) {
    // Cut with a margin for rounding, so that only a clearly worse way is left unfinished.
    double open = 0;
    for (const Spread::Group& g : s.groups)
        open += g.weight;
    double won = s.won;
    for (Spread::Group& g : s.groups) {
        if ((won + open) / s.all < bar - 1e-9)
            return (won + open) / s.all;
        open -= g.weight;
        won += g.weight * value({g.after, std::move(g.hands)}).chance;
    }
    return won / s.all;
}

const NoLookSearch::Known& NoLookSearch::value(const Node& n) {
    std::vector<std::uint32_t> key{countsWord(n.at.attacker), countsWord(n.at.defenderPlayed),
                                   static_cast<std::uint32_t>(n.at.general)};
    key.insert(key.end(), n.hands.begin(), n.hands.end());
    if (auto it = memo_.find(key); it != memo_.end())
        return it->second;
    const std::vector<Move> moves = movesOf(player_.setUp(n.at, hands_[n.hands.front()]));
    // Every way's immediate outcomes first; then the ways by the most they can give, so that
    // a good way comes early and the others are cut short once they cannot beat it. The best
    // way stays the first in list order among those tied for the highest chance.
    std::vector<Spread> all = spreads(n, moves);
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < moves.size(); ++i)
        order.push_back(i);
    std::vector<double> bounds;
    for (const Spread& s : all)
        bounds.push_back(s.bound());
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return bounds[x] > bounds[y]; });
    Known k{-1, 0};
    for (const std::uint32_t i : order) {
        if (bounds[i] < k.chance - 1e-9)
            break;
        const double v = finish(all[i], k.chance);
        if (v > k.chance + tieTolerance || (v >= k.chance - tieTolerance && i < k.best))
            k = {std::max(v, k.chance), i};
    }
    // A cache: past its bound it starts afresh, which costs time, never exactness.
    constexpr std::size_t maxMemoBytes = std::size_t{256} << 20;
    const std::size_t bytes = key.size() * sizeof(std::uint32_t) + 64;
    if (memoBytes_ + bytes > maxMemoBytes) {
        memo_.clear();
        memoBytes_ = 0;
    }
    memoBytes_ += bytes;
    return memo_.emplace(std::move(key), k).first->second;
}

std::vector<Choice> NoLookSearch::advise(const Belief& b) {
    const Node n = adopt(b);
    const General g = n.at.general;
    const std::vector<Move> moves = movesOf(player_.setUp(n.at, hands_[n.hands.front()]));
    std::vector<Spread> all = spreads(n, moves);
    std::vector<Choice> out;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double c = finish(all[i], 0);
        out.push_back({moves[i], moveName(moves[i], g), c, c, c, 0});
    }
    return out;
}

Move NoLookSearch::best(const Belief& b, double* chance) {
    const Node n = adopt(b);
    const Known k = value(n);
    if (chance)
        *chance = k.chance;
    return movesOf(player_.setUp(n.at, hands_[n.hands.front()]))[k.best];
}

} // namespace odds
