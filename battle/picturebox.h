#pragma once
#include <QIcon>
#include <QLabel>

/// The portrait: a picture that reports a left click, and a press from the keyboard (Space or
/// Return while it has the focus) or from assistive technology.
class PictureBox : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    /// Shows the image at the given logical size, in the rendering that suits the screen.
    void setImage(const QIcon& image, QSize size);
    /// Reports a click, as a left click on the picture does.
    void click();
  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QIcon image_;
    QSize size_;
    bool pressed_ = false;
    bool spacePressed_ = false;
};
