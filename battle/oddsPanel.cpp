#include "oddsPanel.h"

#include "app/announce.h"
#include "app/captiontext.h"
#include "app/handlers.h"
#include "app/look.h"
#include "odds/drive.h"
#include "odds/figures.h"

#include <QFontMetricsF>
#include <QMetaObject>
#include <QPointer>
#include <QShortcut>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {
const QString noBattle = QStringLiteral("No battle: draw one to see the odds.");
const QString workingOut = QStringLiteral("Working out the odds ...");
const QString battleWon = QStringLiteral("The battle is won.");
const QString battleLost = QStringLiteral("The battle is lost.");
const QString bestMark = QStringLiteral("best");
// Whose chance the figures are, and of what: with the defender's hand in view, or without
// looking at it, exactly or by an estimate (which has no best chance to give).
const QString bestPlay = QStringLiteral("Attacker's best");
const QString bestNotLooking = QStringLiteral("Best, not looking");
const QString estimated = QStringLiteral("Estimate, not looking");
const QString indent = QStringLiteral("   ");

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The chances of the ways as the panel shows them, by the same rule as the command line's.
odds::WayFigures figuresOf(const std::vector<odds::Choice>& choices, odds::Ends ends) {
    std::vector<double> chances;
    for (const odds::Choice& c : choices)
        chances.push_back(c.chance);
    return odds::wayFigures(chances, 1, ends);
}

QString percent(const std::string& figure) {
    return qs(figure) + QStringLiteral(" %");
}

// How far the estimates may lie from the truth: the widest side of any way's 95 % interval
// (a Wilson interval is not quite centred on its share).
QString estimateMargin(const std::vector<odds::Choice>& choices) {
    double half = 0;
    for (const odds::Choice& c : choices)
        half = std::max({half, c.high - c.chance, c.chance - c.low});
    return QStringLiteral(" \u00b1") + percent(odds::percentFigure(half, 1));
}

QString interval(const odds::Choice& c) {
    return QStringLiteral("95 % interval ") + qs(odds::percentFigure(c.low, 1)) +
           QStringLiteral(" to ") + percent(odds::percentFigure(c.high, 1));
}

// How a way of playing reads: under the heading of the card's ways where it has several,
// and whole when it is spoken.
struct WayWords {
    QString group;    // "Reserve as", "Probe, Tarvello plays as", or none
    QString subgroup; // a Reserve as Probe with the general: "Probe, Tarvello plays as"
    QString way;      // the card it plays as, or the card itself
    QString spoken;
};

WayWords wordsOf(const odds::Move& m, bool general) {
    const QString probeGroup = QStringLiteral("Probe, Tarvello plays as");
    const auto probeAs = [&] { return qs(odds::probeWay(m.probe)); };
    if (m.card == card::Reserve) {
        const QString as = qs(odds::reserveWay(m.reserve));
        if (m.reserve == ReserveOption::optP && general)
            return {QStringLiteral("Reserve as"), probeGroup, probeAs(),
                    QStringLiteral("Reserve as Probe, Tarvello plays it as ") + probeAs()};
        return {QStringLiteral("Reserve as"), {}, as, QStringLiteral("Reserve as ") + as};
    }
    if (m.card == card::Probe && general)
        return {
            probeGroup, {}, probeAs(), QStringLiteral("Probe, Tarvello plays it as ") + probeAs()};
    return {{}, {}, qs(nameOf(m.card)), qs(nameOf(m.card))};
}

} // namespace

QRect oddsPanelPlace() {
    return twipsRect(8475, 0, 2415, 3720);
}

OddsPanel::OddsPanel(const Battle& battle, QWidget* parent, odds::Worker::MakeSearch makeSearch)
    : QTextEdit(parent), battle_(battle) {
    setObjectName(QStringLiteral("oddsPanel"));
    // Right of the defender's hand and of the frames, and above where the pursuit window opens.
    setGeometry(oddsPanelPlace());
    setAccessibleName(QStringLiteral("Odds"));
    setFont(captionFont());
    // Drawn on the window's blue like a caption, but its text can be selected and copied.
    showAsCaption(this);
    document()->setDocumentMargin(2);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);

    // One key speaks the best ways, wherever the focus is in the window.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F2), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &OddsPanel::speakBest);

    startWorker(std::move(makeSearch));
}

