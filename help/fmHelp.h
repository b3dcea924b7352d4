#pragma once
#include "battle/waylandsurface.h"

#include <QDialog>

class NoteText;
class QPushButton;

/// The help window: five notes on how to use the program, and the version. Close hides it;
/// the same window is shown again, where the user left it.
class fmHelp : public LeavesTheScreenFirst<QDialog> {
    Q_OBJECT
  public:
    fmHelp();

    /// Where users are asked to report problems (the end of note (4)).
    static const QString contactAddress;

    /// Shows the window without blocking, restored and in front, where it was left.
    void showHelp();
    void cmdClose_Click();

  private:
    NoteText* lbLHelp;
    NoteText* Label1;
    NoteText* Label2;
    NoteText* Label3;
    NoteText* Label4;
    NoteText* Label5;
    QPushButton* cmdClose;
};
