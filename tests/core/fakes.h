#pragma once
// Scripted stand-ins for the dice, the draw's questions and the pursuit window.
#include "battle/battle.h"
#include "tests/cardnames.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// Gives the values it was handed, in order; running out is a test failure.
class ScriptedRandom : public RandomSource {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : values(values) {}
    double next() override {
        if (values.empty())
            throw std::logic_error("ScriptedRandom: no value left");
        ++drawn;
        log += 'n';
        const double r = values.front();
        values.pop_front();
        return r;
    }
    void reseedFromClock() override {
        ++reseeds;
        log += 'R';
    }
    void add(const std::vector<double>& more) {
        values.insert(values.end(), more.begin(), more.end());
    }

    std::deque<double> values;
    int drawn = 0;
    int reseeds = 0;
    /// The order of calls: 'R' for a reseed, 'n' for a value drawn.
    std::string log;
};

/// A value that makes a whole-number die show `face` (1 to 6).
inline double face(int f) {
    return (f - 1 + 0.5) / 6.0;
}

/// A value that makes the shuffle pick deck position `j` (1 to 48).
inline double position(int j) {
    return (j - 1 + 0.5) / 48.0;
}

/// The 48 values of a shuffle that leaves the deck as it stands.
inline std::vector<double> keepOrder() {
    std::vector<double> v;
    for (int k = 1; k <= 48; ++k)
        v.push_back(position(k));
    return v;
}

/// The 48 values of a shuffle that brings deck positions `from` to the top in the given order
/// and leaves the rest where they are. Each position is beyond from.size() and named once, or
/// is its own place in the list (the card stays where it is).
inline std::vector<double> bringToTop(const std::vector<int>& from) {
    std::vector<double> v = keepOrder();
    for (std::size_t k = 0; k < from.size(); ++k)
        v[k] = position(from[k]);
    return v;
}

/// Answers the prompts and questions from a script and records what was asked.
class ScriptedQuestions : public Questions {
  public:
    struct Asked {
        std::string kind, text, title, defaultText;
    };
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        asked.push_back({"prompt", prompt, title, defaultText});
        if (entries.empty())
            throw std::logic_error("ScriptedQuestions: unexpected prompt " + prompt);
        std::string e = entries.front();
        entries.pop_front();
        return e;
    }
    bool yesNo(const std::string& text, const std::string& title) override {
        asked.push_back({"question", text, title, ""});
        if (answers.empty())
            throw std::logic_error("ScriptedQuestions: unexpected question " + text);
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

    std::deque<std::string> entries;
    std::deque<bool> answers;
    std::vector<Asked> asked;
};

class CountingPursuit : public PursuitDisplay {
  public:
    void showPursuit() override { ++shown; }
    int shown = 0;
};

/// A battle with its fakes, loaded as at start-up.
struct Table {
    Cards cards;
    ScriptedRandom random;
    ScriptedQuestions questions;
    CountingPursuit pursuit;
    Battle battle{cards, random, questions, pursuit};

    Table() { battle.Form_Load(); }

    /// Puts the given cards in a hand's first slots and sets its count.
    void attacker(std::vector<Card> hand) {
        battle.attackerCount = static_cast<std::int16_t>(hand.size());
        for (int i = 1; i <= 20; ++i)
            cards.attackerHand(i) = i <= static_cast<int>(hand.size())
                                        ? hand[static_cast<std::size_t>(i - 1)]
                                        : Card::none;
        battle.cmbAttacker.clear();
        for (const Card c : hand)
            if (c != Card::none)
                battle.cmbAttacker.addItem(c);
    }
    void defender(std::vector<Card> hand) {
        battle.defenderCount = static_cast<std::int16_t>(hand.size());
        for (int i = 1; i <= 20; ++i)
            cards.defenderHand(i) = i <= static_cast<int>(hand.size())
                                        ? hand[static_cast<std::size_t>(i - 1)]
                                        : Card::none;
    }
    /// Picks the first listed item of this card, as the user would.
    void pick(Card c) {
        const int i = battle.cmbAttacker.indexOf(c);
        if (i < 0)
            throw std::logic_error("not in the attacker's list: " + nameOf(c));
        battle.cmbAttacker.currentIndex = i;
    }
    void play(Card c) {
        pick(c);
        battle.cmbAttacker_Click();
    }
    /// A whole draw: the four entries, the answers to the questions, the shuffle's values.
    void draw(std::vector<std::string> entries, std::vector<bool> answers,
              const std::vector<double>& shuffle) {
        questions.entries.assign(entries.begin(), entries.end());
        questions.answers.assign(answers.begin(), answers.end());
        random.add(shuffle);
        battle.menDraw_Click();
    }
    std::vector<Card> hand(const Hand& h, int count) const {
        std::vector<Card> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(h(i));
        return out;
    }
};

/// Calls `check(hand, last)` for every hand the deck can deal, up to a hand's 20 cards, in
/// order, with the slots of played cards emptied here and there; `last` is its last slot
/// holding a card. Gives the number of hands.
template <typename Check> int forEachHandInOrder(Check&& check) {
    std::array<int, kindCount> n{};
    int hands = 0;
    const auto each = [&](auto&& self, std::size_t k, int total) -> void {
        if (k == n.size()) {
            Hand h;
            int slot = 1, holes = Hand::size - total;
            for (std::size_t i = 0; i < n.size(); ++i)
                for (int c = 0; c < n[i]; ++c) {
                    if ((slot + total) % 4 == 0 && holes-- > 0)
                        h(slot++) = empty; // a card played from here
                    h(slot++) = cardKinds[i];
                }
            h.settle();
            check(static_cast<const Hand&>(h), slot - 1);
            ++hands;
            return;
        }
        for (n[k] = 0; n[k] <= copiesOf(cardKinds[k]) && total + n[k] <= Hand::size; ++n[k])
            self(self, k + 1, total + n[k]);
        n[k] = 0;
    };
    each(each, 0, 0);
    return hands;
}
