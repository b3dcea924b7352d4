#pragma once
#include "battle/battle.h"
#include "battle/dialogquestions.h"
#include "battle/picturebox.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class QShortcut;
class QStatusBar;
class fmHelp;
class fmLog;
class OddsPanel;
class PursuitWindow;
class LogReview;

/// The main window: shows the battle's state and passes the user's picks and answers in.
/// Each handler copies the user's choices into the battle, runs the battle's procedure and
/// shows the battle's state again.
class fmTarvello : public QMainWindow {
    Q_OBJECT
  public:
    fmTarvello(Battle& battle, DialogQuestions& questions, PursuitWindow& pursuit);
    ~fmTarvello() override;

    // Handlers, named as the battle's.
    void Form_Load();
    void Form_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void picHead_Click();
    void menDraw_Click();
    void menClear_Click();
    void menDef_Click();
    void menHide_Click();
    void menHelp_Click();
    void menLog_Click();
    void menOdds_Click();
    void menEnd_Click();
    /// Play > Same Hands Again: the battle just fought dealt again, with no prompt.
    void menAgain_Click();
    void cmbAttacker_Click(int picked);
    /// The odds' key while the odds are off: says so, and how to turn them on.
    void oddsOff_Key();

    /// The help window, once it has been opened.
    fmHelp* helpWindow() const;
    /// The battle log, once it has been opened.
    fmLog* logWindow() const;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void buildOddsItem();
    void buildAgainItem();
    void buildKeys();
    /// A draw, or the same hands again, by the battle's procedure `draw`: the window shows the
    /// hands dealt, and the focus and the spoken summary follow.
    void drawBy(void (Battle::*draw)());
    /// Empties what a screen reader could still find of the battle's spoken results.
    void forgetSpokenResults();
    void buildFocusOrder();
    void focusAfterDraw();
    void takeOptions();
    /// An option button clicked: the battle takes the choices of both frames.
    void optionChosen();
    /// True while a question is open: the handler must do nothing; the widgets show the battle
    /// again.
    bool refused();
    void changedUnderQuestion();
    /// After a handler failed: reports it and shows the battle as it stands.
    void failed(const char* name) noexcept;
    void showState();
    /// The open log tells the battle's record as it stands, and the review once it has come.
    void followLog();
    /// A review of the battle has come.
    void reviewDone(std::uint64_t job, std::vector<std::string> lines);
    void closeOtherWindows();

    Battle& battle_;
    DialogQuestions& questions_;
    PursuitWindow& pursuit_;
    QPointer<fmHelp> help_;
    QPointer<fmLog> log_;
    // Once the battle is decided, the review of its picks that the log tells.
    std::unique_ptr<LogReview> review_;

    PictureBox* picHead = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblDraw = nullptr;
    QLabel* lblCard = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbAttacker = nullptr;
    QComboBox* cmbDefender = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optEnv = nullptr;
    QRadioButton* optFL = nullptr;
    QRadioButton* optFR = nullptr;
    QRadioButton* optFA = nullptr;
    QRadioButton* optP = nullptr;
    QGroupBox* fraTarvello = nullptr;
    QRadioButton* optTarvelloProbe = nullptr;
    QRadioButton* optTarvelloEnv = nullptr;
    QRadioButton* optTarvelloFL = nullptr;
    QRadioButton* optTarvelloFR = nullptr;
    // Each frame's buttons with the options they stand for.
    std::vector<std::pair<QRadioButton*, ReserveOption>> reserveButtons_;
    std::vector<std::pair<QRadioButton*, ProbeOption>> probeButtons_;
    QLabel* lblDefenderHand = nullptr;
    QAction* menEnd = nullptr;
    QMenu* menPlay = nullptr;
    QAction* menDraw = nullptr;
    QAction* menClear = nullptr;
    QAction* menDef = nullptr;
    QAction* menHide = nullptr;
    QAction* menHelp = nullptr;
    QAction* menLog = nullptr;
    QAction* menOdds = nullptr;
    QAction* menAgain = nullptr;
    QShortcut* oddsOffKey_ = nullptr;
    QStatusBar* statusBar_ = nullptr; // shown once the odds' key has had something to say
    QPointer<OddsPanel> odds_;
};
