#pragma once
// What every handler of the three windows shares: it does nothing while one of the program's
// modal prompts or questions is open, and a failure inside it ends that handler only.
//
// A modal prompt blocks inside the handler that opened it, but assistive technology can still
// press a menu item, pick a list item or press a button behind it; a handler run from there
// would run inside the one that asked. Each handler is therefore written
//
//     void fmSomething::cmdThing_Click() try {
//         if (handler::questionOpen())
//             return;                       // (the windows show the battle again)
//         ...
//     } catch (...) {
//         handler::reportFailure(__func__);
//     }
//
// and each prompt or question holds a handler::QuestionOpen while it is shown.

namespace handler {

/// Held while one of the program's modal prompts or questions is shown.
class QuestionOpen {
  public:
    QuestionOpen();
    ~QuestionOpen();
    QuestionOpen(const QuestionOpen&) = delete;
    QuestionOpen& operator=(const QuestionOpen&) = delete;
};

/// True while a prompt or question is shown: no handler may run then.
bool questionOpen();

/// From inside a catch block: reports the exception being handled in one line on standard
/// error, "tarvello: HANDLER: WHAT".
void reportFailure(const char* handler) noexcept;

} // namespace handler
