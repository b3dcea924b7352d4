#include "fmTarvello.h"

#include "app/announce.h"
#include "app/focuslinks.h"
#include "app/focusmark.h"
#include "app/handlers.h"
#include "app/images.h"
#include "app/look.h"
#include "battle/accessible.h"
#include "battle/fmLog.h"
#include "battle/oddsPanel.h"
#include "battle/telling.h"
#include "battle/widgets.h"
#include "help/fmHelp.h"
#include "pursuit/fmPursuit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace {
// The battle keeps a carriage return as its line break; a label needs a line feed.
QString captionText(const std::string& caption) {
    return qs(caption).replace(QChar(CR), QChar('\n'));
}

// Shows which option of a frame the battle has chosen; none chosen clears them all.
template <typename Option>
void showOption(const std::vector<std::pair<QRadioButton*, Option>>& options, Option chosen) {
    bool any = false;
    for (const auto& [button, value] : options)
        any = any || value == chosen;
    for (const auto& [button, value] : options) {
        button->setAutoExclusive(any);
        button->setChecked(value == chosen);
        button->setAutoExclusive(true);
    }
}

template <typename Option>
Option chosenOption(const std::vector<std::pair<QRadioButton*, Option>>& options) {
    for (const auto& [button, value] : options)
        if (button->isChecked())
            return value;
    return Option::none;
}
} // namespace

fmTarvello::fmTarvello(Battle& battle, DialogQuestions& questions, PursuitWindow& pursuit)
    : battle_(battle), questions_(questions), pursuit_(pursuit) {
    setObjectName(QStringLiteral("fmTarvello"));
    setWindowTitle(QStringLiteral("Verdalia"));
    buildControls();
    buildMenus();
    buildOddsItem();
    buildAgainItem();
    buildKeys();
    buildFocusOrder();
    markFocus(this);
    resize(px(10950), px(8040));
    questions.parent = this;
    questions.beforeAsk = [this] { showState(); };
    pursuit.returnFocusTo(this);
    // The prompt and the question are shown again and again, and close with the keyboard.
    unlinkClosingWindows();
    // Each press of Pursue goes into the battle's record, which the log tells.
    pursuit.notePursuits([this](ForceSize size, const PursuitResult& result) {
        battle_.notePursuit(size, result);
        followLog();
    });
}

fmTarvello::~fmTarvello() {
    delete help_;
    delete log_;
}

fmHelp* fmTarvello::helpWindow() const {
    return help_;
}

fmLog* fmTarvello::logWindow() const {
    return log_;
}

void fmTarvello::buildControls() {
    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("surface"));
    QPalette blue = surface->palette();
    blue.setColor(QPalette::Window, tarvelloBlue());
    surface->setPalette(blue);
    surface->setAutoFillBackground(true);
    surface->setFont(captionFont());
    setCentralWidget(surface);

    installAccessibleInterfaces();
    picHead = new PictureBox(surface);
    picHead->setObjectName(QStringLiteral("picHead"));
    picHead->setGeometry(twipsRect(4200, 120, 2295, 2655));
    // Named as the captions and the help call it ("Click on the head ..."); it is a button that
    // draws, from the mouse, the keyboard and assistive technology alike.
    picHead->setAccessibleName(QStringLiteral("Head"));
    picHead->setAccessibleDescription(QStringLiteral("Click to draw a battle"));
    picHead->setFocusPolicy(Qt::StrongFocus);
    picHead->setImage(portraitIcon(), QSize(148, 179));
    connect(picHead, &PictureBox::clicked, this, &fmTarvello::picHead_Click);

    Label3 = makeHeading(surface, "Label3", "Commentary", twipsRect(120, 120, 4095, 375));
    lblDraw = makeLabel(surface, "lblDraw", twipsRect(240, 960, 3495, 615));
    lblCard = makeLabel<CaptionLabel>(surface, "lblCard", twipsRect(240, 1800, 3615, 495));
    Label1 = makeHeading(surface, "Label1", "Attacker", twipsRect(240, 3120, 1575, 495));
    Label2 = makeHeading(surface, "Label2", "Defender", twipsRect(3960, 3120, 1575, 495));

    cmbAttacker =
        makeList(surface, "cmbAttacker", "Attacker's cards", twipsRect(240, 3600, 1815, 315));
    cmbDefender = makeList(surface, "cmbDefender", "Cards the defender has played",
                           twipsRect(3960, 3600, 1815, 315));
    Label1->setBuddy(cmbAttacker);
    Label2->setBuddy(cmbDefender);
    // A pick by the user only: rebuilding the list raises no activated().
    connect(cmbAttacker, &QComboBox::activated, this, &fmTarvello::cmbAttacker_Click);

    Frame1 = makeFrame(surface, "Frame1", "Play Attacker Reserve cards as ...",
                       twipsRect(240, 4080, 3495, 3255));
    const auto reserve = [this](ReserveOption option, QRect place) {
        return makeOption(Frame1, reserveWays, option, place, reserveButtons_);
    };
    optEnv = reserve(ReserveOption::optEnv, twipsRect(240, 360, 1575, 375));
    optFL = reserve(ReserveOption::optFL, twipsRect(240, 840, 1335, 495));
    optFR = reserve(ReserveOption::optFR, twipsRect(240, 1440, 1215, 375));
    optFA = reserve(ReserveOption::optFA, twipsRect(240, 1920, 1575, 495));
    optP = reserve(ReserveOption::optP, twipsRect(240, 2400, 975, 495));

    fraTarvello = makeFrame(surface, "fraTarvello", "Tarvello plays probe as...",
                            twipsRect(4080, 4080, 2775, 3255));
    const auto probe = [this](ProbeOption option, QRect place) {
        return makeOption(fraTarvello, probeWays, option, place, probeButtons_);
    };
    optTarvelloProbe = probe(ProbeOption::optTarvelloProbe, twipsRect(120, 480, 1455, 375));
    optTarvelloEnv = probe(ProbeOption::optTarvelloEnv, twipsRect(120, 960, 1455, 375));
    optTarvelloFL = probe(ProbeOption::optTarvelloFL, twipsRect(120, 1440, 1215, 375));
    optTarvelloFR = probe(ProbeOption::optTarvelloFR, twipsRect(120, 1920, 1335, 495));
    for (QGroupBox* frame : {Frame1, fraTarvello})
        for (QRadioButton* option : frame->findChildren<QRadioButton*>()) {
            connect(option, &QRadioButton::clicked, this, &fmTarvello::optionChosen);
            connect(option, &QRadioButton::toggled, this, &fmTarvello::changedUnderQuestion);
        }
    connect(cmbAttacker, &QComboBox::currentIndexChanged, this, &fmTarvello::changedUnderQuestion);

    lblDefenderHand =
        makeLabel<CaptionLabel>(surface, "lblDefenderHand", twipsRect(6840, 0, 1575, 5295));
    lblDefenderHand->setWordWrap(false);
}

