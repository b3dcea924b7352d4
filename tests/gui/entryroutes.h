#pragma once
// The ways a long entry reaches the draw's prompt field, for its test and its benchmark.
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

enum class Route {
    pasted,
    middleButton,
    fieldsMenu,
    dropped,
    setByAssistiveTechnology,
    insertedByIt
};

/// Puts the entry, already on the clipboard, into the field the way `route` says; false when
/// the route could not be taken (the field's menu did not open, or had no Paste).
inline bool putIn(QLineEdit* field, Route route, const QString& entry) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    switch (route) {
    case Route::pasted:
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::middleButton:
        field->deselect();
        QTest::mouseClick(field, Qt::MiddleButton);
        break;
    case Route::fieldsMenu: {
        field->selectAll();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, field->rect().center(),
                                  field->mapToGlobal(field->rect().center()));
        QCoreApplication::sendEvent(field, &menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false; // the field's menu did not open
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                paste = a;
        if (!paste)
            return false; // the field's menu has no Paste
        paste->trigger();
        menu->close();
        break;
    }
    case Route::dropped: {
        // Dragged in from another program and dropped, as the window system reports it.
        QMimeData text;
        text.setText(entry);
        QWindow* window = field->window()->windowHandle();
        const QPoint at = field->mapTo(field->window(), field->rect().center());
        QWindowSystemInterface::handleDrag(window, &text, at, Qt::CopyAction, Qt::LeftButton, {});
        QWindowSystemInterface::handleDrop(window, &text, at, Qt::CopyAction, Qt::LeftButton, {});
        break;
    }
    case Route::setByAssistiveTechnology:
        accessible->setText(QAccessible::Value, entry);
        break;
    case Route::insertedByIt:
        accessible->editableTextInterface()->insertText(0, entry);
        break;
    }
    return true;
}
