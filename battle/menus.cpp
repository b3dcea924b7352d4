// The main window's menus and the keys that run their items.
#include "fmTarvello.h"

#include "app/announce.h"
#include "app/handlers.h"
#include "app/keys.h"
#include "app/look.h"
#include "battle/widgets.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>

void fmTarvello::buildMenus() {
    // The captions carry no mnemonics, so the bar must be reachable by Alt (and F10, below)
    // and the arrow keys in every style, not only in those that offer it.
    auto* keys = new KeyboardMenuBarStyle();
    keys->setParent(QCoreApplication::instance()); // outlives the bar that uses it
    menuBar()->setStyle(keys);
    menuBar()->setFont(captionFont());
    QCoreApplication::instance()->installEventFilter(new CopiedAltFilter(menuBar()));

    // "End" is a command on the bar itself, not a menu.
    menEnd = makeAction(this, "menEnd", "End");
    menuBar()->addAction(menEnd);
    connect(menEnd, &QAction::triggered, this, &fmTarvello::menEnd_Click);

    menPlay = menuBar()->addMenu(QStringLiteral("Play"));
    menPlay->setObjectName(QStringLiteral("menPlay"));
    menPlay->setFont(captionFont()); // a window of its own: it does not take the bar's font
    // One item a line, in the menu's order.
    // clang-format off
    const std::pair<QAction**, void (fmTarvello::*)()> items[] = {
        {&menDraw, &fmTarvello::menDraw_Click},
        {&menClear, &fmTarvello::menClear_Click},
        {&menDef, &fmTarvello::menDef_Click},
        {&menHide, &fmTarvello::menHide_Click},
        {&menHelp, &fmTarvello::menHelp_Click},
        {&menLog, &fmTarvello::menLog_Click}};
    const char* names[][2] = {{"menDraw", "Draw"},
                              {"menClear", "Clear"},
                              {"menDef", "View Defender"},
                              {"menHide", "Hide Defender"},
                              {"menHelp", "Help"},
                              {"menLog", "Battle Log"}};
    // clang-format on
    for (std::size_t i = 0; i < std::size(items); ++i) {
        *items[i].first = makeAction(menPlay, names[i][0], names[i][1]);
        menPlay->addAction(*items[i].first);
        connect(*items[i].first, &QAction::triggered, this, items[i].second);
    }

    // F10 leads to the bar as Alt does, for those used to that key.
    auto* toBar = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(toBar, &QShortcut::activated, this, [this] {
        if (handler::questionOpen())
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &press);
        QCoreApplication::sendEvent(this, &release);
    });
}

void fmTarvello::buildOddsItem() {
    // Last in the Play menu, off at start: until it is checked the window has no odds panel.
    menOdds = makeAction(menPlay, "menOdds", "Show Odds");
    menOdds->setCheckable(true);
    menPlay->addAction(menOdds);
    connect(menOdds, &QAction::triggered, this, &fmTarvello::menOdds_Click);
}

void fmTarvello::buildAgainItem() {
    // After every other item; there is nothing to deal again until a draw has been completed.
    menAgain = makeAction(menPlay, "menAgain", "Same Hands Again");
    menAgain->setEnabled(false);
    menPlay->addAction(menAgain);
    connect(menAgain, &QAction::triggered, this, &fmTarvello::menAgain_Click);
}

void fmTarvello::buildKeys() {
    // The menus show each key at the right of its item; "End", on the bar, has it too. The
    // keys work from the help, log and pursuit windows as well (Ctrl+N after Pursue draws the
    // next battle), but not under a prompt or question, which shadows them.
    const std::pair<QAction*, QKeyCombination> items[] = {
        {menDraw, keys::draw}, {menAgain, keys::drawAgain}, {menLog, keys::log},
        {menOdds, keys::odds}, {menHelp, keys::help},       {menEnd, keys::end}};
    for (const auto& [item, key] : items) {
        item->setShortcut(QKeySequence(key));
        item->setShortcutContext(Qt::ApplicationShortcut);
    }

    // While the odds are off, their key says so; the panel, once on, has the key to itself.
    oddsOffKey_ = new QShortcut(QKeySequence(keys::bestWays), this);
    oddsOffKey_->setContext(Qt::WindowShortcut);
    connect(oddsOffKey_, &QShortcut::activated, this, &fmTarvello::oddsOff_Key);
}

void fmTarvello::oddsOff_Key() try {
    if (refused())
        return;
    const QString off = QStringLiteral("The odds are off: Play > Show Odds, or ") +
                        QKeySequence(keys::odds).toString(QKeySequence::NativeText) +
                        QStringLiteral(", shows them.");
    // Shown as well as spoken, as the panel shows what the key speaks; gone at the next step.
    if (!statusBar_) {
        statusBar_ = statusBar();
        statusBar_->setObjectName(QStringLiteral("statusBar"));
        statusBar_->setFont(captionFont());
        statusBar_->setSizeGripEnabled(false);
    }
    statusBar_->showMessage(off);
    announce(off, this);
} catch (...) {
    failed(__func__);
}
