// tarvello-odds: a battle's chances from the command line.
#include "cli.h"
#include "output.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    odds::FileOutput file(STDOUT_FILENO);
    std::ostream out(&file);
    return odds::runOdds(args, out, std::cerr, isatty(STDERR_FILENO) == 1);
}