void fmTarvello::buildFocusOrder() {
    // The head draws a battle and comes first; then the controls in the order a battle uses
    // them.
    QWidget* order[] = {picHead,       cmbAttacker,  cmbDefender, optEnv,           optFL,
                        optFR,         optFA,        optP,        optTarvelloProbe, optTarvelloEnv,
                        optTarvelloFL, optTarvelloFR};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void fmTarvello::Form_Load() try {
    // The battle does the load steps in their order: caption, options, hidden hand, disabled
    // frame, the seed and the deck.
    battle_.Form_Load();
    showState();
} catch (...) {
    failed(__func__);
}

void fmTarvello::Form_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) try {
    if (refused())
        return;
    if (button == Qt::RightButton)
        menDraw_Click();
} catch (...) {
    failed(__func__);
}

void fmTarvello::picHead_Click() try {
    if (refused())
        return;
    menDraw_Click();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menDraw_Click() try {
    if (refused())
        return;
    drawBy(&Battle::menDraw_Click);
} catch (...) {
    failed(__func__);
}

void fmTarvello::menAgain_Click() try {
    if (refused())
        return;
    drawBy(&Battle::drawAgain);
} catch (...) {
    failed(__func__);
}

void fmTarvello::drawBy(void (Battle::*draw)()) {
    takeOptions();
    forgetSpokenResults();
    (battle_.*draw)();
    showState();
    focusAfterDraw();
    // Only a completed draw lists the attacker's hand; one that ended early wrote no summary.
    if (battle_.cmbAttacker.count() > 0)
        announce(lblDraw->text(), this);
}

void fmTarvello::forgetSpokenResults() {
    // The battle thrown away leaves nothing of its results for a screen reader to find.
    silence(this);
    if (fmPursuit* pursuit = pursuit_.window())
        silence(pursuit);
}

void fmTarvello::focusAfterDraw() {
    // The next step after a completed draw is a pick; a draw given up leaves the lists empty
    // and the focus where the user had it.
    if (battle_.cmbAttacker.count() > 0)
        cmbAttacker->setFocus(Qt::OtherFocusReason);
}

void fmTarvello::menClear_Click() try {
    if (refused())
        return;
    takeOptions();
    forgetSpokenResults();
    battle_.menClear_Click();
    showState();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menDef_Click() try {
    if (refused())
        return;
    battle_.menDef_Click();
    showState();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menHide_Click() try {
    if (refused())
        return;
    battle_.menHide_Click();
    showState();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menHelp_Click() try {
    if (refused())
        return;
    if (!help_)
        help_ = new fmHelp();
    help_->showHelp();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menLog_Click() try {
    if (refused())
        return;
    if (!log_) {
        log_ = new fmLog(this);
        followLog();
    }
    log_->showLog();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menOdds_Click() try {
    if (refused())
        return;
    if (odds_) {
        delete odds_;
    } else {
        odds_ = new OddsPanel(battle_, centralWidget());
        // Right after the list whose cards it gives the chances of.
        setTabOrder(cmbAttacker, odds_);
        odds_->show();
    }
    showState();
} catch (...) {
    failed(__func__);
}

void fmTarvello::menEnd_Click() try {
    if (refused())
        return;
    if (!questions_.ask(QStringLiteral("Quit Tarvello?"), QStringLiteral("Tarvello")))
        return;
    closeOtherWindows();
    QCoreApplication::exit(0);
} catch (...) {
    failed(__func__);
}

void fmTarvello::cmbAttacker_Click(int picked) try {
    if (refused())
        return;
    const std::size_t pickStart = battle_.record.size();
    takeOptions();
    battle_.cmbAttacker.currentIndex = picked;
    battle_.cmbAttacker_Click();
    showState();
    // Every step of the pick that changes a hand or the initiative, then the caption it leaves,
    // which alone says no more than its last message.
    QStringList lines;
    for (const std::string& line :
         heardOfPick(battle_.record, pickStart, battle_.lblDefenderHand.visible))
        lines << QString::fromStdString(line);
    const QString told = (lines << lblCard->text()).join(QLatin1Char('\n'));
    // The battle's end brings the pursuit window to the front, and the focus with it.
    if (std::get<step::PickEnded>(battle_.record.back()).pursuitShown)
        announce(told, pursuit_.window());
    else
        announce(told, this);
} catch (...) {
    failed(__func__);
}

void fmTarvello::optionChosen() try {
    if (refused())
        return;
    takeOptions();
} catch (...) {
    failed(__func__);
}

bool fmTarvello::refused() {
    if (!handler::questionOpen())
        return false;
    // A list item or an option that was changed under the question goes back to the battle's.
    showState();
    return true;
}

void fmTarvello::changedUnderQuestion() {
    // Assistive technology can change a control without a click, which runs no handler; while
    // a question is open the control goes back to what the battle holds, once this change is
    // done.
    if (handler::questionOpen())
        QTimer::singleShot(0, this, [this] { refused(); });
}

void fmTarvello::failed(const char* name) noexcept {
    handler::reportFailure(name);
    try {
        showState();
    } catch (...) {
        handler::reportFailure(name);
    }
}

void fmTarvello::mouseReleaseEvent(QMouseEvent* event) {
    // Labels, frames and the portrait pass a release on to the window: only a release over
    // the bare surface counts as one over the window.
    QWidget* under = childAt(event->position().toPoint());
    if (under == centralWidget())
        Form_MouseUp(event->button(), event->modifiers(), event->position().toPoint());
    else
        QMainWindow::mouseReleaseEvent(event);
}

void fmTarvello::closeEvent(QCloseEvent* event) {
    // The close box asks nothing; the pursuit, help and log windows go with the main window,
    // so the program ends.
    closeOtherWindows();
    event->accept();
}

void fmTarvello::closeOtherWindows() {
    if (fmPursuit* pursuit = pursuit_.window())
        pursuit->close();
    if (help_)
        help_->close();
    if (log_)
        log_->close();
}

void fmTarvello::takeOptions() {
    battle_.frame1 = chosenOption(reserveButtons_);
    battle_.tarvelloOption = chosenOption(probeButtons_);
}

void fmTarvello::showState() {
    const auto showList = [](QComboBox* list, const ComboList& state) {
        QStringList items;
        for (const Card item : state.items())
            items << qs(nameOf(item));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        if (shown != items) {
            list->clear();
            list->addItems(items);
        }
        // Set only when it differs: an empty list told again that nothing is picked reports a
        // change all the same, which under an open question would put the window back again
        // and again.
        const int picked = state.currentIndex < list->count() ? state.currentIndex : -1;
        if (list->currentIndex() != picked)
            list->setCurrentIndex(picked);
        list->setEnabled(state.enabled);
    };
    // A lost battle disables the attacker's list; the focus goes to the head, which draws the
    // next battle, rather than wherever the toolkit would move it next.
    if (!battle_.cmbAttacker.enabled && focusWidget() == cmbAttacker)
        picHead->setFocus(Qt::OtherFocusReason);
    showList(cmbAttacker, battle_.cmbAttacker);
    showList(cmbDefender, battle_.cmbDefender);

    lblCard->setText(captionText(battle_.lblCard.caption));
    lblDraw->setText(captionText(battle_.lblDraw.caption));
    // Hidden, the label keeps no text: assistive technology reads hidden labels too.
    lblDefenderHand->setText(
        battle_.lblDefenderHand.visible ? captionText(battle_.lblDefenderHand.caption) : QString());
    lblDefenderHand->setVisible(battle_.lblDefenderHand.visible);
    fraTarvello->setEnabled(battle_.fraTarvelloEnabled);

    showOption(reserveButtons_, battle_.frame1);
    showOption(probeButtons_, battle_.tarvelloOption);
    followLog();

    menOdds->setChecked(odds_ != nullptr);
    menAgain->setEnabled(battle_.canDrawAgain());
    oddsOffKey_->setEnabled(!odds_);
    if (statusBar_)
        statusBar_->clearMessage();
    if (odds_)
        odds_->follow();
}

void fmTarvello::followLog() {
    if (!log_)
        return;
    // Told anew in the current view: hiding the hand takes its slots out of every line.
    log_->follow(tellRecord(battle_.record, battle_.lblDefenderHand.visible));
}
