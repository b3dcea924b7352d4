#include "exact.h"

#include "setup.h"

#include <algorithm>
#include <bit>
#include <new>
#include <random>
#include <stdexcept>
#include <sys/mman.h>

namespace odds {

namespace {
// The tables' bounds: 16 bytes an entry in twice as many slots, so about 16 and 32 MiB at
// most (and half as much again while the larger one grows for the last time). The hardest
// 20-card position known keeps about 41 000 positions and 170 000 states within picks.
constexpr std::size_t maxPositions = std::size_t{1} << 19;
constexpr std::size_t maxDraws = std::size_t{1} << 20;

// The most ways a position offers: four cards played as they are, the general's four ways
// with a Probe, and a Reserve's four ways besides a Probe with the general's four for it.
constexpr std::size_t maxMoves = 4 + 4 + 4 + 4;

// Chances that differ by no more than the rounding of their sums count as a tie.
constexpr double tieTolerance = 1e-12;

std::uint64_t cardCode(Card c) {
    return static_cast<std::uint64_t>(c);
}
} // namespace

namespace {
// A large page, and the size from which a table asks for them.
constexpr std::size_t largePage = std::size_t{2} << 20;
} // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < largePage)
        return ::operator new(bytes);
    void* p = ::operator new (bytes, std::align_val_t{largePage});
    madvise(p, bytes, MADV_HUGEPAGE); // a hint: without large pages the table works alike
    return p;
}

void freeLarge(void* p, std::size_t bytes) {
    if (bytes < largePage)
        ::operator delete(p);
    else
        ::operator delete (p, std::align_val_t{largePage});
}

std::size_t ChanceTable::slotOf(const Key& k) const {
    std::uint64_t h = k * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

const double* ChanceTable::find(const Key& k) const {
    Place unused;
    return find(k, unused);
}

const double* ChanceTable::find(const Key& k, Place& place) const {
    if (slots_.empty())
        return nullptr;
    for (std::size_t i = slotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.key == k)
            return &s.chance;
        if (s.key == emptyWord) {
            place = {i, slots_.size(), flushes_};
            return nullptr;
        }
    }
}

void ChanceTable::insert(const Key& k, double chance, const Place& place) {
    // Every slot before it on the key's run was taken then and still is; when it is still
    // empty, it is where the key goes.
    if (place.size == slots_.size() && place.flushes == flushes_ && place.size != 0 &&
        4 * (used_ + 1) <= 3 * slots_.size() && slots_[place.slot].key == emptyWord &&
        k != emptyWord) {
        slots_[place.slot] = {k, chance};
        ++used_;
        return;
    }
    insert(k, chance);
}