void OddsPanel::startWorker(odds::Worker::MakeSearch makeSearch) {
    // The worker reports on its own thread; the result is shown on the window's, unless the
    // panel has gone by then or the worker has been replaced since.
    QPointer<OddsPanel> self(this);
    const int generation = ++generation_;
    worker_ = std::make_unique<odds::Worker>(
        [self, generation](const odds::Worker::Result& result) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, result] {
                    if (self && result.stopped)
                        ++self->stopped_;
                    if (self && self->generation_ == generation)
                        self->showResult(result);
                },
                Qt::QueuedConnection);
        },
        std::move(makeSearch));
    worker_->useLimits(limits_);
}

void OddsPanel::useLimits(const odds::NoLookLimits& limits) {
    limits_ = limits;
    worker_->useLimits(limits);
}

void OddsPanel::useSearch(odds::Worker::MakeSearch makeSearch) {
    working_ = false;
    workingOn_.reset();
    resultFor_.reset();
    worker_.reset();
    startWorker(std::move(makeSearch));
    follow();
}

OddsPanel::~OddsPanel() = default;

OddsPanel::Position OddsPanel::positionOf(const Battle& b) {
    // The frames' options and the list's pick are the user's to change between picks: they
    // change no chance. Showing or hiding the defender's hand changes which chances are shown.
    Position p{b.cards, b, b.lblDefenderHand.visible};
    p.state.frame1 = ReserveOption::none;
    p.state.tarvelloOption = ProbeOption::none;
    p.state.cmbAttacker.currentIndex = -1;
    return p;
}

void OddsPanel::follow() {
    // Before the first draw, after Clear or a draw given up, there is nothing to work out,
    // whether the defender's hand is shown or not.
    if (!battle_.decided && (battle_.cmbAttacker.count() == 0 || !battle_.cmbAttacker.enabled))
        return say(noBattle);
    // With the defender's hand hidden the chances are those without looking, worked out from
    // what the play has shown (the worker never sees the hidden hand).
    if (battle_.decided)
        return say(*battle_.decided == Ending::defenderCannotMatch ? battleWon : battleLost);
    const Position now = positionOf(battle_);
    if (resultFor_ == now) {
        giveUp();
        return showChoices();
    }
    if (working_ && workingOn_ == now)
        return;
    job_ = worker_->start(battle_);
    working_ = true;
    workingOn_ = now;
    notice_ = workingOut;
    setShownText(workingOut, false);
    emit shown();
}

void OddsPanel::giveUp() {
    if (!working_)
        return;
    worker_->stop();
    working_ = false;
    workingOn_.reset();
}

void OddsPanel::say(const QString& notice) {
    giveUp();
    notice_ = notice;
    setShownText(notice, false);
    emit shown();
}

void OddsPanel::showResult(const odds::Worker::Result& result) {
    if (!working_ || result.job != job_)
        return; // a position that no longer stands
    working_ = false;
    if (!result.failure.empty()) {
        workingOn_.reset();
        return say(QStringLiteral("The odds could not be worked out: ") + qs(result.failure));
    }
    if (result.stopped)
        return; // the panel gave it up, or the worker is going
    resultFor_ = workingOn_;
    workingOn_.reset();
    choices_ = result.choices;
    kind_ = result.handSeen ? OddsKind::handInView
            : result.exact  ? OddsKind::notLooking
                            : OddsKind::estimated;
    estimatedBest_ = result.best;
    showChoices();
}

void OddsPanel::showChoices() {
    notice_.clear();
    setShownText(oddsLines(choices_, resultFor_->state.generalSide == GeneralSide::attacker, kind_,
                           estimatedBest_),
                 true);
    emit shown();
}

