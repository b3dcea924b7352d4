#pragma once
#include "battle/battle.h"

#include <QMainWindow>

/// The main window: shows the battle's state and passes the user's picks and answers in.
class fmTarvello : public QMainWindow {
    Q_OBJECT
public:
    fmTarvello(Battle& battle);

private:
    Battle& battle_;
};