void ChanceTable::grow() {
    decltype(slots_) old;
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
    slots_.assign(n, Slot{emptyWord, 0});
    for (const Slot& s : old)
        if (s.key != emptyWord) {
            std::size_t i = slotOf(s.key);
            while (slots_[i].key != emptyWord)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
}

void ChanceTable::insert(const Key& k, double chance) {
    if (k == emptyWord)
        throw std::logic_error("a key the table cannot hold");
    if (4 * (used_ + 1) > 3 * slots_.size())
        grow();
    for (std::size_t i = slotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (s.key == k) {
            s.chance = chance;
            return;
        }
        if (s.key == emptyWord) {
            s = {k, chance};
            ++used_;
            return;
        }
    }
}

// A battle of the search's own, one for each level of its recursion: a pick is played on it
// step by step, each die handed in by the search; nobody reads its captions or its record.
struct Search::Frame {
    Frame() {
        at.battle.writeCaptions = false;
        at.battle.keepRecord = false;
    }
    standin::Unwatched<> at;
    /// The ways tried at a position met at this level, kept to spare an allocation each.
    std::vector<Move> moves;
};

Search::Search(int attackerRating, int defenderRating)
    : Search(attackerRating, defenderRating, Dice::forRatings(attackerRating, defenderRating),
             true) {}

Search::Search(int attackerRating, int defenderRating, Dice dice, bool shortcuts)
    : attackerRating_(attackerRating), defenderRating_(defenderRating), dice_(std::move(dice)),
      shortcuts_(shortcuts), positions_(maxPositions), draws_(maxDraws) {
    // The attacker's roll is worked out from its high end, where he loses the initiative:
    // the position his pick ends on is often kept already, and its chance then tightens what
    // keeping the initiative must reach (a few per cent fewer steps on large hands).
    if (shortcuts_)
        std::reverse(dice_.attacker.begin(), dice_.attacker.end());
}

Search::~Search() = default;

Search::Frame& Search::frameAt(std::size_t level) {
    if (level < frames_.size()) [[likely]]
        return *frames_[level];
    return addFrames(level);
}

Search::Frame& Search::addFrames(std::size_t level) {
    while (frames_.size() <= level)
        frames_.push_back(std::make_unique<Frame>());
    return *frames_[level];
}

Battle& Search::frame(std::size_t level) {
    return frameAt(level).at.battle;
}

void Search::prepare(const Battle& b) {
    if (b.attackerTactical != attackerRating_ || b.defenderTactical != defenderRating_)
        throw std::logic_error("a position of other ratings than the search's");
    // The keys hold each card's count in as few bits as the deck's copies need.
    const Counts a = countsOf(b.cards.attackerHand, b.attackerCount),
                 d = countsOf(b.cards.defenderHand, b.defenderCount);
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Card c = cardKinds[k];
        if (a[k] > copiesOf(c) || d[k] > copiesOf(c))
            throw std::logic_error("a hand holds more of a card than the deck");
        // The keys read what the hands hold from their counts, over every slot.
        if (a[k] != b.cards.attackerHand.heldOf(c) || d[k] != b.cards.defenderHand.heldOf(c))
            throw std::logic_error("a hand holds a card beyond its count");
    }
}

namespace {
// A hand's cards by kind in four bits each, in the order of cardKinds, read from the counts
// the hand keeps (a byte each at its code, the six cards' codes one after the other).
constexpr int handBits = 4 * kindCount;
static_assert(std::all_of(cardKinds.begin(), cardKinds.end(),
                          [](Card c) {
                              return copiesOf(c) < 16 && static_cast<int>(c) - kindOf(c) ==
                                                             static_cast<int>(cardKinds[0]);
                          }),
              "each card's count fits four bits, the cards' codes in a row");
// Two hands, the general's place and the last slot, and within a pick 11 bits more.
static_assert(2 * handBits + 3 + 11 < 64, "a key must leave its all-ones word unused");

std::uint64_t handCounts(const Hand& hand) {
    std::uint64_t x = hand.held() >> (8 * static_cast<unsigned>(cardKinds[0]));
    x = (x | x >> 4) & 0x00ff00ff00ffULL;
    return (x & 0xff) | (x >> 8 & 0xff00) | (x >> 16 & 0xff0000);
}
} // namespace

std::uint64_t Search::positionKey(const Battle& b) const {
    // What the rest of the battle depends on: the cards each side holds, by kind (the hands
    // are sorted, and the defender's counting rule meets them in that order), where the
    // general stands, and whether the defender's last slot is spent (on the attacker's last
    // card the defender's scan ends on that slot, and an empty one cannot match).
    std::uint64_t key =
        handCounts(b.cards.attackerHand) << handBits | handCounts(b.cards.defenderHand);
    key = key << 2 | static_cast<std::uint64_t>(b.generalSide);
    key = key << 1 | (b.cards.defenderHand(b.defenderCount) == Card::none ? 1U : 0U);
    return key;
}

