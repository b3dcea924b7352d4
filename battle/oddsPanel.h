#pragma once
// The attacker's odds beside the battle: the chance of winning with best play and, for every
// way of playing each card in the attacker's list, the chance of winning if it is played now
// and best afterwards, worked out away from the window: with the defender's hand in view, or
// while it is hidden without looking, over the hands he may hold.
#include "battle/battle.h"
#include "odds/worker.h"

#include <QTextEdit>
#include <memory>
#include <optional>
#include <vector>

/// Which figures the panel shows: worked out with the defender's hand in view, or without
/// looking at it, exact or estimated (each way's chance then a share of battles with its
/// interval).
enum class OddsKind { handInView, notLooking, estimated };

/// The panel's figures for the ways of playing now (in list order, with their chances): the
/// attacker's best chance first (its words say which figures they are; an estimate gives
/// instead how far its shares may lie), then each way, grouped under its card, the best ones
/// marked (for an estimate those of `estimatedBest`). `general`: the general stands beside the
/// attacker.
QString oddsLines(const std::vector<odds::Choice>& choices, bool general,
                  OddsKind kind = OddsKind::handInView,
                  const std::vector<bool>& estimatedBest = {});
/// What the key speaks of the same ways: the best ones and their chance, and which figures
/// they are.
QString bestWords(const std::vector<odds::Choice>& choices, bool general,
                  OddsKind kind = OddsKind::handInView,
                  const std::vector<bool>& estimatedBest = {});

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
    /// The limits of the odds without looking from now on (for tests that need them to take
    /// long, or to be estimated).
    void useLimits(const odds::NoLookLimits& limits);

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
        bool handShown;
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
    OddsKind kind_ = OddsKind::handInView;
    std::vector<bool> estimatedBest_;
    odds::NoLookLimits limits_;
    std::unique_ptr<odds::Worker> worker_; // last: stopped and joined first
};
