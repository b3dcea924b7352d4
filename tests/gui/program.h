#pragma once
// The main window as the program builds it, with the real dialogs and scripted dice, for the
// window tests.
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"

#include <QApplication>
#include <gtest/gtest.h>

struct Program {
    Cards cards;
    ScriptedRandom random;
    DialogQuestions questions;
    PursuitWindow pursuit{cards, random};
    Battle battle{cards, random, questions, pursuit};
    fmTarvello window{battle, questions, pursuit};

    /// A control of the main window by its name; a missing one fails the test.
    template <typename W = QWidget> W* child(const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    /// After a test: no question is left open, and the pursuit window goes.
    void closeAll() {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (fmPursuit* p = pursuit.window())
            p->close();
    }
};
