#pragma once
#include "app/random.h"
#include "cards.h"
#include "controls.h"
#include "record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

/// Sorts slots 1..count into ascending character-code order, exchanging pairs as the draw does.
void sortHand(Hand& hand, int count);

/// The card the defender's counting rule takes from his slots (`taken` when it takes none):
/// slot by slot, and the same worked out from what a hand holds when its cards stand in order.
Card scannedCard(std::span<const Card> slots, Card taken);
Card countedCard(const Hand& hand, Card taken);

/// The draw's modal questions: a text prompt and a yes/no box.
class Questions {
  public:
    virtual ~Questions() = default;
    /// Shows a text prompt; gives the text typed, or the empty text on Cancel.
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    /// Shows a yes/no box with a question icon; true on Yes.
    virtual bool yesNo(const std::string& text, const std::string& title) = 0;
};

/// Shows the pursuit window without blocking: creates it when it does not exist, brings it to
/// the front when it does.
class PursuitDisplay {
  public:
    virtual ~PursuitDisplay() = default;
    virtual void showPursuit() = 0;
};

/// Where the general's once-per-battle Probe stands at the start of a pick.
inline constexpr GeneralSide noGeneral = GeneralSide::none;

/// What a draw's prompts take: the lowest and the highest number.
struct DrawRange {
    int low, high;
};
inline constexpr DrawRange attackerCardsRange{1, Hand::size}, attackerRatingRange{1, 6},
    defenderCardsRange{1, Hand::size}, defenderRatingRange{0, 6};

/// The defender's roll: the whole number 1 to 6 that a value r of the dice in [0, 1) makes.
constexpr int defenderRoll(double r) {
    return static_cast<int>(r * 6 + 1);
}
/// The attacker's roll from the same value, not rounded down, as a single-precision number.
constexpr double attackerRoll(double r) {
    return static_cast<float>(r * 6 + 1);
}

/// Whose die a pick waits for: it draws its dice only at the defender's tests of his
/// initiative and at the attacker's roll that ends each pass of his card.
enum class PickRoll : std::uint8_t { none, defender, attacker };

/// What a draw's four prompts and two questions are answered with.
struct DrawAnswers {
    int attackerCards = 1, attackerRating = 1, defenderCards = 1, defenderRating = 0;
    GeneralSide general = GeneralSide::none;
};

/// The battle's state: its variables and the state of the controls the rules touch. Plain
/// values only, so a copy is cheap: a search replays picks on copies of it. The cards shared
/// with the pursuit window live apart, in `Cards`.
struct BattleState {
    Deck deck;
    std::int16_t attackerCount = 0;
    std::int16_t defenderCount = 0;
    std::int16_t attackerTactical = 0;
    std::int16_t defenderTactical = 0;
    double cardMatched = 0;
    GeneralSide generalSide = noGeneral;
    Card defenderCard = Card::none;

    // The controls, as far as the rules read or write them.
    ComboList cmbAttacker;
    ComboList cmbDefender;
    bool fraTarvelloEnabled = true;
    ReserveOption frame1 = ReserveOption::none;
    ProbeOption tarvelloOption = ProbeOption::none;

    /// The die a pick under way waits for; none between picks.
    PickRoll awaiting = PickRoll::none;
    /// Whether the pick under way has opened the pursuit window.
    bool pursuitShown = false;

    /// The ending that `lblCard` announces; after a pick, the ending the window shows.
    std::optional<Ending> shown;
    /// The battle's first ending, which decides it: after "Cannot match ..., Attacker wins"
    /// with the list still enabled the battle is won, whatever a later pick shows.
    std::optional<Ending> decided;
    bool operator==(const BattleState&) const = default;
};
static_assert(std::is_trivially_copyable_v<BattleState>);

/// What the battle writes for a person to read: the captions, and the record of what happened
/// since the last reset.
struct BattleText {
    Label lblCard;
    Label lblDraw;
    Label lblDefenderHand;
    /// The defender's hand has been in view since the draw (or the last Clear).
    bool defenderSeen = false;
    /// Every step since the last reset (Clear, or the start of a draw).
    Record record;
};

