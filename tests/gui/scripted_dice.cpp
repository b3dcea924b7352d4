// The real program (app/main.cpp, its main renamed to tarvelloMain) with dice that a test
// scripts: linked in place of the program's clock-seeded source, this file's ClockRandom gives
// the values listed in TARVELLO_DICE (blank-separated, each 0 <= r < 1), in order, and never
// reseeds. Running out of values ends the program with status 2, so a test that took a path
// it did not plan for fails at once instead of playing on with dice it did not choose.
#include "app/random.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <deque>

int tarvelloMain(int argc, char** argv);

namespace {
std::deque<double>& values() {
    static std::deque<double> listed = [] {
        std::deque<double> v;
        const QByteArray text = qgetenv("TARVELLO_DICE");
        for (const QByteArray& word : text.simplified().split(' ')) {
            bool ok = false;
            const double r = word.toDouble(&ok);
            if (!word.isEmpty() && (!ok || r < 0 || r >= 1)) {
                std::fprintf(stderr, "scripted dice: not a value: %s\n", word.constData());
                std::exit(2);
            }
            if (ok)
                v.push_back(r);
        }
        return v;
    }();
    return listed;
}
} // namespace

ClockRandom::ClockRandom() = default;

double ClockRandom::next() {
    if (values().empty()) {
        std::fputs("scripted dice: no value left\n", stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    const double r = values().front();
    values().pop_front();
    return r;
}

void ClockRandom::reseedFromClock() {
    ++reseeds_;
}

int main(int argc, char** argv) {
    return tarvelloMain(argc, argv);
}
