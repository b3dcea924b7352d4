// What assistive technology may do to the texts the program writes and the user only reads
// (the battle log, the odds panel, the help notes): read them and select in them, but change
// them by no route. The draw's prompts, which the user types into, stay editable.
#include "battle/fmLog.h"
#include "help/fmHelp.h"
#include "tests/gui/program.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

namespace {

const QString forged = QStringLiteral("The defender surrenders.");

struct Written {
    const char* name;
    std::function<QWidget*(fmTarvello&)> open; // shows the text, which then has some
};

QString readThrough(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

QString shownBy(QWidget* w) {
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        return edit->toPlainText();
    return static_cast<QPlainTextEdit*>(w)->toPlainText();
}

class ReadOnlyTextTest : public ProgramTest, public ::testing::WithParamInterface<Written> {};

TEST_P(ReadOnlyTextTest, IsReadAndSelectedButNeverRewritten) {
    QWidget* text = GetParam().open(window);
    ASSERT_NE(text, nullptr);
    const QString written = shownBy(text);
    ASSERT_FALSE(written.isEmpty());

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(text);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().editable);
    EXPECT_EQ(iface->editableTextInterface(), nullptr);
    EXPECT_EQ(readThrough(iface).remove(QChar(0x2060)), QString(written).remove(QChar(0x2060)));

    iface->setText(QAccessible::Value, forged);
    iface->setText(QAccessible::Name, iface->text(QAccessible::Name));
    EXPECT_EQ(shownBy(text), written);

    // Reading it by pieces and selecting in it, as a screen reader does, still work.
    QAccessibleTextInterface* reading = iface->textInterface();
    reading->setSelection(0, 0, 3);
    EXPECT_EQ(reading->selectionCount(), 1);
    EXPECT_EQ(shownBy(text), written);
}

QWidget* oddsPanel(fmTarvello& window) {
    window.findChild<QAction*>(QStringLiteral("menOdds"))->trigger();
    return window.findChild<QTextEdit*>(QStringLiteral("oddsPanel"));
}

QWidget* helpNote(fmTarvello& window) {
    window.menHelp_Click();
    QWidget* note = window.helpWindow()->findChild<QTextEdit*>();
    window.helpWindow()->hide();
    return note;
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadOnlyTextTest,
                         ::testing::Values(Written{"odds", oddsPanel}, Written{"help", helpNote}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every part of the battle log, whatever shows its steps: none offers editing, and none takes a
// text in place of what the program wrote.
void forgeAll(QAccessibleInterface* iface, int& parts) {
    ++parts;
    EXPECT_EQ(iface->editableTextInterface(), nullptr)
        << iface->text(QAccessible::Name).toStdString();
    iface->setText(QAccessible::Value, forged);
    iface->setText(QAccessible::Name, forged);
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i))
            forgeAll(child, parts);
}

TEST_F(ProgramTest, TheLogIsNeverRewritten) {
    window.menLog_Click();
    fmLog* log = window.logWindow();
    log->follow({"Flank Left, the attacker's card", "The defender matches it"});
    const QString written = log->text();
    ASSERT_FALSE(written.isEmpty());

    int parts = 0;
    forgeAll(QAccessible::queryAccessibleInterface(log), parts);
    EXPECT_GT(parts, 3); // the window, its steps and its buttons
    EXPECT_EQ(log->text(), written);
    log->follow({"Flank Left, the attacker's card", "The defender matches it", "Round 2"});
    EXPECT_EQ(log->text().left(written.size()), written);
    EXPECT_FALSE(log->text().contains(forged));
}

// Any text field of the program, checked each time it is asked: editable while the user may
// type into it, not while it is read-only.
TEST_F(ProgramTest, ATextFieldOffersEditingOnlyWhileItIsNotReadOnly) {
    QLineEdit field(QStringLiteral("3"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("12"));
    EXPECT_EQ(field.text(), QStringLiteral("12"));

    field.setReadOnly(true);
    EXPECT_EQ(iface->editableTextInterface(), nullptr);
    iface->setText(QAccessible::Value, forged);
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    EXPECT_EQ(readThrough(iface), QStringLiteral("12"));

    field.setReadOnly(false);
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    iface->setText(QAccessible::Value, QStringLiteral("4"));
    EXPECT_EQ(field.text(), QStringLiteral("4"));
}

// A text's interface goes with the text, and a new one is made for the next (the odds panel is
// made afresh each time the odds are turned on).
TEST_F(ProgramTest, ATextsInterfaceGoesWithIt) {
    for (int i = 0; i < 3; ++i) {
        auto* text = new QPlainTextEdit(QStringLiteral("written"));
        text->setReadOnly(true);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(text);
        ASSERT_NE(iface, nullptr);
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(text), iface);
        EXPECT_EQ(iface->editableTextInterface(), nullptr);
        delete text;
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    }
}

} // namespace
