/*
 * Catches an overlong entry by two routes that share one ending. The event filter works out the
 * length a paste, middle click or drop would give and steps in before the field inserts anything;
 * a change that comes another way meets the validator with its finished text. Both pass the entry,
 * or nothing, to end(), which calls the callback once until rearm(), and both leave the field
 * empty.
 */
#include "longentry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <limits>

LongEntryGuard::LongEntryGuard(QLineEdit* field, std::function<void(std::optional<QString>)> ended)
    : QValidator(field), field_(field), endPrompt_(std::move(ended)) {
    // Nothing is cut short: an entry cut at a limit could read as a number it is not, and the
    // field's own cutting takes time that grows with the square of what it keeps.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setValidator(this);
    field->installEventFilter(this);
}

QValidator::State LongEntryGuard::validate(QString& input, int& position) const {
    // Called with every new text of the field, before the field lays it out.
    if (input.size() > heldAtMost) {
        // From 32,768 characters the entry is handed over whole, from 1,048,577 nothing is. The
        // copy is made here, before the same string is emptied below.
        end(input.size() <= readAtMost ? std::optional(input) : std::nullopt);
        input.clear();
        position = 0;
    }
    // Acceptable after the clearing too, so that the field takes the emptied text instead of going
    // back to its old one.
    return Acceptable;
}

void LongEntryGuard::end(std::optional<QString> entry) const {
    if (ended_)
        return;
    // Set before the call, so that a change to the field from inside the callback cannot end the
    // prompt twice.
    ended_ = true;
    endPrompt_(std::move(entry));
}

bool LongEntryGuard::tookInsertion(const QString& inserted, qsizetype at,
                                   qsizetype replaced) const {
    const QString text = field_->text();
    // With 32,760 characters held and 10 of them selected, pasting 17 gives 32,767 and is left to
    // the field; pasting 18 ends the prompt.
    const qsizetype length = text.size() - replaced + inserted.size();
    if (field_->isReadOnly() || length <= heldAtMost)
        return false;
    if (length > readAtMost) {
        end(std::nullopt);
    } else {
        QString entry = text;
        end(entry.replace(at, replaced, inserted));
    }
    field_->clear();
    return true;
}

bool LongEntryGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_)
        return false;
    // Read at each call, since the menu's Paste runs later than the event that opened the menu.
    const auto selection = [this] {
        return field_->hasSelectedText()
                   ? std::pair<qsizetype, qsizetype>(field_->selectionStart(),
                                                     field_->selectedText().size())
                   : std::pair<qsizetype, qsizetype>(field_->cursorPosition(), 0);
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            const auto [at, replaced] = selection();
            return tookInsertion(clipboard->text(), at, replaced);
        }
        return false;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection where the desktop has one.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            clipboard->supportsSelection())
            return tookInsertion(clipboard->text(QClipboard::Selection), field_->cursorPosition(),
                                 0);
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText())
            return false;
        const int at = field_->cursorPositionAt(drop->position().toPoint());
        if (!tookInsertion(drop->mimeData()->text(), at, 0))
            return false;
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::ContextMenu: {
        // The field's own menu, whose Paste comes here first.
        QMenu* menu = field_->createStandardContextMenu();
        // Looked up in Qt's own translation context, so that the caption matches in other
        // languages too.
        const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* paste : menu->actions()) {
            if (paste->text().section(QLatin1Char('\t'), 0, 0) != pasteCaption)
                continue;
            // Without this the field's own paste would run as well, and a short text would go in
            // twice.
            disconnect(paste, &QAction::triggered, field_, nullptr);
            connect(paste, &QAction::triggered, field_, [this, selection, clipboard] {
                const auto [at, replaced] = selection();
                if (!tookInsertion(clipboard->text(), at, replaced))
                    field_->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    default:
        return false;
    }
}
