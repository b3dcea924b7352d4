#include "announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {
// A notice is a notification to assistive technology, named by its text.
class NoticeInterface : public QAccessibleWidget {
  public:
    explicit NoticeInterface(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Notice*>(widget())->text();
        if (t == QAccessible::Description)
            return {};
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* noticeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("Notice"))
        return new NoticeInterface(static_cast<Notice*>(object));
    return nullptr;
}

// The announcement waiting for the end of the current pass of the event loop and for its
// window to be active.
class Pending : public QObject {
  public:
    Pending() : QObject(QCoreApplication::instance()) {
        wait_.setSingleShot(true);
        connect(&wait_, &QTimer::timeout, this, &Pending::flush);
    }

    void add(const QString& text, QWidget* window) {
        // Results of one pass go together to the window of the last one, where the user is.
        if (window_ != window) {
            if (window_)
                window_->removeEventFilter(this);
            window_ = window;
            window->installEventFilter(this);
        }
        texts_ << text;
        // Once the handler that announced has returned; the window's activation, if it is on
        // its way, comes first.
        QTimer::singleShot(0, this, [this] {
            if (window_ && window_->isActiveWindow())
                flush();
            else if (!texts_.isEmpty() && !wait_.isActive())
                wait_.start(activationWait);
        });
    }

    /// Drops what waits for `window`.
    void drop(QWidget* window) {
        if (window_ != window)
            return;
        texts_.clear();
        wait_.stop();
        window->removeEventFilter(this);
        window_ = nullptr;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once activated, the window gives its focus control the focus: the notice follows.
        if (watched == window_ && event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, this, &Pending::flush);
        return false;
    }

  private:
    // How long a result waits for its window to come to the front before it is shown anyway.
    static constexpr int activationWait = 1000;

    void flush() {
        wait_.stop();
        if (texts_.isEmpty())
            return;
        const QString text = texts_.join(QLatin1Char('\n'));
        texts_.clear();
        QWidget* window = window_;
        window_ = nullptr;
        if (!window)
            return;
        window->removeEventFilter(this);
        Notice* notice = window->findChild<Notice*>(QString(), Qt::FindDirectChildrenOnly);
        if (!notice)
            notice = new Notice(window);
        notice->show(text);
    }

    QPointer<QWidget> window_;
    QStringList texts_;
    QTimer wait_;
};

Pending& pending() {
    static QPointer<Pending> one;
    if (!one)
        one = new Pending();
    return *one;
}
} // namespace

Notice::Notice(QWidget* window) : QWidget(window) {
    static const bool installed = [] {
        QAccessible::installFactory(noticeInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("notice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One pixel in the corner, behind everything and drawing nothing: a notice must show to
    // assistive technology, but has nothing to show the eye.
    setGeometry(0, 0, 1, 1);
    lower();
}

void Notice::show(const QString& text) {
    text_ = text;
    if (isVisible()) {
        // Already showing: it shows anew, as a notification that comes again does.
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    } else {
        QWidget::show();
    }
}

void Notice::clear() {
    text_.clear();
    hide();
}

void silence(QWidget* window) {
    if (!window)
        return;
    pending().drop(window);
    if (auto* notice = window->findChild<Notice*>(QString(), Qt::FindDirectChildrenOnly))
        notice->clear();
}

void announce(const QString& text, QWidget* window) {
    if (window && !text.isEmpty())
        pending().add(text, window);
}
