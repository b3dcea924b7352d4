#include "exact.h"

#include "setup.h"

#include <algorithm>
#include <bit>
#include <random>
#include <stdexcept>

namespace odds {

namespace {
// The tables' bounds: 24 bytes an entry, at most half the slots in use, so about 48 and
// 96 MiB at most (and half as much again while the larger one grows for the last time).
constexpr std::size_t maxPositions = std::size_t{1} << 20;
constexpr std::size_t maxDraws = std::size_t{1} << 21;

// Chances that differ by no more than the rounding of their sums count as a tie.
constexpr double tieTolerance = 1e-12;

std::uint64_t cardCode(Card c) {
    return static_cast<std::uint64_t>(c);
}
} // namespace

std::size_t ChanceTable::slotOf(const Key& k) const {
    std::uint64_t h = k.a * 0x9e3779b97f4a7c15ULL ^ (k.b + 0x632be59bd9b4e019ULL);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

const double* ChanceTable::find(const Key& k) const {
    if (slots_.empty())
        return nullptr;
    for (std::size_t i = slotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.key == k)
            return &s.chance;
        if (s.key.a == emptyWord)
            return nullptr;
    }
}

void ChanceTable::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t n = std::max<std::size_t>(1024, old.size() * 2);
    if (used_ + 1 > maxEntries_) {
        // Full: start afresh at the largest size rather than grow past the bound.
        old.clear();
        old.shrink_to_fit();
        n = std::max<std::size_t>(1024, std::size_t{1} << (std::bit_width(maxEntries_ - 1) + 1));
        used_ = 0;
        ++flushes_;
    }
    slots_.assign(n, Slot{{emptyWord, 0}, 0});
    for (const Slot& s : old)
        if (s.key.a != emptyWord) {
            std::size_t i = slotOf(s.key);
            while (slots_[i].key.a != emptyWord)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
}

void ChanceTable::insert(const Key& k, double chance) {
    if (k.a == emptyWord)
        throw std::logic_error("a key the table cannot hold");
    if (2 * (used_ + 1) > slots_.size())
        grow();
    for (std::size_t i = slotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (s.key == k) {
            s.chance = chance;
            return;
        }
        if (s.key.a == emptyWord) {
            s = {k, chance};
            ++used_;
            return;
        }
    }
}

// Gives at its i-th draw a value of the i-th cell of a path, and notes how many draws a pick
// used; beyond the path it takes the first cell and extends the path. Split dice cut a draw
// only where the roll it makes passes its own side's rating: the defender rolls right after
// he matched or counter-played (each adds a card to his list of played cards), the attacker
// once the defender's initiative has ended or never began.
//
// With shortcuts, a draw first met on a path settles the pick's chance when the same state
// before a draw of the same side has been worked out before; the chance of each state so met
// is kept once all its outcomes have been taken. (A pick is never settled by an ending shown
// on its way: its last step may still replace it.)
class Search::PathRandom final : public RandomSource {
  public:
    PathRandom(Search& search, const Battle& battle) : search_(search), battle_(battle) {}

    double next() override {
        // Once the chance of the rest is known, the pick runs out on any value, uncounted.
        if (settled_)
            return 0;
        const Dice& dice = search_.dice_;
        const int played = battle_.cmbDefender.count();
        const bool defenderRolls = played != playedBefore_;
        playedBefore_ = played;
        const std::vector<Cell>* cells = !dice.split     ? &dice.all
                                         : defenderRolls ? &dice.defender
                                                         : &dice.attacker;
        if (used_ == path_.size()) {
            if (used_ > 100000)
                throw std::logic_error("a pick drew dice without end");
            DrawKey key{};
            if (search_.shortcuts_) {
                key = search_.drawKey(battle_, defenderRolls);
                if (const double* known = search_.draws_.find(key))
                    return settle(*known);
            }
            path_.push_back(0);
            cells_.push_back(cells);
            keys_.push_back(key);
            sums_.push_back(0);
            chances_.push_back(chances_.back() * cells->front().probability);
        } else if (cells_[used_] != cells) {
            throw std::logic_error("a pick drew its dice in another order on the same path");
        }
        const std::size_t i = used_++;
        return (*cells_[i])[path_[i]].value;
    }
    void reseedFromClock() override {}

