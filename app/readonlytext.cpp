#include "readonlytext.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {
// The toolkit's interface of a text widget, passed through, less its editing while the widget
// is read-only: the toolkit offers "set", "insert" and "delete text" to assistive technology
// even then, and carries them out, so a script could rewrite the battle log or the odds. The
// widget is asked each time, so a text made read-only later is kept as well.
class ReadOnlyText : public QAccessibleInterface {
  public:
    ReadOnlyText(QWidget* widget, QAccessibleInterface* own)
        : widget_(widget), own_(own), ownId_(QAccessible::uniqueId(own)) {}
    ~ReadOnlyText() override {
        // The toolkit keeps its own interface as it made it, but hands out this one for the
        // widget from then on; so the own one serves this one alone, and goes with it.
        QAccessible::deleteAccessibleInterface(ownId_);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::EditableTextInterface && readOnly())
            return nullptr;
        return own_->interface_cast(type);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && readOnly())
            return;
        own_->setText(t, text);
    }

    bool isValid() const override { return widget_ && own_->isValid(); }
    QObject* object() const override { return widget_; }
    QWindow* window() const override { return own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return own_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return own_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return own_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return own_->parent(); }
    QAccessibleInterface* child(int index) const override { return own_->child(index); }
    int childCount() const override { return own_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return own_->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return own_->text(t); }
    QRect rect() const override { return own_->rect(); }
    QAccessible::Role role() const override { return own_->role(); }
    QAccessible::State state() const override { return own_->state(); }
    QColor foregroundColor() const override { return own_->foregroundColor(); }
    QColor backgroundColor() const override { return own_->backgroundColor(); }
    void virtual_hook(int id, void* data) override { own_->virtual_hook(id, data); }

  private:
    bool readOnly() const { return !widget_ || widget_->property("readOnly").toBool(); }

    QPointer<QWidget> widget_;
    QAccessibleInterface* own_;
    QAccessible::Id ownId_;
};

// The kinds of widget whose toolkit interface edits text.
QWidget* textWidget(QObject* object) {
    if (auto* w = qobject_cast<QLineEdit*>(object))
        return w;
    if (auto* w = qobject_cast<QTextEdit*>(object))
        return w;
    if (auto* w = qobject_cast<QPlainTextEdit*>(object))
        return w;
    return nullptr;
}

bool askingTheToolkit = false;
} // namespace

QAccessibleInterface* readOnlyTextInterface(const QString& className, QObject* object) {
    QWidget* widget = textWidget(object);
    // Asked once an object, for its most derived class; and not again while the toolkit's own
    // interface is being made.
    if (!widget || askingTheToolkit ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    askingTheToolkit = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    askingTheToolkit = false;
    return own ? new ReadOnlyText(widget, own) : nullptr;
}
