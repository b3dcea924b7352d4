#pragma once
#include <array>
#include <string>

/// The six card names, exactly as the messages and lists show them.
namespace card {
inline const std::string FrontalAssault = "Frontal Assault";
inline const std::string FlankLeft = "Flank Left";
inline const std::string FlankRight = "Flank Right";
inline const std::string Probe = "Probe";
inline const std::string Envelopment = "Envelopment";
inline const std::string Reserve = "Reserve";
} // namespace card

/// A flank or an envelopment, which a general's Probe may answer.
inline bool probeAnswers(const std::string& played) {
    return played == card::FlankRight || played == card::Envelopment || played == card::FlankLeft;
}

/// Numbered text slots 1 to N. A slot outside 1..N is a fault in the rules, so reaching for
/// one throws rather than touching memory beyond the hand.
template <int N> class Slots {
  public:
    static constexpr int size = N;
    std::string& operator()(int i) { return slots_.at(static_cast<std::size_t>(i - 1)); }
    const std::string& operator()(int i) const {
        return slots_.at(static_cast<std::size_t>(i - 1));
    }
    bool operator==(const Slots&) const = default;

  private:
    std::array<std::string, N> slots_{};
};

using Hand = Slots<20>;
using Deck = Slots<48>;

/// The battle values that the pursuit window reads as well.
struct Cards {
    std::string attackerCard;
    Hand attackerHand;
    Hand defenderHand;
    double roundNumber = 0;
    std::string decidingCard;
};
