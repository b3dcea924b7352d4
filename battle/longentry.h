#pragma once
// Keeps a prompt answering whatever is pasted or set into its field.
#include <QString>
#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;

/// Watches a prompt's text field. The field lays its whole line out again at every change and
/// every blink of its cursor, and keeps an undo step for every character pasted: a line of a
/// million characters costs a tenth of a second an event, one of twenty million stops the
/// program for minutes. So the field holds at most `heldAtMost` characters. An entry that grows
/// longer, however it came (typed, pasted, dropped, set by assistive technology), ends the
/// prompt at once, before the field lays it out: read whole when it has at most `readAtMost`
/// characters, refused as unreadable when it is longer.
class LongEntryGuard : public QValidator {
  public:
    static constexpr qsizetype heldAtMost = 32767; // the field's usual limit
    static constexpr qsizetype readAtMost = qsizetype(1) << 20;

    /// `ended` gets the whole entry to read, or nothing when it was too long to read; it is
    /// called once a prompt, from inside the field's change, and must only arrange the close.
    LongEntryGuard(QLineEdit* field, std::function<void(std::optional<QString>)> ended);

    /// Before each prompt: the next long entry ends it again.
    void rearm() { ended_ = false; }

    State validate(QString& input, int& position) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// A paste, drop or middle click that would put `inserted` at `at` in place of `replaced`
    /// characters: a long result ends the prompt here, without the field's per-character work.
    /// True when it did.
    bool tookInsertion(const QString& inserted, qsizetype at, qsizetype replaced) const;
    void end(std::optional<QString> entry) const;

    QLineEdit* field_;
    std::function<void(std::optional<QString>)> endPrompt_;
    mutable bool ended_ = false;
};
