#pragma once
#include "battle/waylandsurface.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

/// The battle log: the battle so far in plain words, one line a step, in a window of its own
/// beside the main window. The main window hands it the whole telling after every change; the
/// log appends the lines it has not shown yet and leaves the rest, and the cursor, alone.
/// Close hides it; the same window is shown again. Given the main window as its owner it
/// stays in front of it, which is shown maximised, while the battle is played there.
class fmLog : public LeavesTheScreenFirst<QDialog> {
    Q_OBJECT
  public:
    explicit fmLog(QWidget* owner = nullptr);

    /// Shows the window without blocking, restored and in front, the focus on the text.
    void showLog();
    /// The log as it stands: lines beyond the ones shown are appended; a telling that no longer
    /// begins with the lines shown (a new draw, a Clear) starts the text afresh.
    void follow(const std::vector<std::string>& lines);
    /// The whole log as text, a line feed between lines.
    QString text() const;

    /// Puts the whole log on the clipboard.
    void cmdCopy_Click();
    void cmdClose_Click();

  private:
    void stripe();

    QPlainTextEdit* txtLog;
    QPushButton* cmdCopy;
    QPushButton* cmdClose;
    std::vector<std::string> shown_;
};
