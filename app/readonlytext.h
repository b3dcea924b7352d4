#pragma once
// What assistive technology may do to a text that the program writes and the user only reads.
class QAccessibleInterface;
class QObject;
class QString;

/// The accessible interface of a text field or text box (`object`, of the class named
/// `className`, the most derived one of it): the toolkit's own, but while the text is read-only
/// it offers no editing, and no route through it changes the text. Null for other objects. For
/// an accessibility factory installed after the application is made, so that it is asked
/// first.
QAccessibleInterface* readOnlyTextInterface(const QString& className, QObject* object);
