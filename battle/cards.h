#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// What a slot of a hand or the deck holds: one of the six cards, nothing (a slot played
/// from), or the reset's mark. The codes run in the order of the names' character codes, the
/// empty text first, so comparing two codes compares their names.
enum class Card : std::uint8_t {
    none,    ///< ""
    cleared, ///< "0": what the reset leaves in a slot
    Envelopment,
    FlankLeft,
    FlankRight,
    FrontalAssault,
    Probe,
    Reserve,
};

/// The six cards, as the rules name them.
namespace card {
inline constexpr Card FrontalAssault = Card::FrontalAssault;
inline constexpr Card FlankLeft = Card::FlankLeft;
inline constexpr Card FlankRight = Card::FlankRight;
inline constexpr Card Probe = Card::Probe;
inline constexpr Card Envelopment = Card::Envelopment;
inline constexpr Card Reserve = Card::Reserve;
} // namespace card

/// The six cards in the order the hands are sorted in.
inline constexpr std::array<Card, 6> cardKinds{card::Envelopment, card::FlankLeft,
                                               card::FlankRight,  card::FrontalAssault,
                                               card::Probe,       card::Reserve};
inline constexpr int kindCount = static_cast<int>(cardKinds.size());

/// A card's place in cardKinds, or -1 for an empty or reset slot.
constexpr int kindOf(Card c) {
    return c < Card::Envelopment ? -1 : static_cast<int>(c) - static_cast<int>(Card::Envelopment);
}

/// A card's name, exactly as the messages and lists show it ("" for an empty slot, "0" for a
/// reset one).
inline const std::string& nameOf(Card c) {
    static const std::array<std::string, 8> names{
        "", "0", "Envelopment", "Flank Left", "Flank Right", "Frontal Assault", "Probe", "Reserve"};
    return names[static_cast<std::size_t>(c)];
}

/// The deck as it is built, position 1 first: each card with its copies.
struct DeckGroup {
    Card card;
    int copies;
};
inline constexpr std::array<DeckGroup, 6> deckMakeUp{{{card::FrontalAssault, 12},
                                                      {card::FlankLeft, 9},
                                                      {card::FlankRight, 9},
                                                      {card::Probe, 8},
                                                      {card::Envelopment, 6},
                                                      {card::Reserve, 4}}};

/// How many copies of a card the deck holds.
constexpr int copiesOf(Card c) {
    for (const DeckGroup& g : deckMakeUp)
        if (g.card == c)
            return g.copies;
    return 0;
}

/// A set of cards for Slots::firstHolding: a bit at each card's code.
constexpr unsigned codeBit(Card c) {
    return 1U << static_cast<unsigned>(c);
}

/// A flank or an envelopment, which a general's Probe may answer.
constexpr bool probeAnswers(Card played) {
    return played == card::FlankRight || played == card::Envelopment || played == card::FlankLeft;
}

/// Numbered slots 1 to N. A slot outside 1..N is a fault in the rules, so reaching for one
/// throws rather than touching memory beyond the hand. The slots keep a count of each card
/// they hold, so that what a hand holds is known without reading it through, and whether
/// their cards stand in order.
template <int N> class Slots {
  public:
    static constexpr int size = N;
    /// A slot to read or to set; setting it keeps the counts.
    class Slot {
      public:
        operator Card() const { return *slot_; }
        Slot& operator=(Card c) {
            owner_->held_ += unitOf(c) - unitOf(*slot_);
            // Taking a card out keeps the others in order; a card put in may not.
            if (c >= Card::Envelopment)
                owner_->orderedTo_ = unordered;
            *slot_ = c;
            return *this;
        }
        Slot& operator=(const Slot& other) { return *this = static_cast<Card>(other); }

      private:
        friend class Slots;
        Slot(Card* slot, Slots* owner) : slot_(slot), owner_(owner) {}
        Card* slot_;
        Slots* owner_;
    };
    Slot operator()(int i) {
        check(i);
        return {&slots_[static_cast<std::size_t>(i - 1)], this};
    }
    Card operator()(int i) const {
        check(i);
        return slots_[static_cast<std::size_t>(i - 1)];
    }
    /// Exchanges two slots (the counts stay as they are).
    void swap(int i, int j) {
        check(i);
        check(j);
        std::swap(slots_[static_cast<std::size_t>(i - 1)], slots_[static_cast<std::size_t>(j - 1)]);
        orderedTo_ = unordered;
    }
    bool operator==(const Slots& other) const { return slots_ == other.slots_; }
    /// Counts anew, after slots were written one at a time (a card put in is not known to
    /// stand in order until then).
    void settle() {
        held_ = 0;
        for (const Card c : slots_)
            held_ += unitOf(c);
        findOrder();
    }
    /// Slots 1 to `count` (none for a count below 1) as a range, for the rules' scans; a
    /// count beyond N throws as a slot beyond the hand would.
    std::span<const Card> first(int count) const { return {slots_.data(), checked(count)}; }
    /// The first of slots 1 to `count` that holds one of `codes` (a bit at each code, the
    /// empty slot's code 0 included), or 0 when none does.
    int firstHolding(unsigned codes, int count) const {
        const std::size_t n = checked(count);
        std::uint64_t found = 0; // a bit a slot, slot 1 lowest
#if defined(__SSE2__)
        // Sixteen slots at a time, the last sixteen overlapping the others where N is not a
        // multiple of sixteen: one compare for each card looked for, and no branch a slot.
        static_assert(N >= 16 && N <= 64);
        for (std::size_t from = 0; from < N; from += 16) {
            const std::size_t at = std::min<std::size_t>(from, N - 16);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots_.data() + at));
            __m128i hit = _mm_setzero_si128();
            for (unsigned left = codes; left != 0; left &= left - 1)
                hit = _mm_or_si128(
                    hit,
                    _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(std::countr_zero(left)))));
            found |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit)))
                     << at;
        }