    void clear() {
        path_.clear();
        cells_.clear();
        keys_.clear();
        sums_.clear();
        chances_.assign(1, 1.0);
        total_ = reached_ = won_ = 0;
    }
    void start() {
        used_ = 0;
        settled_ = false;
        playedBefore_ = battle_.cmbDefender.count();
    }
    /// The chance of the draws the pick used (the path is cut to them).
    double finish() {
        path_.resize(used_);
        cells_.resize(used_);
        keys_.resize(used_);
        sums_.resize(used_);
        chances_.resize(used_ + 1);
        return chances_.back();
    }
    /// Adds an outcome: its chance of coming about and of the attacker winning from it.
    void add(double reached, double wins) {
        (sums_.empty() ? total_ : sums_.back()) += wins;
        reached_ += reached;
        won_ += wins;
    }
    /// The chance of winning at most, from the outcomes taken so far.
    double bound() const { return won_ + (1 - reached_); }
    /// Moves on to the next path: the last draw that has a further cell takes it, later draws
    /// start again from their first cell. False when every path has been taken.
    bool advance() {
        while (!path_.empty() && path_.back() + 1 == cells_.back()->size()) {
            const std::size_t i = path_.size() - 1;
            if (search_.shortcuts_)
                search_.draws_.insert(keys_[i], sums_[i] / chances_[i]);
            const double sum = sums_[i];
            path_.pop_back();
            cells_.pop_back();
            keys_.pop_back();
            sums_.pop_back();
            chances_.pop_back();
            (sums_.empty() ? total_ : sums_.back()) += sum;
        }
        if (path_.empty())
            return false;
        const std::size_t i = path_.size() - 1;
        ++path_[i];
        chances_[i + 1] = chances_[i] * (*cells_[i])[path_[i]].probability;
        return true;
    }
    double total() const { return total_; }
    /// Whether the pick's chance was known before it ended, and that chance.
    bool settled() const { return settled_; }
    double known() const { return known_; }

  private:
    Search& search_;
    const Battle& battle_;
    std::vector<std::size_t> path_;
    std::vector<const std::vector<Cell>*> cells_;
    std::vector<DrawKey> keys_;
    std::vector<double> sums_;
    std::vector<double> chances_{1.0};
    double total_ = 0, reached_ = 0, won_ = 0;
    std::size_t used_ = 0;
    int playedBefore_ = 0;
    bool settled_ = false;
    double known_ = 0;

