#pragma once
#include "battle/waylandsurface.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

/// The battle log: the battle so far in plain words, one step an item of a list, in a window of
/// its own beside the main window. Each step is one item however the window is sized, so the
/// arrow keys and a screen reader go step by step, never by the pieces a wrapped line makes.
/// The main window hands it the whole telling after every change; the log appends the steps it
/// has not shown yet and leaves the rest, and the current step, alone. Close hides it; the same
/// window is shown again. Given the main window as its owner it stays in front of it, which is
/// shown maximised, while the battle is played there.
class fmLog : public LeavesTheScreenFirst<QDialog> {
    Q_OBJECT
  public:
    explicit fmLog(QWidget* owner = nullptr);

    /// Shows the window without blocking, restored and in front, the focus on the newest step.
    void showLog();
    /// The log as it stands: steps beyond the ones shown are appended; steps told otherwise
    /// (the defender's hand shown or hidden, a new draw, a Clear) change where they stand.
    void follow(const std::vector<std::string>& lines);
    /// The whole log as text, each step a line ending in a line feed.
    QString text() const;

    /// Puts the whole log on the clipboard, and says so.
    void cmdCopy_Click();
    void cmdClose_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Copy in the list's menu, or Ctrl+C: the steps selected, in their order.
    void copySteps();
    void copied(const QString& text, const QString& said);

    QListWidget* lstLog;
    QLabel* lblCopied;
    QPushButton* cmdCopy;
    QPushButton* cmdClose;
    std::vector<std::string> shown_;
};
