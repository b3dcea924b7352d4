// The draw's prompt with a very long entry, on a real X display (run under Xvfb by
// xvfb_run.sh): whatever is pasted or set into its field, no event takes longer than a tenth of
// a second; an entry longer than the field holds ends the prompt at once, read whole up to a
// million characters and more, refused beyond. The longest event is the longest gap between
// the ticks of a 2 ms timer, from the moment the entry goes in until the prompt has closed, a
// few blinks of the field's cursor later for an entry the field holds.
#include "battle/entry.h"
#include "battle/fmTarvello.h"
#include "battle/longentry.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 longestEventMs = 300; // the sanitizers slow every event down
#else
constexpr qint64 longestEventMs = 100;
#endif

enum class Route {
    pasted,
    middleButton,
    fieldsMenu,
    dropped,
    setByAssistiveTechnology,
    insertedByIt
};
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

// Puts the entry, already on the clipboard, into the field the way the case says.
void putIn(QLineEdit* field, Route route, const QString& entry) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    switch (route) {
    case Route::pasted:
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::middleButton:
        field->deselect();
        QTest::mouseClick(field, Qt::MiddleButton);
        break;
    case Route::fieldsMenu: {
        field->selectAll();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, field->rect().center(),
                                  field->mapToGlobal(field->rect().center()));
        QCoreApplication::sendEvent(field, &menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the field's menu did not open";
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr) << "the field's menu has no Paste";
        paste->trigger();
        menu->close();
        break;
    }
    case Route::dropped: {
        // Dragged in from another program and dropped, as the window system reports it.
        QMimeData text;
        text.setText(entry);
        QWindow* window = field->window()->windowHandle();
        const QPoint at = field->mapTo(field->window(), field->rect().center());
        QWindowSystemInterface::handleDrag(window, &text, at, Qt::CopyAction, Qt::LeftButton, {});
        QWindowSystemInterface::handleDrop(window, &text, at, Qt::CopyAction, Qt::LeftButton, {});
        break;
    }
    case Route::setByAssistiveTechnology:
        accessible->setText(QAccessible::Value, entry);
        break;
    case Route::insertedByIt:
        accessible->editableTextInterface()->insertText(0, entry);
        break;
    }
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

    QElapsedTimer clock;
    clock.start();
    qint64 putAt = -1, lastTick = 0, longest = 0;
    bool openAtOk = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (putAt >= 0)
            longest = std::max(longest, now - lastTick);
        lastTick = now;
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->windowHandle()->isExposed())
            return;
        auto* field = prompt->findChild<QLineEdit*>();
        if (putAt < 0 && now > 300) { // drawn, and the field's cursor blinking
            putAt = now;
            putIn(field, c.route, entry);
        } else if (putAt >= 0 && now - putAt > 1600) { // three blinks later
            openAtOk = true;
            QTest::keyClick(field, Qt::Key_Return);
        }
    });
    tick.start(2);
    const std::string read = questions.inputBox("How Many Attacker cards", "Attacker", "1");
    const qint64 closedAfter = clock.elapsed() - putAt;
    tick.stop();

    ASSERT_GE(putAt, 0) << "the prompt never came up";
    std::printf("%s: longest event %lld ms, closed %lld ms after the entry went in\n", c.name,
                static_cast<long long>(longest), static_cast<long long>(closedAfter));
    EXPECT_LT(longest, longestEventMs);
    EXPECT_EQ(openAtOk, c.outcome == Outcome::held);
    if (c.outcome != Outcome::held) {
        EXPECT_LT(closedAfter, 1000) << "not at once";
    }
    if (c.outcome == Outcome::refused) {
        EXPECT_EQ(read, "");
        EXPECT_FALSE(readEntry(read).has_value());
    } else {
        EXPECT_EQ(read.size(), static_cast<std::size_t>(c.length));
        EXPECT_EQ(read, entry.toStdString());
        EXPECT_EQ(readEntry(read), 7);
    }
    // The next prompt is as ever.
    QTimer::singleShot(100, [] {
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            QTest::keyClicks(prompt->findChild<QLineEdit*>(), QStringLiteral("12"));
            QTest::keyClick(prompt->findChild<QLineEdit*>(), Qt::Key_Return);
        }
    });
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
