#pragma once
// Results a screen reader speaks without the focus moving to them.
#include <QString>
#include <QWidget>

/// Hands a result to a screen reader: `window` (the window the result is written in, or the one
/// on its way to the front with it) carries a notice, an object of the notification role that
/// assistive technology presents when it shows; the notice takes the text and shows anew. The
/// focus stays where it is, and so does every control's own name and description.
///
/// The notice shows once the current pass of the event loop is over and `window` is active,
/// so that a screen reader first presents the focus that a closing dialog or a window coming
/// to the front brings, and then the result (or after a short wait, should the window never be
/// activated). Results handed over in one pass of the event loop are joined, in order, into
/// one announcement: a screen reader would present only the last of several shown at once.
void announce(const QString& text, QWidget* window);

/// Takes back what `window`'s notice says and any result still waiting for it: the notice hides
/// and names nothing, so that assistive technology finds no result that no longer stands.
void silence(QWidget* window);

/// A window's notice: invisible to the eye, named by its last announcement for assistive
/// technology. announce() creates it; it is public for the tests that look at what it says.
class Notice : public QWidget {
    Q_OBJECT
  public:
    explicit Notice(QWidget* window);
    const QString& text() const { return text_; }
    /// Takes `text` and tells assistive technology that the notice shows, as it does anew.
    void show(const QString& text);
    /// Names nothing and hides.
    void clear();

  protected:
    void paintEvent(QPaintEvent*) override {}

  private:
    QString text_;
};
