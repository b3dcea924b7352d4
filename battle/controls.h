#pragma once
#include "cards.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

/// What the rules see of a drop-down list of cards: its items, the picked one and whether it
/// is enabled. A rebuild leaves nothing picked. A list never holds more cards than a hand.
struct ComboList {
    static constexpr int capacity = Hand::size;
    int currentIndex = -1;
    bool enabled = true;

    /// The picked item's card, or none when nothing is picked.
    Card text() const {
        return currentIndex >= 0 && currentIndex < count_
                   ? items_[static_cast<std::size_t>(currentIndex)]
                   : Card::none;
    }
    int count() const { return count_; }
    /// The item at index i (from 0); an index beyond the list throws.
    Card item(int i) const {
        if (i < 0 || i >= count_)
            throw std::out_of_range("an item beyond the list");
        return items_[static_cast<std::size_t>(i)];
    }
    /// The items in list order.
    std::vector<Card> items() const { return {items_.begin(), items_.begin() + count_}; }
    /// The index of the first item of this card, or -1.
    int indexOf(Card c) const {
        for (int i = 0; i < count_; ++i)
            if (items_[static_cast<std::size_t>(i)] == c)
                return i;
        return -1;
    }
    void clear() {
        count_ = 0;
        currentIndex = -1;
    }
    /// Lists the cards held in a hand's slots, in slot order.
    void listHeld(std::span<const Card> hand) {
        if (hand.size() > static_cast<std::size_t>(capacity))
            throw std::length_error("a list of more cards than a hand holds");
        clear();
        // No branch on the card (the hands are random), and the count kept in a register.
        std::size_t n = 0;
        for (const Card c : hand) {
            items_[n] = c;
            n += c != Card::none ? 1 : 0;
        }
        count_ = static_cast<std::int8_t>(n);
    }
    /// As listHeld over slots 1 to `count` of a hand; where the hand's cards all stand there
    /// in order (and no slot is a reset one), the list is those cards kind by kind, worked out
    /// from what the hand holds without reading its slots.
    void listHeld(const Hand& hand, int count) {
#if defined(__SSE2__)
        if (hand.inOrderWithin(count) && hand.heldOf(Card::cleared) == 0) {
            clear();
            // Item j is the first card plus the number of kinds whose cards all come before j.
            const std::uint64_t held =
                hand.held() >> (8 * static_cast<unsigned>(Card::Envelopment));
            const __m128i low = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i high = _mm_add_epi8(low, _mm_set1_epi8(capacity - 16));
            __m128i a = _mm_set1_epi8(static_cast<char>(Card::Envelopment)), b = a;
            unsigned upTo = 0;
            for (unsigned k = 0; k + 1 < static_cast<unsigned>(kindCount); ++k) {
                upTo += static_cast<unsigned>(held >> (8 * k) & 0xff);
                // j >= upTo, as j > upTo - 1: the compares are signed, the numbers small.
                const __m128i last = _mm_set1_epi8(static_cast<char>(upTo - 1));
                a = _mm_sub_epi8(a, _mm_cmpgt_epi8(low, last));
                b = _mm_sub_epi8(b, _mm_cmpgt_epi8(high, last));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(items_.data()), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(items_.data() + capacity - 16), b);
            count_ = static_cast<std::int8_t>(hand.cardCount());
            return;
        }
#endif
        listHeld(hand.first(count));
    }
    void addItem(Card item) {
        if (count_ == capacity)
            throw std::length_error("a list of more cards than a hand holds");
        items_[static_cast<std::size_t>(count_++)] = item;
    }
    bool operator==(const ComboList& o) const {
        return currentIndex == o.currentIndex && enabled == o.enabled && count_ == o.count_ &&
               std::equal(items_.begin(), items_.begin() + count_, o.items_.begin());
    }

  private:
    std::array<Card, capacity> items_{};
    std::int8_t count_ = 0;
};

/// What the rules see of a label. A carriage return in the caption starts a new line.
struct Label {
    std::string caption;
    bool visible = true;
};

/// The options of the frame "Play Attacker Reserve cards as ...".
enum class ReserveOption : std::uint8_t { none, optEnv, optFL, optFR, optFA, optP };

/// The options of the frame "Tarvello plays probe as...".
enum class ProbeOption : std::uint8_t {
    none,
    optTarvelloProbe,
    optTarvelloEnv,
    optTarvelloFL,
    optTarvelloFR
};

/// An option of a frame: the control that shows it and the card it plays a Reserve or the
/// general's Probe as (its caption too).
template <typename Option> struct Way {
    Option option;
    const char* control;
    Card card;
};

/// The Reserve's options, in the order the rules test them.
inline constexpr std::array<Way<ReserveOption>, 5> reserveWays{{
    {ReserveOption::optEnv, "optEnv", card::Envelopment},
    {ReserveOption::optFA, "optFA", card::FrontalAssault},
    {ReserveOption::optFL, "optFL", card::FlankLeft},
    {ReserveOption::optFR, "optFR", card::FlankRight},
    {ReserveOption::optP, "optP", card::Probe},
}};

/// The general's options: the three he converts a Probe by, in the order the rules test them,
/// then the one that keeps it a Probe.
inline constexpr std::array<Way<ProbeOption>, 4> probeWays{{
    {ProbeOption::optTarvelloEnv, "optTarvelloEnv", card::Envelopment},
    {ProbeOption::optTarvelloFR, "optTarvelloFR", card::FlankRight},
    {ProbeOption::optTarvelloFL, "optTarvelloFL", card::FlankLeft},
    {ProbeOption::optTarvelloProbe, "optTarvelloProbe", card::Probe},
}};

/// The card an option plays as; nothing for none chosen.
template <typename Option, std::size_t N>
std::optional<Card> cardOf(const std::array<Way<Option>, N>& ways, Option option) {
    for (const auto& way : ways)
        if (way.option == option)
            return way.card;
    return std::nullopt;
}
inline std::optional<Card> cardOf(ReserveOption option) {
    return cardOf(reserveWays, option);
}
inline std::optional<Card> cardOf(ProbeOption option) {
    return cardOf(probeWays, option);
}

/// The line break of a caption: a single carriage return.
inline constexpr char CR = '\r';
