#pragma once
// How the main window's controls are made: labels, lists, frames, option buttons and menu
// items, each named as the battle calls it, and the styles they take.
#include "app/look.h"
#include "battle/controls.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename Kind = QLabel>
QLabel* makeLabel(QWidget* parent, const char* name, QRect place) {
    auto* label = new Kind(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLabel* makeHeading(QWidget* parent, const char* name, const char* caption, QRect place);
QComboBox* makeList(QWidget* parent, const char* name, const char* spoken, QRect place);
QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, QRect place);

// The option buttons' captions were laid out for a narrower gap between the indicator and the
// caption than some styles leave: with a 6 px gap "Flank Right" loses the end of its "t" at the
// edge of its button.
class OptionCaptionStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};

// An option button of a frame, named and captioned as the battle's table of its ways has it,
// and noted in `buttons` with the option it stands for.
template <typename Option, std::size_t N>
QRadioButton* makeOption(QGroupBox* frame, const std::array<Way<Option>, N>& ways, Option option,
                         QRect place, std::vector<std::pair<QRadioButton*, Option>>& buttons) {
    static QProxyStyle* const style = [] {
        auto* s = new OptionCaptionStyle();
        s->setParent(QCoreApplication::instance()); // outlives the buttons that use it
        return s;
    }();
    const auto way = std::find_if(ways.begin(), ways.end(),
                                  [option](const Way<Option>& w) { return w.option == option; });
    auto* button = new QRadioButton(qs(nameOf(way->card)), frame);
    button->setObjectName(QString::fromLatin1(way->control));
    button->setGeometry(place);
    button->setFont(timesFont(9.75));
    button->setStyle(style);
    buttons.emplace_back(button, option);
    return button;
}

// Lets the menu bar be walked with the keyboard: Alt enters it, the arrows move, Return runs.
class KeyboardMenuBarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// With a screen reader on, the accessibility layer holds each key the user types and hands the
// window a copy later. The real Alt press has already armed the bar's Alt (and the next real
// key has disarmed it); a copied Alt press must not arm it again, or the real Alt release of
// Alt+Down, coming before the copied Down, would open the bar instead of the list.
class CopiedAltFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool copiedAlt_ = false; // a copied Alt press is on its way to the focused control
};

QAction* makeAction(QObject* parent, const char* name, const char* caption);
