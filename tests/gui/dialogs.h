#pragma once
// Answers the real modal dialogs of the main window in the window tests, as a user would.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/gui/waits.h"

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

/// One modal dialog as the user saw it.
struct Seen {
    QString kind; // "prompt" or "question"
    QString text, title, defaultText;
    bool questionIcon = false, yesAndNo = false;
    bool focusAndDefaultOnYes = true; // a question's, as it comes up
    bool operator==(const Seen&) const = default;
};

inline void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.kind.toStdString() << " \"" << s.text.toStdString() << "\" titled \""
        << s.title.toStdString() << "\"";
    if (s.kind == "prompt")
        *os << " with \"" << s.defaultText.toStdString() << "\"";
    else
        *os << (s.questionIcon ? ", question icon" : "") << (s.yesAndNo ? ", Yes and No" : "")
            << (s.focusAndDefaultOnYes ? "" : ", focus or default not on Yes");
}

inline Seen prompt(const char* text, const char* title) {
    return {"prompt", text, title, "1"};
}
inline Seen question(const char* text, const char* title) {
    return {"question", text, title, {}, true, true};
}

/// Answers the modal dialogs that come up, in order, and records what each showed. An answer
/// is the text to type, "<paste>" followed by the text to paste, "<cancel>" (the Cancel
/// button), "<escape>", "<close-box>", "<yes>" or "<no>", or, for a question, "<key>" followed
/// by keys such as "Tab Space" pressed one after the other. A dialog with no answer left is
/// cancelled (or answered No), so a wrong dialog fails the test instead of hanging it.
///
/// Each showing counts, also of a dialog shown before: the program may show one prompt dialog
/// again and again. A dialog that comes up while another is being answered (a handler run from
/// inside the first) takes its answer from the nested answers instead.
class Dialogs {
  public:
    explicit Dialogs(std::deque<QString> answers, std::deque<QString> nested = {})
        : state_(std::make_shared<State>()) {
        state_->answers = std::move(answers);
        state_->nested = std::move(nested);
        state_->watcher.state = state_.get();
        qApp->installEventFilter(&state_->watcher);
        poll(state_);
    }
    ~Dialogs() {
        state_->active = false;
        qApp->removeEventFilter(&state_->watcher);
    }
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    const std::vector<Seen>& seen() const { return state_->seen; }
    bool allAnswered() const { return state_->answers.empty() && state_->nested.empty(); }
    /// Runs when each dialog comes up, before it is answered; gets its number in seen().
    void onShown(std::function<void(int)> f) { state_->onShown = std::move(f); }

  private:
    struct State;
    // Notes every showing of a modal dialog, reused ones included.
    struct Watcher : QObject {
        State* state = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override;
    };
    struct State {
        std::deque<QString> answers, nested;
        std::vector<Seen> seen;
        std::function<void(int)> onShown;
        std::deque<QPointer<QWidget>> shown;
        Watcher watcher;
        QElapsedTimer upSince; // the dialog in front, not yet active
        int answering = 0;
        bool active = true;
    };

    static void poll(std::shared_ptr<State> s) {
        QTimer::singleShot(5, [s] {
            if (!s->active)
                return;
            // Go on polling first: answering may run a handler that brings up another dialog.
            poll(s);
            while (!s->shown.empty() && (!s->shown.front() || !s->shown.front()->isVisible()))
                s->shown.pop_front();
            // Answered once up in front, as the user sees it: the window system makes a dialog
            // active, and so gives it its focus and default button, a pass or more after it
            // shows (a dialog never made active is answered after a long while all the same).
            if (s->shown.empty() || s->shown.front() != QApplication::activeModalWidget()) {
                s->upSince.invalidate();
                return;
            }
            if (!s->upSince.isValid())
                s->upSince.start();
            if (s->shown.front()->isActiveWindow() || s->upSince.hasExpired(patience)) {
                s->upSince.invalidate();
                QPointer<QWidget> modal = s->shown.front();
                s->shown.pop_front();
                ++s->answering;
                answer(*s, modal);
                --s->answering;
            }
        });
    }

    static QString nextAnswer(State& s) {
        std::deque<QString>& queue = s.answering > 1 ? s.nested : s.answers;
        if (queue.empty())
            return QStringLiteral("<none>");
        QString a = queue.front();
        queue.pop_front();
        return a;
    }

    static void answer(State& s, QPointer<QWidget> modal) {
        auto* input = qobject_cast<QInputDialog*>(modal.data());
        auto* box = qobject_cast<QMessageBox*>(modal.data());
        if (input)
            s.seen.push_back({"prompt", input->labelText(), input->windowTitle(),
                              input->textValue(), false, false});
        else if (box) {
            auto* yes = qobject_cast<QPushButton*>(box->button(QMessageBox::Yes));
            auto* no = qobject_cast<QPushButton*>(box->button(QMessageBox::No));
            s.seen.push_back(
                {"question",
                 box->text(),
                 box->windowTitle(),
                 {},
                 box->icon() == QMessageBox::Question,
                 box->standardButtons() == (QMessageBox::Yes | QMessageBox::No),
                 yes && no && box->focusWidget() == yes && yes->isDefault() && !no->isDefault()});
        }
        if (s.onShown)
            s.onShown(static_cast<int>(s.seen.size()) - 1);
        if (!modal || !modal->isVisible())
            return;
        const QString a = nextAnswer(s);
        if (input) {
            auto* edit = input->findChild<QLineEdit*>();
            if (a == "<escape>") {
                QTest::keyClick(edit, Qt::Key_Escape);
            } else if (a == "<close-box>") {
                QCloseEvent fromFrame;
                QCoreApplication::sendEvent(input->windowHandle(), &fromFrame);
            } else if (a.startsWith("<paste>")) {
                QGuiApplication::clipboard()->setText(a.mid(7));
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (a.startsWith('<')) {
                auto* buttons = input->findChild<QDialogButtonBox*>();
                buttons->button(QDialogButtonBox::Cancel)->click();
            } else {
                edit->selectAll();
                QTest::keyClicks(edit, a);
                QTest::keyClick(edit, Qt::Key_Return);
            }
        } else if (box && a == "<close-box>") {
            QCloseEvent fromFrame;
            QCoreApplication::sendEvent(box->windowHandle(), &fromFrame);
        } else if (box && a.startsWith("<key>")) {
            // Keys as the user presses them, each to the box's control that has the focus
            // then (the box's own, should the window system not have made it active yet).
            for (const QString& key : a.mid(5).split(' ')) {
                const int code = QKeySequence(key)[0].toCombined();
                QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(focus, Qt::Key(code & ~Qt::KeyboardModifierMask),
                                Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
            }
        } else if (box) {
            box->button(a == "<yes>" ? QMessageBox::Yes : QMessageBox::No)->click();
        } else {
            modal->close();
        }
    }

    std::shared_ptr<State> state_;
};

inline bool Dialogs::Watcher::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() && w->isModal())
            state->shown.push_back(w);
    }
    return false;
}
