#include "dialogquestions.h"

#include "app/handlers.h"
#include "battle/longentry.h"
#include "battle/waylandsurface.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

std::string DialogQuestions::inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) {
    if (beforeAsk)
        beforeAsk();
    QInputDialog* dialog = promptDialog();
    dialog->setWindowTitle(qs(title));
    dialog->setLabelText(qs(prompt));
    dialog->setTextValue(qs(defaultText)); // selected in full when it shows
    const handler::QuestionOpen open;
    // Cancel, Escape and the close box all reject: the empty text.
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (longEntry_)
        return longEntry_->toStdString();
    return ok ? dialog->textValue().toStdString() : std::string();
}

QInputDialog* DialogQuestions::promptDialog() {
    // One dialog for every prompt, made at the first: each new input dialog leaves memory behind
    // on X11, some 4 KiB a prompt.
    if (!prompt_) {
        prompt_ = new LeavesTheScreenFirst<QInputDialog>(parent);
        prompt_->setInputMode(QInputDialog::TextInput);
        prompt_->setTextEchoMode(QLineEdit::Normal);
        // An entry too long for the field ends the prompt at once: read whole, or, too long to
        // read, as the empty text, which reads as nothing.
        longEntryGuard_ = new LongEntryGuard(
            prompt_->findChild<QLineEdit*>(), [this](std::optional<QString> entry) {
                longEntry_ = entry.value_or(QString());
                QMetaObject::invokeMethod(
                    prompt_, [dialog = prompt_] { dialog->done(QDialog::Accepted); },
                    Qt::QueuedConnection);
            });
    }
    longEntry_.reset();
    longEntryGuard_->rearm();
    return prompt_;
}

bool DialogQuestions::yesNo(const std::string& text, const std::string& title) {
    if (beforeAsk)
        beforeAsk();
    return ask(qs(text), qs(title));
}

bool DialogQuestions::ask(const QString& text, const QString& title) {
    // One box for every question, made at the first, as the prompt is: each new box leaves
    // memory behind on X11.
    if (!question_)
        question_ = new LeavesTheScreenFirst<QMessageBox>(
            QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    question_->setWindowTitle(title);
    question_->setText(text);
    // As in a box made afresh, the focus, and with it the default, starts on Yes.
    question_->button(QMessageBox::Yes)->setFocus();
    const handler::QuestionOpen open;
    return question_->exec() == QMessageBox::Yes;
}
