/*
 * Reduces a battle's record to what the attacker can see, and replays single picks on hands the
 * defender may hold. sightOf and historyOf turn recorded steps into compact sights and moves.
 * PickPlayer sets a position up, plays a move and reads the outcome back through the same sightOf,
 * so that replayed and real picks can be compared. Its nested Paths stands in for the dice and
 * walks through every combination of rolls, which relies on each replay starting from the same
 * position.
 */
#include "sight.h"

#include <stdexcept>
#include <variant>

namespace odds {

namespace {
// A negative kind must not get into an event byte: or-ed into it, -1 would set every bit and wipe
// out the event's own number.
int kindIn(Card card) {
    const int k = kindOf(card);
    if (k < 0)
        throw std::logic_error("a pick's record names no card");
    return k;
}
} // namespace

// A match with kind 2 followed by ending 1 gives the bytes 0x12 and 0x41. Failed slot tests, and a
// pick that ends without deciding the battle, add nothing.
Sight sightOf(const Record& record) {
    Sight s;
    for (const Step& step : record) {
        if (const auto* t = std::get_if<step::SlotTested>(&step)) {
            if (t->result == step::SlotTest::matched || t->result == step::SlotTest::generalsProbe)
                s.push_back(event(Event::matches, kindIn(t->card)));
        } else if (const auto* p = std::get_if<step::DefenderPlayed>(&step)) {
            s.push_back(event(Event::plays, kindIn(p->card)));
        } else if (const auto* a = std::get_if<step::AttackerAnswered>(&step)) {
            s.push_back(event(Event::answers, kindIn(a->card)));
        } else if (const auto* e = std::get_if<step::PickEnded>(&step)) {
            if (e->ending)
                s.push_back(event(Event::ends, static_cast<int>(*e->ending)));
        }
    }
    return s;
}

Record publicRecord(const Record& record) {
    Record shown;
    for (const Step& step : record) {
        if (const auto* t = std::get_if<step::SlotTested>(&step)) {
            if (t->result != step::SlotTest::matched && t->result != step::SlotTest::generalsProbe)
                continue;
            step::SlotTested matched = *t;
            // Slot 0 is put in for every match, so the record no longer tells where in the hand
            // the card stood.
            matched.slot = 0;
            shown.push_back(matched);
            continue;
        }
        shown.push_back(step);
    }
    return shown;
}

// An option that the step leaves unset becomes the same default that Setup uses.
Move moveOf(const step::AttackerPlayed& p) {
    return {p.card, p.reserveAs.value_or(ReserveOption::optEnv),
            p.generalAs.value_or(ProbeOption::optTarvelloProbe)};
}

History historyOf(const Battle& b) {
    History h;
    h.attackerDealt = countsOf(b.cards.attackerHand, b.attackerCount);
    h.defenderCards = b.defenderCount;
    h.attackerRating = b.attackerTactical;
    h.defenderRating = b.defenderTactical;
    h.general = b.generalSide;
    bool drawn = false;
    Record pick;
    // Puts a card that has left the hand back into the count. With 2 of a kind held now, one
    // played and one used as an answer, 4 were dealt.
    const auto add = [&](Card card) {
        if (const int k = kindOf(card); k >= 0)
            ++h.attackerDealt[static_cast<std::size_t>(k)];
    };
    for (const Step& s : b.record) {
        if (const auto* d = std::get_if<step::Drawn>(&s)) {
            drawn = true;
            // Replaces the general's present side, taken above, by where he stood at the draw.
            h.general = d->general;
        } else if (const auto* p = std::get_if<step::AttackerPlayed>(&s)) {
            add(p->card);
            h.picks.push_back({moveOf(*p), {}});
            pick.clear();
        } else if (const auto* a = std::get_if<step::AttackerAnswered>(&s)) {
            add(a->card);
        }
        // Collects the steps from the latest AttackerPlayed on. Its sight is stored only at
        // PickEnded, so a pick still under way keeps an empty one.
        if (!h.picks.empty())
            pick.push_back(s);
        if (std::holds_alternative<step::PickEnded>(s) && !h.picks.empty())
            h.picks.back().sight = sightOf(pick);
    }
    // A position set up directly has no draw: it stands as the start of its battle.
    if (!drawn && !h.picks.empty())
        throw NoSuchBattle("a battle with picks but no draw");
    return h;
}

int heldKind(const Move& m) {
    return kindOf(m.card);
}

int playedKind(const Move& m) {
    // No option chosen plays the default way, as the frames' captions have it.
    const Card asProbe = cardOf(m.probe).value_or(card::Probe);
    // A Reserve played as a Probe goes through the general's option as well, so its kind is that
    // of `asProbe` and not of the Reserve.
    if (m.card == card::Reserve)
        return kindOf(m.reserve == ReserveOption::optP
                          ? asProbe
                          : cardOf(m.reserve).value_or(card::Envelopment));
    if (m.card == card::Probe)
        return kindOf(asProbe);
    return kindOf(m.card);
}

// `kind` must be a valid index into cardKinds; a -1 from kindOf must be filtered out before the
// call.
bool probeAnswersKind(int kind) {
    return probeAnswers(cardKinds[static_cast<std::size_t>(kind)]);
}

// Gives the i-th draw of a pick a value of the i-th cell of a path, a draw beyond the path
// the first cell, and moves on path by path (an odometer) until every outcome was taken. Each
// side's rolls are split by its own rating. A die that decides nothing (`rollDecides`: nothing
// to seize or keep, an Envelopment's initiative, a defender without a card) leaves the pick
// the same on every cell: its first cell stands for all of them, with the chance 1.
class PickPlayer::Paths final : public RandomSource {
  public:
    explicit Paths(const Dice& dice) : dice_(dice) {}
    void attach(const Battle& battle) { battle_ = &battle; }
    double next() override {
        if (given_)
            return given_();
        const bool defenderRolls = battle_->awaiting == PickRoll::defender;
        // The pointer also records which side rolled, so the check below can tell when a replay
        // leaves the path it is meant to repeat.
        const std::vector<Cell>* cells = defenderRolls ? &dice_.defender : &dice_.attacker;
        if (used_ == path_.size()) {
            if (used_ > 10000)
                throw std::logic_error("a pick drew dice without end");
            path_.push_back(0);
            cells_.push_back(cells);
            // Whether the roll matters is asked only at its first visit, with the battle standing
            // at that roll. Later replays reach it through the same earlier draws, so the answer
            // holds.
            free_.push_back(!battle_->rollDecides());
        } else if (cells_[used_] != cells) {
            throw std::logic_error("a pick drew its dice in another order on the same path");
        }
        const std::size_t i = used_++;
        return (*cells_[i])[path_[i]].value;
    }
    // Does nothing, because a replay must draw exactly the values its path names.
    void reseedFromClock() override {}

