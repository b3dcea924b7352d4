#include "focusmark.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusFrame>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace {
// In logical pixels: the blank between the control and the ring, and the ring itself.
constexpr int ringGap = 1;
constexpr int ringWidth = 2;

double luminance(QColor c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor ringColour(QColor behind) {
    return contrastRatio(Qt::black, behind) >= contrastRatio(Qt::white, behind) ? QColor(Qt::black)
                                                                                : QColor(Qt::white);
}

// What the ring goes round, in the control's coordinates: an option button's indicator and
// caption, which are narrower than its box; any other control whole.
QRect markedPart(QWidget* control) {
    const bool radio = qobject_cast<QRadioButton*>(control) != nullptr;
    if (!radio && !qobject_cast<QCheckBox*>(control))
        return control->rect();
    auto* button = static_cast<QAbstractButton*>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QStyle* style = button->style();
    const QRect indicator = style->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    const QRect caption = style->subElementRect(
        radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect, &option, button);
    return indicator | caption;
}

// A focus frame, so that assistive technology leaves it out of the window's controls; it is
// placed by hand rather than by the style, which would put it round a whole option button.
class FocusRing : public QFocusFrame {
  public:
    using QFocusFrame::QFocusFrame;
    void setColour(QColor colour) {
        if (colour != colour_) {
            colour_ = colour;
            update();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour_, ringWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal half = ringWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 3, 3);
    }

  private:
    QColor colour_ = Qt::black;
};

// Keeps the ring of one window on its focused control.
class FocusMarker : public QObject {
  public:
    // The ring stays a shown child of the window, above its controls, and is only moved (to
    // nothing while no control of the window has the focus): a ring shown, hidden and
    // reparented at every move would tell assistive technology of each.
    explicit FocusMarker(QWidget* window)
        : QObject(window), window_(window), ring_(new FocusRing(window)) {
        ring_->setGeometry(QRect());
        ring_->show();
        connect(qApp, &QApplication::focusChanged, this, &FocusMarker::follow);
        window->installEventFilter(this);
        follow();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    // The focus also changes while windows and controls are being destroyed: the ring moves
    // once the event loop comes round, and not at all if the window has gone by then.
    void follow() {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &FocusMarker::place, Qt::QueuedConnection);
    }

    void place() {
        pending_ = false;
        QWidget* focused = window_->isActiveWindow() ? window_->focusWidget() : nullptr;
        if (focused && (qobject_cast<QMenuBar*>(focused) || !focused->isVisible() ||
                        focused->window() != window_ || !focused->parentWidget()))
            focused = nullptr;
        if (focused != control_) {
            if (control_)
                control_->removeEventFilter(this);
            control_ = focused;
            if (focused)
                focused->installEventFilter(this);
        }
        if (!ring_)
            return;
        if (!focused) {
            ring_->setGeometry(QRect());
            return;
        }
        const int out = ringGap + ringWidth;
        const QRect part = markedPart(focused);
        const QRect around = QRect(focused->mapTo(window_, part.topLeft()), part.size())
                                 .adjusted(-out, -out, out, out);
        // Where there is no room outside the control, the ring stands on its edge.
        ring_->setGeometry(around & window_->rect());
        QWidget* behind = focused->parentWidget();
        ring_->setColour(ringColour(behind->palette().color(behind->backgroundRole())));
        ring_->raise();
    }

    QWidget* const window_;
    QPointer<FocusRing> ring_;
    QPointer<QWidget> control_;
    bool pending_ = false;
};
} // namespace

double contrastRatio(QColor a, QColor b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

void markFocus(QWidget* window) {
    new FocusMarker(window);
}
