#pragma once
// The main window as the program builds it, with the real dialogs and scripted dice, for the
// window tests.
#include "battle/fmTarvello.h"
#include "pursuit/fmPursuit.h"
#include "tests/core/fakes.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

/// A text in a failure's message, as it reads.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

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

/// A test on the main window, loaded and shown before each test (exposed, or the active window
/// where keys must reach it), with closeAll() after it.
class ProgramTest : public ::testing::Test, public Program {
  protected:
    enum class Wait { exposed, active };
    explicit ProgramTest(Wait wait = Wait::exposed) : wait_(wait) {}
    void SetUp() override {
        window.Form_Load();
        window.show();
        if (wait_ == Wait::active)
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        else
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { closeAll(); }

  private:
    Wait wait_;
};
