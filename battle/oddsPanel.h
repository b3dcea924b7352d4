#pragma once
// The attacker's odds beside the battle: the chance of winning with best play and, for every
// way of playing each card in the attacker's list, the chance of winning if it is played now
// and best afterwards, worked out away from the window.
#include "battle/battle.h"
#include "odds/worker.h"

#include <QTextEdit>
#include <memory>
#include <optional>
#include <vector>

/// The panel's figures for the ways of playing now (in list order, with their chances): the
/// attacker's best chance first, then each way, grouped under its card, the best ones marked.
/// `general`: the general stands beside the attacker.
QString oddsLines(const std::vector<odds::Choice>& choices, bool general);
/// What the key speaks of the same ways: the best ones and their chance.
QString bestWords(const std::vector<odds::Choice>& choices, bool general);

/// The panel's place on the main window's surface: right of the defender's hand, above the
/// pursuit window's place.
QRect oddsPanelPlace();

class OddsPanel : public QTextEdit {
    Q_OBJECT
  public:
    /// The panel for `battle`, in its place on the window's surface `parent`. `makeSearch`
    /// gives the search (the fast exact one when empty).
    OddsPanel(const Battle& battle, QWidget* parent, odds::Worker::MakeSearch makeSearch = {});
    ~OddsPanel() override;

    /// Shows the battle as it stands: a position not yet worked out is started, one under
    /// way that no longer stands is given up.
    void follow();
    /// What the key speaks: the best ways with their chance, or what the panel says instead.
    QString bestSaying() const;
    /// The key's handler (F2): speaks bestSaying() once.
    void speakBest();
    /// True while the odds of the battle as it stands are worked out.
    bool working() const { return working_; }
    /// True while a search runs, also one given up that has not stopped yet.
    bool searching() const { return worker_->busy(); }
    /// Searches given up that have stopped, since the panel was made.
    int searchesStopped() const { return stopped_; }
    /// Works out the odds by the searches `makeSearch` gives from now on (for tests that need
    /// a search that takes long).
    void useSearch(odds::Worker::MakeSearch makeSearch);

  signals:
    /// The panel shows the odds of a position, or why it shows none.
    void shown();
    /// The key spoke `text`.
    void spoken(const QString& text);

  private:
    /// What the odds of a position depend on, and what the panel shows of it.
    struct Position {
        Cards cards;
        BattleState state;
        bool operator==(const Position&) const = default;
    };
    static Position positionOf(const Battle& b);
    void showResult(const odds::Worker::Result& result);
    void giveUp();
    void say(const QString& notice);
    void showChoices();
    void setShownText(const QString& text, bool figures);
    void startWorker(odds::Worker::MakeSearch makeSearch);

    const Battle& battle_;
    QString notice_;
    bool working_ = false;
    std::uint64_t job_ = 0;
    int generation_ = 0;
    int stopped_ = 0;
    std::optional<Position> workingOn_, resultFor_;
    std::vector<odds::Choice> choices_;
    std::unique_ptr<odds::Worker> worker_; // last: stopped and joined first
};