    void start() { used_ = 0; }
    /// The chance of the path the pick took (cut to the draws it used).
    double finish() {
        path_.resize(used_);
        cells_.resize(used_);
        free_.resize(used_);
        double p = 1;
        for (std::size_t j = 0; j < used_; ++j)
            p *= free_[j] ? 1 : (*cells_[j])[path_[j]].probability;
        return p;
    }
    // Drops the last draws that are used up or free, then moves the one before them on. Two draws
    // of 3 and 2 cells run 00, 01, 10, 11, 20, 21. After the last path everything is dropped,
    // which leaves the path empty for the next call of `each`.
    bool advance() {
        while (!path_.empty() && (free_.back() || path_.back() + 1 == cells_.back()->size())) {
            path_.pop_back();
            cells_.pop_back();
            free_.pop_back();
        }
        if (path_.empty())
            return false;
        ++path_.back();
        return true;
    }
    std::function<double()> given_;

  private:
    const Dice& dice_;
    const Battle* battle_ = nullptr;
    std::vector<std::size_t> path_;
    std::vector<const std::vector<Cell>*> cells_;
    std::vector<bool> free_;
    std::size_t used_ = 0;
};

PickPlayer::PickPlayer(int attackerRating, int defenderRating)
    : attackerRating_(attackerRating), defenderRating_(defenderRating),
      dice_(Dice::forRatings(attackerRating, defenderRating)) {
    paths_ = std::make_unique<Paths>(dice_);
    battle_ = std::make_unique<Battle>(cards_, *paths_, questions_, pursuit_);
    // Paths asks the battle who is rolling, so it must be attached before any draw. `start_` is
    // only copied to and from, never played, and needs no attaching.
    paths_->attach(*battle_);
    start_ = std::make_unique<Battle>(startCards_, *paths_, questions_, pursuit_);
    battle_->Form_Load();
    // Nobody reads the replays' captions; their record is what the attacker sees.
    battle_->writeCaptions = false;
}

// Defined here because destroying the unique_ptr needs the complete Paths, which the header only
// declares.
PickPlayer::~PickPlayer() = default;

const Battle& PickPlayer::setUp(const Public& at, const Counts& dealt) {
    // Forgets the kept position first, so that a failure while it is being replaced cannot leave
    // its key beside a half-copied `start_`.
    startAt_.reset();
    Counts held{};
    for (std::size_t k = 0; k < held.size(); ++k) {
        // Dealt 3 and played 1 leaves 2 held. A negative count means the assumed hand contradicts
        // what was seen.
        held[k] = dealt[k] - at.defenderPlayed[k];
        if (held[k] < 0)
            throw std::logic_error("a hand that lacks a card the defender played");
    }
    setPosition(*battle_, at.attacker, held, attackerRating_, defenderRating_, at.general,
                at.defenderPlayed);
    return *battle_;
}

void PickPlayer::restore(const Public& at, const Counts& dealt) {
    if (!startAt_ || startAt_->first != at || startAt_->second != dealt) {
        setUp(at, dealt);
        copyPlay(*start_, *battle_);
        startAt_.emplace(at, dealt);
        return;
    }
    copyPlay(*battle_, *start_);
    // The record must hold only the coming pick, since `outcome` reads all of it as that pick's
    // sight.
    battle_->record.clear();
}

Outcome PickPlayer::outcome(double probability, const Counts& dealt) const {
    const Battle& b = *battle_;
    Outcome o;
    o.probability = probability;
    o.decided = b.decided;
    o.after.attacker = countsOf(b.cards.attackerHand, b.attackerCount);
    const Counts held = countsOf(b.cards.defenderHand, b.defenderCount);
    // Counts all cards gone since the deal, those of earlier picks included: dealt 3 and held 1
    // gives 2.
    for (std::size_t k = 0; k < dealt.size(); ++k)
        o.after.defenderPlayed[k] = dealt[k] - held[k];
    o.after.general = b.generalSide;
    o.sight = sightOf(b.record);
    return o;
}

// Plays at least once, even if no die is drawn. `f` must not play on this same PickPlayer, because
// the path under way would be changed beneath the loop.
void PickPlayer::each(const Public& at, const Counts& dealt, const Move& m,
                      const std::function<void(const Outcome&)>& f) {
    do {
        restore(at, dealt);
        paths_->start();
        play(*battle_, m);
        ++replays_;
        f(outcome(paths_->finish(), dealt));
    } while (paths_->advance());
}

Outcome PickPlayer::withDice(const Public& at, const Counts& dealt, const Move& m,
                             const std::function<double()>& dice) {
    setUp(at, dealt);
    paths_->given_ = dice;
    try {
        play(*battle_, m);
    } catch (...) {
        // The caller's dice must go on failure too, or the next call of `each` would draw from
        // them instead of its paths.
        paths_->given_ = nullptr;
        throw;
    }
    paths_->given_ = nullptr;
    ++replays_;
    return outcome(1, dealt);
}

} // namespace odds
