#include "handlers.h"

#include <cstdio>
#include <exception>

namespace handler {
namespace {
// One user-interface thread: a plain count of the questions open.
int questionsOpen = 0;

void say(const char* handler, const char* what) noexcept {
    std::fprintf(stderr, "tarvello: %s: %s\n", handler, what);
}
} // namespace

QuestionOpen::QuestionOpen() {
    ++questionsOpen;
}

QuestionOpen::~QuestionOpen() {
    --questionsOpen;
}

bool questionOpen() {
    return questionsOpen > 0;
}

void reportFailure(const char* handler) noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        say(handler, e.what());
    } catch (...) {
        say(handler, "an unknown failure");
    }
}

} // namespace handler
