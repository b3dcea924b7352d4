#pragma once
#include "app/random.h"
#include "cards.h"
#include "controls.h"
#include "record.h"

#include <cstdint>
#include <optional>
#include <string>

/// Sorts slots 1..count into ascending character-code order, exchanging pairs as the draw does.
void sortHand(Hand& hand, int count);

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

/// The battle's copyable state: its variables, the state of the controls the rules touch, and
/// the record of what happened since the last reset. The cards shared with the pursuit window
/// live apart, in `Cards`.
struct BattleState {
    Deck deck;
    std::int16_t attackerCount = 0;
    std::int16_t defenderCount = 0;
    std::int16_t attackerTactical = 0;
    std::int16_t defenderTactical = 0;
    double cardMatched = 0;
    std::string generalSide;
    std::string defenderCard;

    // The controls, as far as the rules read or write them.
    ComboList cmbAttacker;
    ComboList cmbDefender;
    Label lblCard;
    Label lblDraw;
    Label lblDefenderHand;
    bool fraTarvelloEnabled = true;
    ReserveOption frame1 = ReserveOption::none;
    ProbeOption tarvelloOption = ProbeOption::none;

    /// Every step since the last reset (Clear, or the start of a draw).
    Record record;
    /// The ending that `lblCard` announces; after a pick, the ending the window shows.
    std::optional<Ending> shown;
    /// The battle's first ending, which decides it: after "Cannot match ..., Attacker wins"
    /// with the list still enabled the battle is won, whatever a later pick shows.
    std::optional<Ending> decided;
};

/// The main window's battle: its state and the rules themselves. The procedures take no
/// arguments and return nothing; they work in place on this state, and the window shows it
/// afterwards.
class Battle : public BattleState {
  public:
    Battle(Cards& cards, RandomSource& random, Questions& questions, PursuitDisplay& pursuit);

    // Handlers and procedures, named as the window's.
    void Form_Load();
    void menDraw_Click();
    void menClear_Click();
    /// Deals the battle of the last completed draw again, with no prompt or question: the
    /// reset, then the same hands, ratings and general's place; the picks roll fresh dice.
    /// Does nothing before the first completed draw.
    void drawAgain();
    /// True once a draw has been completed: there is a battle to deal again.
    bool canDrawAgain() const { return lastDeal_.has_value(); }
    void menDef_Click() { lblDefenderHand.visible = true; }
    void menHide_Click() { lblDefenderHand.visible = false; }
    void cmbAttacker_Click();
    void AttackerPlay();
    void defenderPlay();
    void match();
    void buildDeck();

    /// Notes one press of "Pursue" in the record.
    void notePursuit(ForceSize size, const PursuitResult& result);

    Cards& cards;

    /// Off, no caption text is built (`shown` still follows): for searches that never read
    /// captions.
    bool writeCaptions = true;
    /// Off, nothing is appended to the record.
    bool keepRecord = true;

  private:
    void reservePlayAs();
    void generalProbeAs();
    bool askNumber(const char* prompt, const char* title, int low, int high, std::int16_t& stored);
    void shuffle();
    void deal();
    void defenderMatches(int k);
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
    bool pursuitShown_ = false;

    /// What the last completed draw dealt from: the deck as shuffled, the counts, the ratings
    /// and where the general stood.
    struct Deal {
        Deck deck;
        std::int16_t attackerCount, attackerTactical, defenderCount, defenderTactical;
        std::string generalSide;
    };
    std::optional<Deal> lastDeal_;
};

/// Copies a whole battle, its cards included, into another that plays on its own dice,
/// questions and pursuit window.
inline void copyState(Battle& to, const Battle& from) {
    static_cast<BattleState&>(to) = from;
    to.cards = from.cards;
}
