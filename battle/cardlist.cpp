#include "cardlist.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

CardList::CardList(QWidget* parent) : QComboBox(parent) {
    // Tab and a click give it the focus, a wheel turned while the pointer passes over it does not.
    setFocusPolicy(Qt::StrongFocus);
    view()->installEventFilter(this); // after the list's own filter, so that it runs first
}

bool CardList::eventFilter(QObject* watched, QEvent* event) {
    // The opened list plays its card on Return as soon as the key is checked for shortcuts,
    // before the key itself is delivered. Where the window system gives the keys to the main
    // window, not to the opened list (Wayland), the key then goes on to whatever control has
    // the focus by then: after a lost battle the head, which draws again. Here the card is
    // played as the key is delivered to the opened list, and the key goes no further.
    const bool check = event->type() == QEvent::ShortcutOverride;
    if (watched != view() || !(check || event->type() == QEvent::KeyPress))
        return QComboBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QComboBox::eventFilter(watched, event);
    event->accept();
    const QModelIndex chosen = view()->currentIndex();
    if (!check && chosen.isValid() && chosen.flags().testFlag(Qt::ItemIsEnabled)) {
        hidePopup();
        setCurrentIndex(chosen.row());
        emit activated(chosen.row());
        emit textActivated(itemText(chosen.row()));
    }
    return true;
}

void CardList::showPopup() {
    QComboBox::showPopup();
    // The view may keep a current row from before the list was rebuilt, without showing it:
    // with nothing picked, the first card is the one highlighted.
    if (currentIndex() < 0 && count() > 0)
        openAt(0);
    presentHighlighted();
}

void CardList::presentHighlighted() {
    // The opened list takes the focus as a whole, and a screen reader says only how many cards
    // it holds: the highlighted card is told as the list's focused item, once the list's own
    // focus has gone out.
    QTimer::singleShot(0, view(), [view = view()] {
        const QModelIndex current = view->currentIndex();
        if (!QAccessible::isActive() || !view->isVisible() || !current.isValid())
            return;
        QAccessibleEvent focus(view, QAccessible::Focus);
        focus.setChild(current.row());
        QAccessible::updateAccessibility(&focus);
    });
}

void CardList::openAt(int row) {
    if (!view()->isVisible())
        QComboBox::showPopup();
    view()->selectionModel()->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()),
                                              QItemSelectionModel::ClearAndSelect);
}

int CardList::firstStartingWith(const QString& text) const {
    for (int row = 0; row < count(); ++row)
        if (itemText(row).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

void CardList::keyPressEvent(QKeyEvent* event) {
    const int last = count() - 1;
    const int picked = currentIndex();
    const bool alt = event->modifiers() & Qt::AltModifier;
    int row = -1;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (alt) {
            showPopup(); // Alt+Down (and Alt+Up) only open the list
            return;
        }
        [[fallthrough]];
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // The next card, or the previous one; from nothing picked, Down starts at the first
        // card and Up comes back from the last.
        const bool down = event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown;
        if (picked < 0)
            row = down ? 0 : last;
        else
            row = down ? std::min(picked + 1, last) : std::max(picked - 1, 0);
        break;
    }
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = last;
        break;
    default: {
        const QString text = event->text();
        if (text.isEmpty() || text.at(0).isSpace()) {
            QComboBox::keyPressEvent(event); // Space, F4: open; Return, Escape: not ours
            return;
        }
        // The list's own search would play the card it finds, also for a letter typed with
        // Alt or Control: those are left to the window.
        if (!text.at(0).isPrint() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            event->ignore();
            return;
        }
        // A letter opens the list on the first card that starts with it; a letter that starts
        // no card does nothing. The opened list goes on searching as the user types on.
        if (const int first = firstStartingWith(text); first >= 0) {
            QComboBox::showPopup();
            // An empty search starts the opened list's own search afresh at the first card, so
            // that the letter typed next goes on from this one ("f", "r": Frontal Assault).
            view()->setCurrentIndex({});
            view()->keyboardSearch({});
            view()->keyboardSearch(text);
            if (view()->currentIndex().row() != first)
                openAt(first);
            presentHighlighted();
        }
        event->accept();
        return;
    }
    }
    event->accept();
    if (row >= 0 && row <= last) {
        openAt(row);
        presentHighlighted();
    }
}

void CardList::wheelEvent(QWheelEvent* event) {
    // Scrolling past the list must not play a card: the wheel goes on to the window behind it.
    event->ignore();
}