/// The main window's battle: its state and the rules themselves. The procedures take no
/// arguments and return nothing; they work in place on this state, and the window shows it
/// afterwards.
class Battle : public BattleState, public BattleText {
  public:
    Battle(Cards& cards, RandomSource& random, Questions& questions, PursuitDisplay& pursuit);

    // Handlers and procedures, named as the window's.
    void Form_Load();
    void menDraw_Click();
    /// The draw of menDraw_Click with its prompts and questions answered by `a`, for battles
    /// dealt many at a time; an answer the prompts would not take is refused by throwing.
    void drawAs(const DrawAnswers& a);
    void menClear_Click();
    /// Deals the battle of the last completed draw again, with no prompt or question: the
    /// reset, then the same hands, ratings and general's place; the picks roll fresh dice.
    /// Does nothing before the first completed draw.
    void drawAgain();
    /// True once a draw has been completed: there is a battle to deal again.
    bool canDrawAgain() const { return lastDeal_.has_value(); }
    void menDef_Click() {
        lblDefenderHand.visible = true;
        defenderSeen = true;
    }
    void menHide_Click() { lblDefenderHand.visible = false; }
    void cmbAttacker_Click();
    /// The pick of cmbAttacker_Click in steps, for a search that chooses the dice itself:
    /// beginPick plays up to the first die, and rollPick plays each die `r` up to the next,
    /// while `awaiting` names one.
    void beginPick();
    void rollPick(double r);
    /// Whether the die awaited can change anything but the record: where it cannot, every
    /// value plays on the same.
    bool rollDecides() const;
    void AttackerPlay();
    void defenderPlay();
    void match();
    void buildDeck();

    /// Notes one press of "Pursue" in the record.
    void notePursuit(ForceSize size, const PursuitResult& result);

    Cards& cards;

    /// Off, no caption text is built (`shown` still follows), the draw's neither: for
    /// searches and setups that never read captions.
    bool writeCaptions = true;
    /// Off, nothing is appended to the record.
    bool keepRecord = true;

  private:
    void reservePlayAs();
    void generalProbeAs();
    bool askNumber(const char* prompt, const char* title, DrawRange range, std::int16_t& stored);
    void shuffle();
    /// The shuffle, then the deal from the top; noted as the battle to deal again.
    void deal();
    void dealTop();
    void defenderMatches(int k);
    void defenderRolls(double r);
    void attackerPasses();
    /// The defender's slot tested cannot answer the card played.
    void cannotMatch();
    void attackerRolls(double r);
    bool attackerMay() const;
    void endPick();
    bool defenderHoldsCard() const;
    void rebuildAttackerList();
    void showPursuit();
    template <typename Build> void sayCard(std::optional<Ending> ending, Build&& build);
    template <typename S> void note(S&& step) {
        if (keepRecord)
            record.emplace_back(std::forward<S>(step));
    }

    RandomSource& random_;
    Questions& questions_;
    PursuitDisplay& pursuit_;

    /// What the last completed draw dealt from: the deck as shuffled, the counts, the ratings
    /// and where the general stood.
    struct Deal {
        Deck deck;
        std::int16_t attackerCount, attackerTactical, defenderCount, defenderTactical;
        GeneralSide generalSide;
    };
    std::optional<Deal> lastDeal_;
};

/// Copies a whole battle, its cards and texts included, into another that plays on its own
/// dice, questions and pursuit window.
inline void copyState(Battle& to, const Battle& from) {
    static_cast<BattleState&>(to) = from;
    static_cast<BattleText&>(to) = from;
    to.cards = from.cards;
}

/// Copies what a pick plays on: the state and the cards, not the texts.
inline void copyPlay(Battle& to, const Battle& from) {
    static_cast<BattleState&>(to) = from;
    to.cards = from.cards;
}