Search::DrawKey Search::drawKey(const Battle& b) const {
    // Within a pick the rest depends as well on whose roll this is, on the cards just played
    // and matched, on whether the last card was matched, and on the ending shown so far (the
    // pick's end may leave it standing). Not on the frames' options: only the card picked is
    // converted, and the list picks nothing once it has been played. The list holds the
    // attacker's cards, which the position tells.
    const auto& ending = b.shown;
    std::uint64_t d = positionKey(b);
    d = d << 2 | static_cast<std::uint64_t>(b.awaiting);
    d = d << 1 | (b.cardMatched == 1 ? 1U : 0U);
    d = d << 3 | cardCode(b.cards.attackerCard);
    d = d << 3 | cardCode(b.defenderCard);
    d = d << 2 | (ending ? static_cast<std::uint64_t>(*ending) + 1 : 0);
    return d;
}

Search::Bound Search::value(const Battle& b, std::size_t level, double need) {
    // A position's entry holds its chance, or, when it was left unfinished, a bound it stays
    // below (kept as -1 - bound): enough as long as nobody needs more than that bound.
    const std::uint64_t key = positionKey(b);
    ChanceTable::Place place;
    const double* known = positions_.find(key, place);
    if (known && *known >= 0)
        return {*known, true};
    if (known && -1 - *known < need)
        return {-1 - *known, false};
    // The ways are tried rarest against the defender's hand first (the card as it is played,
    // his Reserves aside, which answer every way alike, and with his general's Probe where it
    // answers): a card he holds no answer to tends to be the best way, and once a way wins for
    // certain the others are not needed; a good way found early also cuts the later ones
    // short. Among ways answered alike, the one played as the card the attacker holds most of
    // comes first (7 % fewer steps over random 20-card deals than list order). The order
    // changes no chance.
    std::vector<Move>& moves = frameAt(level).moves;
    movesOf(b, moves);
    const Hand& held = b.cards.defenderHand;
    auto rankOf = [&](const Move& m) {
        Card c = m.card == card::Reserve ? cardOf(m.reserve).value_or(card::Envelopment) : m.card;
        if (c == card::Probe && b.generalSide == General::attacker)
            c = cardOf(m.probe).value_or(card::Probe);
        int answers = held.heldOf(c);
        if (b.generalSide == General::defender && probeAnswers(c))
            answers += held.heldOf(card::Probe);
        return answers * (Hand::size + 1) + Hand::size - b.cards.attackerHand.heldOf(c);
    };
    // A stable insertion sort on each way's rank, worked out once: the ways are few, and a
    // stable_sort would take a buffer.
    std::array<int, maxMoves> rank{};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move m = moves[i];
        const int a = rankOf(m);
        std::size_t j = i;
        for (; j > 0 && rank[j - 1] > a; --j) {
            moves[j] = moves[j - 1];
            rank[j] = rank[j - 1];
        }
        moves[j] = m;
        rank[j] = a;
    }
    // The best chance found, and the highest bound of the ways cut short: each of those was
    // cut below the best chance of its time or below `need`.
    double best = 0, cut = 0;
    for (const Move& m : moves) {
        const Bound v = moveValue(b, m, level, std::max(best, need));
        if (v.exact)
            best = std::max(best, v.chance);
        else
            cut = std::max(cut, v.chance);
        if (best == 1)
            break;
    }
    if (best >= cut) {
        positions_.insert(key, best, place);
        return {best, true};
    }
    // No way reaches `need`: the position's chance is at most the highest bound.
    positions_.insert(key, -1 - cut, place);
    return {cut, false};
}

Search::Bound Search::moveValue(const Battle& b, const Move& m, std::size_t level, double bar) {
    checkStop();
    Battle& f = frame(level);
    copyPlay(f, b);
    ++replays_;
    beginPlay(f, m);
    return rest(f, level + 1, bar);
}