    double settle(double chance) {
        settled_ = true;
        known_ = chance;
        return 0;
    }
};

struct Search::Frame {
    explicit Frame(Search& search) : random(search, battle) {
        // Nobody reads the replays' captions or their record.
        battle.writeCaptions = false;
        battle.keepRecord = false;
    }
    Cards cards;
    NoQuestions questions;
    NoPursuit pursuit;
    PathRandom random;
    Battle battle{cards, random, questions, pursuit};
};

Search::Search(int attackerRating, int defenderRating)
    : Search(attackerRating, defenderRating, Dice::forRatings(attackerRating, defenderRating),
             true) {}

Search::Search(int attackerRating, int defenderRating, Dice dice, bool shortcuts)
    : attackerRating_(attackerRating), defenderRating_(defenderRating), dice_(std::move(dice)),
      shortcuts_(shortcuts), positions_(maxPositions), draws_(maxDraws) {}

Search::~Search() = default;

Search::Frame& Search::frame(std::size_t depth) {
    while (frames_.size() <= depth)
        frames_.push_back(std::make_unique<Frame>(*this));
    return *frames_[depth];
}

void Search::prepare(const Battle& b) {
    if (b.attackerTactical != attackerRating_ || b.defenderTactical != defenderRating_)
        throw std::logic_error("a position of other ratings than the search's");
}

std::uint64_t Search::positionKey(const Battle& b) const {
    // What the rest of the battle depends on: the cards each side holds, where the general
    // stands, and whether the defender's last slot is spent (on the attacker's last card the
    // defender's scan ends on that slot, and an empty one cannot match).
    std::uint64_t key = 0;
    for (int n : countsOf(b.cards.attackerHand, b.attackerCount))
        key = key << 5 | static_cast<std::uint64_t>(n);
    for (int n : countsOf(b.cards.defenderHand, b.defenderCount))
        key = key << 5 | static_cast<std::uint64_t>(n);
    key = key << 2 | static_cast<std::uint64_t>(b.generalSide);
    key = key << 1 | (b.cards.defenderHand(b.defenderCount) == Card::none ? 1U : 0U);
    return key;
}

Search::DrawKey Search::drawKey(const Battle& b, bool defenderRolls) const {
    // Within a pick the rest depends as well on whose roll this is, on the cards just played
    // and matched, on whether the last card was matched, on the ending shown so far (the
    // pick's end may leave it standing) and on the frames' options.
    const auto& ending = b.shown;
    std::uint64_t d = defenderRolls ? 1 : 0;
    d = d << 1 | (b.cardMatched == 1 ? 1U : 0U);
    d = d << 3 | cardCode(b.cards.attackerCard);
    d = d << 3 | cardCode(b.defenderCard);
    d = d << 2 | (ending ? static_cast<std::uint64_t>(*ending) + 1 : 0);
    d = d << 3 | static_cast<std::uint64_t>(b.frame1);
    d = d << 3 | static_cast<std::uint64_t>(b.tarvelloOption);
    d = d << 1 | (b.cmbAttacker.currentIndex < 0 ? 1U : 0U);
    d = d << 6 | static_cast<std::uint64_t>(b.cmbAttacker.count());
    return {positionKey(b), d};
}

Search::Bound Search::value(const Battle& b, std::size_t depth, double need) {
    // A position's entry holds its chance, or, when it was left unfinished, a bound it stays
    // below (kept as -1 - bound): enough as long as nobody needs more than that bound.
    const std::uint64_t key = positionKey(b);
    const double* known = positions_.find({key, 0});
    if (known && *known >= 0)
        return {*known, true};
    if (known && -1 - *known < need)
        return {-1 - *known, false};
    // The ways are tried rarest against the defender's hand first: a card he holds no answer
    // to tends to be the best way, and once a way wins for certain the others are not needed;
    // a good way found early also cuts the later ones short. The order changes no chance.
    std::vector<Move> moves = movesOf(b);
    const Counts held = countsOf(b.cards.defenderHand, b.defenderCount);
    auto answers = [&](const Move& m) {
        const Card c =
            m.card == card::Reserve ? cardOf(m.reserve).value_or(card::Envelopment) : m.card;
        const int k = kindOf(c);
        return k < 0 ? 0 : held[static_cast<std::size_t>(k)];
    };
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const Move& x, const Move& y) { return answers(x) < answers(y); });
    // The best chance found, and the highest bound of the ways cut short: each of those was
    // cut below the best chance of its time or below `need`.
    double best = 0, cut = 0;
    for (const Move& m : moves) {
        const Bound v = moveValue(b, m, depth, std::max(best, need));
        if (v.exact)
            best = std::max(best, v.chance);
        else
            cut = std::max(cut, v.chance);
        if (best == 1)
            break;
    }
    if (best >= cut) {
        positions_.insert({key, 0}, best);
        return {best, true};
    }
    // No way reaches `need`: the position's chance is at most the highest bound.
    positions_.insert({key, 0}, -1 - cut);
    return {cut, false};
}

Search::Bound Search::moveValue(const Battle& b, const Move& m, std::size_t depth, double bar) {
    // With a bar, a way that can no longer reach it is left unfinished (with a margin for
    // rounding, so that only a clearly worse way is cut): what it gives then is a bound its
    // chance stays below. Each position after the pick is asked only for what the way still
    // needs from it.
    const double margin = 1e-9;
    Frame& f = frame(depth);
    if (depth == 0)
        copyState(f.battle, b);
    f.random.clear();
    do {
        checkStop();
        copyPlay(f.battle, b);
        f.random.start();
        ++replays_;
        play(f.battle, m);
        const double p = f.random.finish();
        if (f.random.settled()) {
            f.random.add(p, p * f.random.known());
        } else if (f.battle.decided) {
            f.random.add(p, *f.battle.decided == Ending::defenderCannotMatch ? p : 0);
        } else if (onePickAhead_) {
            // The position after the pick at the chance the exact search kept for it, or at
            // one half when it kept none.
            const double* k = known_ ? known_->find({positionKey(f.battle), 0}) : nullptr;
            f.random.add(p, p * (k && *k >= 0 ? *k : 0.5));
        } else {
            const double need = bar > 0 && p > 0 ? 1 - (f.random.bound() - (bar - margin)) / p : 0;
            const Bound v = value(f.battle, depth + 1, need);
            f.random.add(p, p * v.chance);
            if (!v.exact)
                return {f.random.bound(), false};
        }
        if (bar > 0 && f.random.bound() < bar - margin)
            return {f.random.bound(), false};
    } while (f.random.advance());
    return {f.random.total(), true};
}

