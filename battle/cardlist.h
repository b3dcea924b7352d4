#pragma once
#include <QComboBox>

/// A drop-down list of cards in which only a choice in the opened list counts: a click on an
/// item, or Return or Enter on the highlighted one, raises activated(). Playing a card cannot be
/// undone, so browsing never plays: on the closed list the arrow, page, Home, End and letter keys
/// open it with the matching card highlighted, and the mouse wheel leaves it alone.
class CardList : public QComboBox {
    Q_OBJECT
  public:
    explicit CardList(QWidget* parent = nullptr);

    /// Opens the list; with nothing picked, its first card is highlighted, so that Return plays
    /// the first card and the first Down moves to the second. Assistive technology is told the
    /// highlighted card as the opened list's focused item.
    void showPopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void openAt(int row);
    void presentHighlighted();
    int firstStartingWith(const QString& text) const;
};
