#pragma once
#include "battle/battle.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QInputDialog;
class LongEntryGuard;
class QMessageBox;
class QWidget;

/// The draw's prompts and questions as real modal dialogs over the main window.
class DialogQuestions : public Questions {
  public:
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool yesNo(const std::string& text, const std::string& title) override;
    /// A question with Yes and No over the window; true for Yes.
    bool ask(const QString& text, const QString& title);

    /// The window the dialogs stand over.
    QWidget* parent = nullptr;
    /// Runs before each dialog, so that the window behind it shows the battle as it stands.
    std::function<void()> beforeAsk;

  private:
    /// The one prompt dialog, ready for a new prompt.
    QInputDialog* promptDialog();
    QPointer<QInputDialog> prompt_;
    LongEntryGuard* longEntryGuard_ = nullptr; // the prompt's, gone with it
    std::optional<QString> longEntry_;         // the entry that ended the prompt, if one did
    QPointer<QMessageBox> question_;
};
