#pragma once
#include <QDialog>

/// The help window: five notes on how to use the program, and the version.
class fmHelp : public QDialog {
    Q_OBJECT
public:
    fmHelp();
};