double Search::chanceOf(const Battle& b, const Move& m) {
    prepare(b);
    return moveValue(b, m, 0, 0).chance;
}

std::vector<Choice> Search::advise(const Battle& b) {
    prepare(b);
    std::vector<Choice> out;
    const General g = b.generalSide;
    for (const Move& m : movesOf(b)) {
        const double c = moveValue(b, m, 0, 0).chance;
        out.push_back({m, moveName(m, g), c, c, c, 0});
    }
    return out;
}

void Search::checkStop() {
    if (stop_ && stop_->load(std::memory_order_relaxed))
        throw Stopped{};
    // The clock is read now and then: a replay takes about a microsecond.
    if (deadline_ && (replays_ & 255) == 0 && std::chrono::steady_clock::now() >= *deadline_)
        throw Stopped{};
}

Move Search::sampledMove(const Battle& b) {
    const Counts a = countsOf(b.cards.attackerHand, b.attackerCount),
                 d = countsOf(b.cards.defenderHand, b.defenderCount);
    int attackerHeld = 0, defenderHeld = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        attackerHeld += a[k];
        defenderHeld += d[k];
    }
    if (std::max(attackerHeld, defenderHeld) <= sampledExactReach)
        return best(b);
    const std::uint64_t key = positionKey(b);
    if (auto it = greedyMoves_.find(key); it != greedyMoves_.end())
        return it->second;
    if (!greedy_) {
        greedy_ = std::make_unique<Search>(attackerRating_, defenderRating_);
        greedy_->onePickAhead_ = true;
        greedy_->known_ = &positions_;
        // It looks one pick ahead only and keeps no positions; its states get a quarter of
        // the room, so that both searches together stay within the bound.
        greedy_->positions_ = ChanceTable(1024);
        greedy_->draws_ = ChanceTable(maxDraws / 4);
    }
    greedy_->stop_ = stop_;
    const Move m = greedy_->best(b);
    greedyMoves_.emplace(key, m);
    return m;
}

Advice Search::adviseWithin(const Battle& b, std::chrono::milliseconds limit) {
    prepare(b);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now(), end = start + limit;
    Advice a;
    deadline_ = start + limit * 3 / 4;
    try {
        a.choices = advise(b);
        deadline_.reset();
        return a;
    } catch (const Stopped&) {
        deadline_.reset();
        if (stop_ && stop_->load())
            throw;
    }

    // Sampled: battles from this position with the program's dice, round the choices, for the
    // last quarter of the time (at least one each).
    const General g = b.generalSide;
    const std::vector<Move> moves = movesOf(b);
    std::vector<std::int64_t> won(moves.size()), dealt(moves.size());
    standin::Unwatched<standin::SeededDice> sampled(20261224);
    Battle& battle = sampled.battle;
    battle.writeCaptions = false;
    battle.keepRecord = false;
    for (std::size_t round = 0;; ++round) {
        if (round > 0 && Clock::now() >= end)
            break;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            copyState(battle, b);
            play(battle, moves[i]);
            while (!battle.decided)
                play(battle, sampledMove(battle));
            ++dealt[i];
            won[i] += *battle.decided == Ending::defenderCannotMatch ? 1 : 0;
        }
    }
    a.sampled = true;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Interval w = wilson(won[i], dealt[i]);
        a.choices.push_back({moves[i], moveName(moves[i], g), w.share, w.low, w.high, dealt[i]});
        a.battles += dealt[i];
    }
    return a;
}

Move Search::best(const Battle& b) {
    prepare(b);
    Move bestMove;
    double bestChance = -1;
    for (const Move& m : movesOf(b)) {
        const double c = moveValue(b, m, 0, 0).chance;
        if (c > bestChance + tieTolerance) {
            bestChance = c;
            bestMove = m;
        }
    }
    return bestMove;
}

} // namespace odds
