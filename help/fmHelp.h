#pragma once
#include "battle/waylandsurface.h"

#include <QDialog>

class NoteText;
class QPushButton;

/// The help window: five notes on how to use the program, and the version. Close hides it;
/// the same window is shown again, where the user left it. Keys turns to a page on the keys and
/// on the features beyond the notes, and back.
class fmHelp : public LeavesTheScreenFirst<QDialog> {
    Q_OBJECT
  public:
    fmHelp();

    /// Where users are asked to report problems (the end of note (4)).
    static const QString contactAddress;

    /// Shows the window without blocking, restored and in front, where it was left; shown
    /// afresh, it opens on the notes.
    void showHelp();
    void cmdClose_Click();
    /// Turns from the notes to the keys page, or back.
    void cmdKeys_Click();
    /// True while the keys page shows in place of the notes.
    bool keysShown() const;

  private:
    NoteText* lbLHelp;
    NoteText* Label1;
    NoteText* Label2;
    NoteText* Label3;
    NoteText* Label4;
    NoteText* Label5;
    QPushButton* cmdClose;
    QPushButton* cmdKeys;
    NoteText* lblKeys;

    void showPage(bool keys);
};
