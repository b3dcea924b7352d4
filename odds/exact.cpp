#include "exact.h"

#include <algorithm>
#include <stdexcept>

namespace odds {

namespace {
// A position is set up directly, never drawn.
class NoQuestions final : public Questions {
  public:
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
};

// Chances that differ by no more than the rounding of their sums count as a tie.
constexpr double tieTolerance = 1e-12;

std::uint64_t cardCode(const std::string& c) {
    const int k = cardIndex(c);
    return static_cast<std::uint64_t>(k < 0 ? 6 : k);
}
} // namespace

// Gives at its i-th draw a value of the i-th cell of a path, and notes how many draws a pick
// used; beyond the path it takes the first cell and extends the path. Split dice cut a draw
// only where the roll it makes passes its own side's rating: the defender rolls right after
// he matched or counter-played (each adds a card to his list of played cards), the attacker
// once the defender's initiative has ended or never began.
//
// With shortcuts, a draw first met on a path settles the pick's chance when the battle is
// already decided, or when the same state before a draw of the same side has been worked out
// before; the chance of each state so met is kept once all its outcomes have been taken.
class Search::PathRandom final : public RandomSource {
  public:
    PathRandom(Search& search, const Battle& battle, const EndingRecorder& recorder)
        : search_(search), battle_(battle), recorder_(recorder) {}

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
                if (recorder_.first)
                    return settle(*recorder_.first == Ending::defenderCannotMatch ? 1.0 : 0.0);
                key = search_.drawKey(battle_, defenderRolls, recorder_);
                if (auto it = search_.draws_.find(key); it != search_.draws_.end())
                    return settle(it->second);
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
                search_.draws_.emplace(keys_[i], sums_[i] / chances_[i]);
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
    const EndingRecorder& recorder_;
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
    explicit Frame(Search& search) : random(search, battle, recorder) { recorder.battle = &battle; }
    Cards cards;
    NoQuestions questions;
    EndingRecorder recorder;
    PathRandom random;
    Battle battle{cards, random, questions, recorder};
};

Search::Search(int attackerRating, int defenderRating)
    : Search(attackerRating, defenderRating, Dice::forRatings(attackerRating, defenderRating),
             true) {}

Search::Search(int attackerRating, int defenderRating, Dice dice, bool shortcuts)
    : attackerRating_(attackerRating), defenderRating_(defenderRating), dice_(std::move(dice)),
      shortcuts_(shortcuts) {}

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
    key = key << 2 | static_cast<std::uint64_t>(generalOf(b));
    key = key << 1 | (b.cards.defenderHand(b.defenderCount).empty() ? 1U : 0U);
    return key;
}

Search::DrawKey Search::drawKey(const Battle& b, bool defenderRolls,
                                const EndingRecorder& r) const {
    // Within a pick the rest depends as well on whose roll this is, on the cards just played
    // and matched, on whether the last card was matched, on the ending the caption announces
    // (the pursuit window may still open on it) and on the frames' options.
    const auto ending = endingOf(b.lblCard.caption);
    std::uint64_t d = defenderRolls ? 1 : 0;
    d = d << 1 | (b.cardMatched == 1 ? 1U : 0U);
    d = d << 3 | cardCode(b.cards.attackerCard);
    d = d << 3 | cardCode(b.defenderCard);
    d = d << 2 | (ending ? static_cast<std::uint64_t>(*ending) + 1 : 0);
    d = d << 3 | static_cast<std::uint64_t>(b.frame1);
    d = d << 3 | static_cast<std::uint64_t>(b.tarvelloOption);
    d = d << 1 | (b.cmbAttacker.currentIndex < 0 ? 1U : 0U);
    d = d << 6 | static_cast<std::uint64_t>(b.cmbAttacker.count());
    d = d << 1 | (r.first ? 1U : 0U);
    return {positionKey(b), d};
}

double Search::value(const Battle& b, std::size_t depth) {
    const std::uint64_t key = positionKey(b);
    if (auto it = positions_.find(key); it != positions_.end())
        return it->second;
    double best = 0;
    for (const Move& m : movesOf(b)) {
        best = std::max(best, moveValue(b, m, depth, best));
        if (best == 1)
            break;
    }
    positions_.emplace(key, best);
    return best;
}

double Search::moveValue(const Battle& b, const Move& m, std::size_t depth, double bar) {
    Frame& f = frame(depth);
    if (depth == 0)
        copyBattle(f.battle, b);
    f.random.clear();
    do {
        if (stop_ && stop_->load(std::memory_order_relaxed))
            throw Stopped{};
        copyPlay(f.battle, b);
        f.random.start();
        f.recorder.reset();
        ++replays_;
        play(f.battle, m);
        const double p = f.random.finish();
        if (f.random.settled())
            f.random.add(p, p * f.random.known());
        else if (f.recorder.first)
            f.random.add(p, *f.recorder.first == Ending::defenderCannotMatch ? p : 0);
        else
            f.random.add(p, p * value(f.battle, depth + 1));
        // A way that can no longer beat the best one found is left unfinished (with a margin
        // for rounding, so that only a clearly worse way is cut).
        if (bar > 0 && f.random.bound() < bar - 1e-9)
            return f.random.bound();
    } while (f.random.advance());
    return f.random.total();
}

double Search::chanceOf(const Battle& b, const Move& m) {
    prepare(b);
    return moveValue(b, m, 0, 0);
}

std::vector<Choice> Search::advise(const Battle& b) {
    prepare(b);
    std::vector<Choice> out;
    const General g = generalOf(b);
    for (const Move& m : movesOf(b)) {
        const double c = moveValue(b, m, 0, 0);
        out.push_back({m, moveName(m, g), c, c, c, 0});
    }
    return out;
}

Advice Search::adviseWithin(const Battle& b, std::chrono::milliseconds) {
    Advice a;
    a.choices = advise(b);
    for (Choice& c : a.choices)
        c.low = c.high = c.chance;
    return a;
}

Move Search::best(const Battle& b) {
    prepare(b);
    Move bestMove;
    double bestChance = -1;
    for (const Move& m : movesOf(b)) {
        const double c = moveValue(b, m, 0, 0);
        if (c > bestChance + tieTolerance) {
            bestChance = c;
            bestMove = m;
        }
    }
    return bestMove;
}

} // namespace odds