Search::Bound Search::rest(Battle& b, std::size_t level, double bar) {
    // With a bar, a way that can no longer reach it is left unfinished (with a margin for
    // rounding, so that only a clearly worse way is cut): what it gives then is a bound its
    // chance stays below. Each outcome of a die is asked only for what the way still needs
    // from it.
    const double margin = 1e-9;
    if (b.awaiting == PickRoll::none) {
        if (b.decided)
            return {*b.decided == Ending::defenderCannotMatch ? 1.0 : 0.0, true};
        if (onePickAhead_) {
            // The position after the pick at the chance the exact search kept for it, or at
            // one half when it kept none.
            const double* k = known_ ? known_->find(positionKey(b)) : nullptr;
            return {k && *k >= 0 ? *k : 0.5, true};
        }
        return value(b, level, bar);
    }
    const std::vector<Cell>& cells = !dice_.split                       ? dice_.all
                                     : b.awaiting == PickRoll::defender ? dice_.defender
                                                                        : dice_.attacker;
    if (shortcuts_ && !b.rollDecides()) {
        // The die decides nothing: any value plays on the same, and the state is not kept.
        b.rollPick(cells.front().value);
        return rest(b, level, bar);
    }
    DrawKey key{};
    ChanceTable::Place place;
    const bool kept = shortcuts_;
    if (kept) {
        key = drawKey(b);
        // As a position's entry: a chance, or the bound of a way cut short (as -1 - bound),
        // which serves as long as the bar stays above it.
        if (const double* known = draws_.find(key, place)) {
            if (*known >= 0)
                return {*known, true};
            if (-1 - *known < bar - margin)
                return {-1 - *known, false};
        }
    }
    const auto cutAt = [&](double bound) {
        if (kept)
            draws_.insert(key, -1 - bound, place);
        return Bound{bound, false};
    };
    Battle& f = frame(level);
    double won = 0, reached = 0;
    for (const Cell& c : cells) {
        if ((++replays_ & 1023) == 0)
            checkStop();
        // The last outcome plays on this state itself, which nothing reads afterwards.
        const bool last = &c == &cells.back();
        Battle& next = last ? b : f;
        if (!last)
            copyPlay(f, b);
        next.rollPick(c.value);
        const double p = c.probability;
        const double bound = won + (1 - reached);
        const double need = bar > 0 && p > 0 ? 1 - (bound - (bar - margin)) / p : 0;
        const Bound v = rest(next, last ? level : level + 1, need);
        won += p * v.chance;
        reached += p;
        if (!v.exact || (bar > 0 && won + (1 - reached) < bar - margin))
            return cutAt(won + (1 - reached));
    }
    if (kept)
        draws_.insert(key, won, place);
    return {won, true};
}

double Search::chanceOf(const Battle& b, const Move& m) {
    prepare(b);
    return moveValue(b, m, 0, 0).chance;
}

std::vector<double> Search::chancesOf(const Battle& b, const std::vector<Move>& moves) {
    // Worked out from the list's last way to its first, the Reserve's and the Probe's ways
    // before the plain cards': the positions kept exact on the way serve the later ways
    // better in that order (6 % fewer steps over random 20-card deals than in list order).
    // Each chance is the same in any order.
    std::vector<double> chances(moves.size());
    for (std::size_t i = moves.size(); i-- > 0;)
        chances[i] = moveValue(b, moves[i], 0, 0).chance;
    return chances;
}

std::vector<Choice> Search::advise(const Battle& b) {
    prepare(b);
    const std::vector<Move> moves = movesOf(b);
    const std::vector<double> chances = chancesOf(b, moves);
    std::vector<Choice> out;
    const General g = b.generalSide;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double c = chances[i];
        out.push_back({moves[i], moveName(moves[i], g), c, c, c, 0});
    }
    return out;
}

void Search::checkStop() {
    if (stop_ && stop_->load(std::memory_order_relaxed))
        throw Stopped{};
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_)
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
    const std::vector<Move> moves = movesOf(b);
    const std::vector<double> chances = chancesOf(b, moves);
    Move bestMove;
    double bestChance = -1;
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (chances[i] > bestChance + tieTolerance) {
            bestChance = chances[i];
            bestMove = moves[i];
        }
    return bestMove;
}

} // namespace odds
