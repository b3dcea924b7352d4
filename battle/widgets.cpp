#include "widgets.h"

#include "battle/cardlist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOption>

QLabel* makeHeading(QWidget* parent, const char* name, const char* caption, QRect place) {
    QLabel* label = makeLabel(parent, name, place);
    label->setText(QString::fromLatin1(caption));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(timesFont(15.75));
    return label;
}

QComboBox* makeList(QWidget* parent, const char* name, const char* spoken, QRect place) {
    auto* list = new CardList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place);
    list->setEditable(false);
    list->setAccessibleName(QString::fromLatin1(spoken));
    // The lists keep the toolkit's own colours, not the window's blue.
    list->setPalette(QApplication::palette(list));
    return list;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFont(timesFont(12));
    return frame;
}

int OptionCaptionStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                    const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_RadioButtonLabelSpacing ? std::min(value, 4) : value;
}

int KeyboardMenuBarStyle::styleHint(StyleHint hint, const QStyleOption* option,
                                    const QWidget* widget, QStyleHintReturn* returned) const {
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

bool CopiedAltFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride)
        // Not to the control nor to any window it stands in: the press itself goes on.
        return copiedAlt_;
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // A copy goes to the window's surface, not to a control, and not as the system's own
    // event; the surface hands it to the focused control, which first asks for shortcuts.
    copiedAlt_ = watched->isWindowType() && type == QEvent::KeyPress && !event->spontaneous() &&
                 static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt;
    return false;
}

// Entered by the keyboard, the bar's active item is drawn as while its menu is open: some
// styles draw a selected item only while the mouse holds it down, which leaves a keyboard
// user with no sign of where he is.
void KeyboardMenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
        (item->state & State_Selected)) {
        QStyleOptionMenuItem active = *item;
        active.state |= State_Sunken;
        QProxyStyle::drawControl(element, &active, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QAction* makeAction(QObject* parent, const char* name, const char* caption) {
    // No '&' in the captions: they read exactly as written and carry no mnemonic.
    auto* action = new QAction(QString::fromLatin1(caption), parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
