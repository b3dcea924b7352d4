#pragma once
#include <QTextEdit>

/// A note of the help window: fixed text that stands like a label (no frame, the window's
/// colour, wrapped at word boundaries, nothing laid out at run time) but can be selected with the
/// mouse and the keyboard and copied exactly as written.
///
/// A hyphen inside a word, as in the contact address, does not end a line: the note shows a
/// word joiner after it. Whatever leaves the note (a copy, a drag, the selection, what
/// assistive technology reads) is the text as written, without the joiner. A label gives no
/// hold on what it copies, so the note is a read-only text view instead.
class NoteText : public QTextEdit {
    Q_OBJECT
  public:
    NoteText(const QString& text, QWidget* parent);

    /// The note as written.
    const QString& text() const { return text_; }

    /// Positions in the text as shown (with the joiners) and as written.
    int writtenPosition(int shown) const;
    int shownPosition(int written) const;

  protected:
    QMimeData* createMimeDataFromSelection() const override;

  private:
    QString text_;
    QList<int> joiners_; // where the shown text has a joiner, in increasing order
};