void OddsPanel::setShownText(const QString& text, bool figures) {
    // Set only when it changes, so that a selection in the text stays. A notice wraps; the
    // figures stand one way a line, so that a line too long for the panel shows as such
    // rather than making the panel scroll.
    if (toPlainText() == text)
        return;
    setWordWrapMode(figures ? QTextOption::NoWrap : QTextOption::WordWrap);
    setPlainText(text);
    if (!figures)
        return;
    // The chances stand in one column, right-aligned, with the best mark after them.
    const QFontMetricsF metrics(font());
    const qreal room = width() - 2 * document()->documentMargin() - 1;
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal chanceEnd = room - space - metrics.horizontalAdvance(bestMark);
    QTextBlockFormat columns;
    // The face's height a line, without the leading, so that every way of a full hand fits.
    columns.setLineHeight(std::floor(metrics.height()), QTextBlockFormat::FixedHeight);
    columns.setTabPositions({QTextOption::Tab(chanceEnd, QTextOption::RightTab),
                             QTextOption::Tab(chanceEnd + space, QTextOption::LeftTab)});
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(columns);
}

void OddsPanel::speakBest() try {
    if (handler::questionOpen())
        return;
    const QString text = bestSaying();
    announce(text, window());
    emit spoken(text);
} catch (...) {
    handler::reportFailure(__func__);
}

QString OddsPanel::bestSaying() const {
    if (!notice_.isEmpty() || !resultFor_)
        return notice_;
    return bestWords(choices_, resultFor_->state.generalSide == GeneralSide::attacker, kind_,
                     estimatedBest_);
}

QString oddsLines(const std::vector<odds::Choice>& choices, bool general, OddsKind kind,
                  const std::vector<bool>& estimatedBest) {
    // Short signs near the ends, so that every figure fits the panel's column.
    odds::WayFigures figures = figuresOf(choices, odds::Ends::signs);
    if (kind == OddsKind::estimated)
        figures.best = estimatedBest;
    QStringList lines{kind == OddsKind::estimated
                          ? estimated + estimateMargin(choices)
                          : (kind == OddsKind::handInView ? bestPlay : bestNotLooking) +
                                QLatin1Char('\t') + percent(figures.bestFigure)};
    QString group, subgroup;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const WayWords w = wordsOf(choices[i].move, general);
        if (w.group != group) {
            if (!w.group.isEmpty())
                lines << w.group;
            subgroup.clear();
        }
        if (w.subgroup != subgroup && !w.subgroup.isEmpty())
            lines << indent + w.subgroup;
        group = w.group;
        subgroup = w.subgroup;
        QString line =
            QString(indent).repeated((group.isEmpty() ? 0 : 1) + (subgroup.isEmpty() ? 0 : 1)) +
            w.way + QLatin1Char('\t') + percent(figures.figures[i]);
        if (figures.best[i])
            line += QLatin1Char('\t') + bestMark;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString bestWords(const std::vector<odds::Choice>& choices, bool general, OddsKind kind,
                  const std::vector<bool>& estimatedBest) {
    const odds::WayFigures figures = figuresOf(choices, odds::Ends::words);
    const std::vector<bool>& best = kind == OddsKind::estimated ? estimatedBest : figures.best;
    QStringList ways;
    std::size_t first = choices.size(), top = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (best[i]) {
            ways << wordsOf(choices[i].move, general).spoken;
            first = std::min(first, i);
        }
        if (choices[i].chance > choices[top].chance)
            top = i;
    }
    if (kind == OddsKind::handInView)
        return QStringLiteral("Best: ") + ways.join(QStringLiteral(" or ")) + QStringLiteral(", ") +
               percent(figures.bestFigure);
    if (kind == OddsKind::notLooking)
        return QStringLiteral("Best without looking: ") + ways.join(QStringLiteral(" or ")) +
               QStringLiteral(", ") + percent(figures.bestFigure);
    if (first < choices.size())
        return QStringLiteral("Best without looking, estimated: ") +
               ways.join(QStringLiteral(" or ")) + QStringLiteral(", ") +
               percent(figures.figures[first]) + QStringLiteral(", ") + interval(choices[first]);
    // An estimate whose intervals do not part: no way is named best.
    return QStringLiteral("Without looking, estimated: no way is clearly best; highest ") +
           wordsOf(choices[top].move, general).spoken + QStringLiteral(", ") +
           percent(figures.figures[top]) + QStringLiteral(", ") + interval(choices[top]);
}
