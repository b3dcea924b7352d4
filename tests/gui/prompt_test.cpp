// The draw's prompt with a very long entry, on a real X display (run under Xvfb by
// xvfb_run.sh): whatever is pasted or set into its field, an entry the field holds stays in it
// for the user to confirm; a longer one ends the prompt by itself, read whole up to a million
// characters and more, refused beyond. How long its events take is measured in
// bench/prompt_bench.cpp.
#include "battle/entry.h"
#include "battle/fmTarvello.h"
#include "battle/longentry.h"
#include "tests/gui/entryroutes.h"
#include "tests/gui/waits.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

enum class Outcome { held, readAtOnce, refused };

struct Entry {
    const char* name;
    qsizetype length;
    Route route;
    Outcome outcome;
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name;
}

class LongEntryTest : public ::testing::TestWithParam<Entry> {};

TEST_P(LongEntryTest, ThePromptAnswersAndReadsTheEntryWholeOrRefusesIt) {
    const Entry c = GetParam();
    // Read whole, it is 7; cut anywhere, it reads as 0 or not at all.
    QString entry(c.length - 1, QLatin1Char('0'));
    entry += QLatin1Char('7');
    QGuiApplication::clipboard()->setText(entry);
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(entry, QClipboard::Selection);

    QWidget window;
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DialogQuestions questions;
    questions.parent = &window;

    // The prompt is watched from a timer that goes on inside its event loop. An entry the field
    // holds leaves the prompt open, which a marker queued after the entry went in shows: the
    // prompt's own close would have been queued before it. Any other entry closes the prompt
    // with no key pressed; a prompt that neither closes nor holds the entry is closed after a
    // long while and fails.
    bool entered = false, openAtOk = false;
    QElapsedTimer sincePut;
    std::shared_ptr<bool> markerRan;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->windowHandle()->isExposed())
            return;
        auto* field = prompt->findChild<QLineEdit*>();
        if (!entered) {
            if (!field->hasFocus()) // the field's cursor blinking
                return;
            entered = true;
            sincePut.start();
            EXPECT_TRUE(putIn(field, c.route, entry)) << "the route could not be taken";
            return;
        }
        if (!markerRan && field->text().size() == c.length) {
            markerRan = std::make_shared<bool>(false);
            QMetaObject::invokeMethod(
                qApp, [ran = markerRan] { *ran = true; }, Qt::QueuedConnection);
        }
        if ((markerRan && *markerRan) || sincePut.elapsed() > patience) {
            openAtOk = true;
            QTest::keyClick(field, Qt::Key_Return);
        }
    });
    tick.start(2);
    const std::string read = questions.inputBox("How Many Attacker cards", "Attacker", "1");
    tick.stop();

    ASSERT_TRUE(entered) << "the prompt never came up";
    EXPECT_EQ(openAtOk, c.outcome == Outcome::held);
    if (c.outcome == Outcome::refused) {
        EXPECT_EQ(read, "");
        EXPECT_FALSE(readEntry(read).has_value());
    } else {
        EXPECT_EQ(read.size(), static_cast<std::size_t>(c.length));
        EXPECT_EQ(read, entry.toStdString());
        EXPECT_EQ(readEntry(read), 7);
    }
    // The next prompt is as ever.
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&typing] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible())
            return;
        typing.stop();
        QTest::keyClicks(prompt->findChild<QLineEdit*>(), QStringLiteral("12"));
        QTest::keyClick(prompt->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    typing.start(2);
    EXPECT_EQ(questions.inputBox("How Many Attacker cards", "Attacker", "1"), "12");
}

constexpr qsizetype held = LongEntryGuard::heldAtMost;
constexpr qsizetype million = 1000000, twentyMillion = 20000000;
constexpr qsizetype longestRead = LongEntryGuard::readAtMost;

INSTANTIATE_TEST_SUITE_P(
    Entries, LongEntryTest,
    ::testing::Values(
        Entry{"the longest entry the field holds, pasted", held, Route::pasted, Outcome::held},
        Entry{"one character more, pasted", held + 1, Route::pasted, Outcome::readAtOnce},
        Entry{"a million characters pasted", million, Route::pasted, Outcome::readAtOnce},
        Entry{"a million from the field's menu", million, Route::fieldsMenu, Outcome::readAtOnce},
        Entry{"a million set by assistive technology", million, Route::setByAssistiveTechnology,
              Outcome::readAtOnce},
        Entry{"the longest entry read, pasted", longestRead, Route::pasted, Outcome::readAtOnce},
        Entry{"one character more, pasted", longestRead + 1, Route::pasted, Outcome::refused},
        Entry{"20 million pasted", twentyMillion, Route::pasted, Outcome::refused},
        Entry{"20 million by the middle button", twentyMillion, Route::middleButton,
              Outcome::refused},
        Entry{"20 million from the field's menu", twentyMillion, Route::fieldsMenu,
              Outcome::refused},
        Entry{"20 million dropped", twentyMillion, Route::dropped, Outcome::refused},
        Entry{"20 million set by assistive technology", twentyMillion,
              Route::setByAssistiveTechnology, Outcome::refused},
        Entry{"20 million inserted by assistive technology", twentyMillion, Route::insertedByIt,
              Outcome::refused}));

} // namespace
