#include "picturebox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

void PictureBox::setImage(const QIcon& image, QSize size) {
    image_ = image;
    size_ = size;
    // The pixmap makes the portrait an image to assistive technology; painting picks the
    // rendering that fits the screen's pixel ratio.
    setPixmap(image.pixmap(size));
}

void PictureBox::click() {
    emit clicked();
}

void PictureBox::paintEvent(QPaintEvent*) {
    // Drawn at its own size from the top left corner, clipped by the box.
    QPainter painter(this);
    painter.drawPixmap(0, 0, image_.pixmap(size_, devicePixelRatioF()));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Not a click: let the window see it, which finds the portrait under it and ignores it.
        event->ignore();
        return;
    }
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

// Return presses at once and Space on its release, as on a push button; held keys repeat
// nothing.
void PictureBox::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat())
            spacePressed_ = true;
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spacePressed_) {
        spacePressed_ = false;
        click();
        return;
    }
    QLabel::keyReleaseEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    spacePressed_ = false;
    QLabel::focusOutEvent(event);
}
