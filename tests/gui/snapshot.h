/*
 * Flattens a battle's state and its window's controls into one string, so that a test can tell
 * with a single comparison whether anything changed between two calls.
 */
#pragma once
#include "battle/fmTarvello.h"
#include "tests/cardnames.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <sstream>
#include <string>

// Everything the rules and the window show, to compare before and after.
inline std::string snapshot(const Battle& b, fmTarvello& w) {
    std::ostringstream s;
    // Slots count from 1 and are written by position, so a card that only moves to another slot
    // changes the string too.
    for (int i = 1; i <= 20; ++i)
        s << b.cards.attackerHand(i) << ',' << b.cards.defenderHand(i) << ';';
    for (int i = 1; i <= 48; ++i)
        s << b.deck(i) << ',';
    s << b.cards.attackerCard << b.cards.roundNumber << b.cards.decidingCard << b.attackerCount
      << b.defenderCount << b.attackerTactical << b.defenderTactical << b.cardMatched
      << b.generalSide << b.defenderCard << b.lblCard.caption << b.lblDraw.caption
      << b.lblDefenderHand.caption << b.lblDefenderHand.visible << b.fraTarvelloEnabled
      << static_cast<int>(b.frame1) << static_cast<int>(b.tarvelloOption);
    for (const ComboList* l : {&b.cmbAttacker, &b.cmbDefender}) {
        for (const Card item : l->items())
            s << item << ',';
        s << l->currentIndex << l->enabled;
    }
    // The window's own controls, not the parts the toolkit adds (a list's popup, once opened).
    for (QWidget* c : w.centralWidget()->findChildren<QWidget*>()) {
        // The search is recursive, so controls nested inside frames are covered as well.
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // isVisible() is false while any ancestor is hidden, so compare snapshots taken with the
        // window equally shown.
        s << c->objectName().toStdString() << c->isVisible() << c->isEnabled();
        if (auto* l = qobject_cast<QLabel*>(c))
            s << l->text().toStdString();
        if (auto* r = qobject_cast<QRadioButton*>(c))
            s << r->isChecked();
        // Entry texts are left out; the cards themselves come from the battle's own lists above.
        if (auto* box = qobject_cast<QComboBox*>(c))
            s << box->count() << box->currentIndex();
    }
    return s.str();
}
