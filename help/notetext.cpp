/*
 * Shows a note with invisible joiners after its inner hyphens while giving out the text without
 * them. The constructor builds the shown text and records where each joiner went; writtenPosition
 * and shownPosition translate between the two countings from that list. The accessible interface
 * keeps no text or caret of its own: it answers from the note's text and cursor, and converts
 * positions on the way in and out.
 */
#include "notetext.h"

#include "app/captiontext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocumentFragment>

namespace {
constexpr QChar wordJoiner(0x2060);

/// What assistive technology finds in a note: a piece of static text that reads as written,
/// with the caret and the selection of the note.
class NoteAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit NoteAccessible(NoteText* note) : QAccessibleWidget(note, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return note()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.selectableText = true;
        s.multiLine = true;
        return s;
    }
    // The view's viewport and its scroll bars, which never show, are no part of the note.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The cast matters: the text interface is the second base and lies at another address in the
    // object, so returning plain this as void* would give the caller a wrong pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor cursor = note()->textCursor();
        if (index == 0 && cursor.hasSelection()) {
            *start = note()->writtenPosition(cursor.selectionStart());
            *end = note()->writtenPosition(cursor.selectionEnd());
        }
    }
    int selectionCount() const override { return note()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor cursor = note()->textCursor();
        cursor.clearSelection();
        note()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override {
        QTextCursor cursor = note()->textCursor();
        // The first call sets the anchor at start and the second moves the caret alone, so the
        // caret finishes at end even when end lies before start.
        cursor.setPosition(note()->shownPosition(start));
        cursor.setPosition(note()->shownPosition(end), QTextCursor::KeepAnchor);
        note()->setTextCursor(cursor);
    }
    int cursorPosition() const override {
        return note()->writtenPosition(note()->textCursor().position());
    }
    void setCursorPosition(int position) override {
        QTextCursor cursor = note()->textCursor();
        cursor.setPosition(note()->shownPosition(position));
        note()->setTextCursor(cursor);
    }
    QString text(int start, int end) const override {
        return note()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(note()->text().size()); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor = note()->textCursor();
        cursor.setPosition(note()->shownPosition(offset));
        const QRect at = note()->cursorRect(cursor);
        return QRect(note()->viewport()->mapToGlobal(at.topLeft()), at.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = note()->viewport()->mapFromGlobal(point);
        return note()->writtenPosition(note()->cursorForPosition(at).position());
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    NoteText* note() const { return static_cast<NoteText*>(widget()); }
};

// Qt asks with the class name, which is NoteText because the class has Q_OBJECT. Null leaves other
// objects to the other factories.
QAccessibleInterface* noteAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("NoteText") && object && object->isWidgetType())
        return new NoteAccessible(static_cast<NoteText*>(object));
    return nullptr;
}
} // namespace

NoteText::NoteText(const QString& text, QWidget* parent) : QTextEdit(parent), text_(text) {
    // A static local runs its initialiser once, so the factory is installed with the first note
    // and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(noteAccessible);
        return true;
    }();
    Q_UNUSED(accessible);

    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] == u'-' && i > 0 && i + 1 < text.size() && text[i - 1].isLetterOrNumber() &&
            text[i + 1].isLetterOrNumber()) {
            // The size before the joiner is added is the joiner's own index: for x-y-z the list
            // becomes 2 and 5.
            joiners_ << int(shown.size());
            shown += wordJoiner;
        }
    }

    // Drawn as a label: no frame, no background of its own, the text from the top left corner.
    showAsCaption(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setPlainText(shown);
    // A label does not scroll: a last line whose descent reaches past the box stays put when
    // the selection is dragged down.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { verticalScrollBar()->setRange(0, 0); });
}

// Takes off the joiners that lie before the position. With joiners at 2 and 5, shown 2 and 3 both
// give 2, and shown 6 gives 4.
int NoteText::writtenPosition(int shown) const {
    int before = 0;
    while (before < joiners_.size() && joiners_[before] < shown)
        ++before;
    return shown - before;
}

// Each joiner passed moves the position on by one before the next is compared, which needs the
// list in increasing order. With joiners at 2 and 5, written 4 becomes 5 and then 6; written 2
// becomes 3, just past the joiner.
int NoteText::shownPosition(int written) const {
    int shown = written;
    for (int joiner : joiners_)
        if (joiner <= shown)
            ++shown;
    return shown;
}

// Copies and drags offer plain text only, since the default rich text would carry the joiners
// along.
QMimeData* NoteText::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText().remove(wordJoiner));
    return data;
}
