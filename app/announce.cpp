#include "announce.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
// The one control that carries a result, and its own description to give back.
class Carrier : public QObject {
  public:
    explicit Carrier(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
            if (old && old == widget_)
                giveBack();
        });
    }

    void carry(QWidget* widget, const QString& text) {
        if (widget != widget_) {
            giveBack();
            widget_ = widget;
            own_ = widget->accessibleDescription();
        } else if (widget->accessibleDescription() == text) {
            // An unchanged description is no change to a screen reader.
            widget->setAccessibleDescription(QString());
        }
        widget->setAccessibleDescription(text);
    }

  private:
    void giveBack() {
        if (widget_)
            widget_->setAccessibleDescription(own_);
        widget_ = nullptr;
        own_.clear();
    }

    QPointer<QWidget> widget_;
    QString own_;
};

Carrier& carrier() {
    static QPointer<Carrier> one;
    if (!one)
        one = new Carrier(QCoreApplication::instance());
    return *one;
}

QWidget* focusIn(QWidget* window) {
    if (!window)
        return nullptr;
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}
} // namespace

void announce(const QString& text, QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible())
        focus = focusIn(window);
    if (focus)
        carrier().carry(focus, text);
}

void announceInFront(const QString& text, QWidget* window) {
    if (QWidget* focus = focusIn(window))
        carrier().carry(focus, text);
}