#else
        for (std::size_t i = 0; i < N; ++i)
            if (codes >> static_cast<unsigned>(slots_[i]) & 1U)
                found |= std::uint64_t{1} << i;
#endif
        found &= n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        return found == 0 ? 0 : std::countr_zero(found) + 1;
    }
    /// Sets slots 1 to `count` to one card (none for a count below 1).
    void fill(int count, Card c) {
        const std::size_t n = checked(count);
        for (std::size_t i = 0; i < n; ++i)
            held_ -= unitOf(slots_[i]);
        held_ += n * unitOf(c);
        std::fill_n(slots_.begin(), n, c);
        orderAfterRewrite(count, c >= Card::Envelopment ? count : 0);
    }
    /// Sorts slots 1 to `count` into ascending order of their codes.
    void sort(int count) {
        const std::span<Card> range{slots_.data(), checked(count)};
        std::array<int, 8> each{};
        for (const Card c : range)
            ++each[static_cast<std::size_t>(c)];
        auto to = range.begin();
        for (std::size_t code = 0; code < each.size(); ++code)
            to = std::fill_n(to, each[code], static_cast<Card>(code));
        orderAfterRewrite(count, count > 0 && range.back() >= Card::Envelopment ? count : 0);
    }
    /// True when slots 1 to `count` hold every card of the slots, in ascending order of
    /// their codes (an empty or reset slot between them aside): what the slots hold then
    /// tells everything that order tells.
    bool inOrderWithin(int count) const {
        return orderedTo_ <= count;
    }
    /// How many of the six cards the slots hold, all N of them: a byte for each card, at
    /// eight times its code; the reset slots are counted at theirs, the empty ones nowhere.
    std::uint64_t held() const {
        return held_;
    }
    /// How many copies of a card (or reset slots) the slots hold.
    int heldOf(Card c) const {
        return static_cast<int>(held_ >> (8 * static_cast<unsigned>(c)) & 0xff);
    }
    /// How many cards the slots hold, all six together.
    int cardCount() const {
        const std::uint64_t cards = held_ >> (8 * static_cast<unsigned>(Card::Envelopment));
        return static_cast<int>(cards * 0x0101010101010101ULL >> 56);
    }

  private:
    // After slots 1 to `count` were rewritten in order, their last card at `last` (0 for
    // none): where the counts tell that no card lies beyond them, that is the order; else
    // the slots are read through.
    void orderAfterRewrite(int count, int last) {
        int within = 0;
        for (const Card c : first(count))
            within += c >= Card::Envelopment ? 1 : 0;
        if (within == cardCount())
            orderedTo_ = static_cast<std::int8_t>(last);
        else
            findOrder();
    }
    // Notes the last slot that holds a card, when the cards up to it stand in order.
    void findOrder() {
        int last = 0;
        Card highest = Card::none;
        for (int i = 1; i <= N; ++i) {
            const Card c = slots_[static_cast<std::size_t>(i - 1)];
            if (c < Card::Envelopment)
                continue;
            if (c < highest) {
                orderedTo_ = unordered;
                return;
            }
            highest = c;
            last = i;
        }
        orderedTo_ = static_cast<std::int8_t>(last);
    }
    static constexpr std::int8_t unordered = N + 1;
    static constexpr std::uint64_t unitOf(Card c) {
        return c == Card::none ? 0 : std::uint64_t{1} << (8 * static_cast<unsigned>(c));
    }
    static std::size_t checked(int count) {
        if (count > N)
            throw std::out_of_range("a slot beyond the hand");
        return static_cast<std::size_t>(count < 0 ? 0 : count);
    }
    static void check(int i) {
        if (i < 1 || i > N)
            throw std::out_of_range("a slot beyond the hand");
    }
    std::array<Card, N> slots_{};
    /// The last slot holding a card, the cards up to it in order; `unordered` when that is
    /// not known.
    std::int8_t orderedTo_ = 0;
    std::uint64_t held_ = 0;
    static_assert(N < 127, "each card's count, and a slot's number, fit a byte");
};

using Hand = Slots<20>;
using Deck = Slots<48>;

/// The battle values that the pursuit window reads as well.
struct Cards {
    Card attackerCard = Card::none;
    Hand attackerHand;
    Hand defenderHand;
    double roundNumber = 0;
    Card decidingCard = Card::none;
    bool operator==(const Cards&) const = default;
};
