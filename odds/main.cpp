// tarvello-odds: a battle's chances from the command line.
#include "cli.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return odds::runOdds(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
