#include "accessible.h"

#include "app/readonlytext.h"
#include "picturebox.h"

#include <QAccessibleWidget>

namespace {
// The portrait is a button: pressing it draws, as a click on it does.
class PortraitInterface : public QAccessibleWidget {
  public:
    explicit PortraitInterface(PictureBox* portrait)
        : QAccessibleWidget(portrait, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!widget()->isEnabled())
            return;
        // The draw opens modal prompts; run it from the event loop, as a button's press does, so
        // that the assistive technology that asked gets its answer at once.
        QMetaObject::invokeMethod(static_cast<PictureBox*>(widget()), &PictureBox::click,
                                  Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// A caption read as its lines: without the empty first line or trailing breaks; while it is
// empty there is nothing to present, so it reports itself invisible.
class CaptionInterface : public QAccessibleWidget {
  public:
    explicit CaptionInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text().trimmed();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (text(QAccessible::Name).isEmpty())
            s.invisible = true;
        return s;
    }

  private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureBox"))
        return new PortraitInterface(static_cast<PictureBox*>(object));
    if (className == QLatin1String("CaptionLabel"))
        return new CaptionInterface(static_cast<QLabel*>(object));
    return readOnlyTextInterface(className, object);
}
} // namespace

void installAccessibleInterfaces() {
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(interfaceFor);
    installed = true;
}
