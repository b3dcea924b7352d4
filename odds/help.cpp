/*
 * Builds the two texts the program gives about itself, the long usage text and the one-line
 * version. Both are put together afresh on each call and returned by value, with no input, no
 * shared state and no output of their own, so the caller decides where they go. Most of the
 * wording is literal; the two hand-size limits, the card names and the version are taken from
 * definitions elsewhere and follow a change there without an edit here. Each text ends with its
 * own line break.
 */
#include "help.h"

#include "args.h"
#include "exact.h"

namespace odds {

// Joins literal blocks with three values taken at the call: bestChoiceLimit, adviseLimit and
// cardList(). Everything else is typed by hand, such as the ranges 1 to 20 and 0 to 6, the default
// of 200000 battles, the three quarters of --time and the exit statuses, so a change to one of
// those in the program needs the same change in this text.
std::string helpText() {
    // With an adviseLimit of 8, say, the sentence on positions would read "up to 8", and its next
    // words start a new line.
    const std::string limit = std::to_string(adviseLimit);
    // Neighbouring literals are merged before any + is applied; the first + then meets the
    // std::string from std::to_string, and each later one has the string built so far on its left.
    // A + between two bare literals would not compile. The blanks around an inserted value belong
    // to the literals, as in "up to " before the number and " cards a side" after it. Percent
    // signs stand single, so the text has to be written out as it is, not used as a printf format.
    return "Usage: tarvello-odds setup --attacker-cards N --attacker-rating R\n"
           "                           --defender-cards N --defender-rating R [options]\n"
           "       tarvello-odds advise --attacker CARDS --defender CARDS\n"
           "                            --attacker-rating R --defender-rating R [options]\n"
           "       tarvello-odds --help | --version [--json]\n"
           "\n"
           "A battle's chances, by the same rules and dice as tarvello.\n"
           "\n"
           "setup: deals many battles of one setup and reports how they end (with 95 % Wilson\n"
           "intervals), how many cards were played, and what the pursuit then costs each side\n"
           "for each force size of the loser (exactly over the pursuit's two dice, mixed by the\n"
           "endings dealt). A battle ends as the window shows it when a pick returns, and its\n"
           "first such ending decides it.\n"
           "  --attacker-cards N    1 to 20\n"
           "  --attacker-rating R   the attacker's tactical rating, 1 to 6\n"
           "  --defender-cards N    1 to 20\n"
           "  --defender-rating R   the defender's tactical rating, 0 to 6\n"
           "  --general PLACE       attacker, defender or none (default none)\n"
           "  --reserve WAY         how the attacker's Reserves are played: Envelopment\n"
           "                        (default), Frontal Assault, Flank Left, Flank Right, Probe\n"
           "  --probe WAY           with the general beside the attacker, how his Probe is\n"
           "                        played: Probe (default; the general keeps it), Envelopment,\n"
           "                        Flank Left, Flank Right\n"
           "  --choice HOW          random: any card of the attacker's list, each alike\n"
           "                        (default); first: the first card of his list; best: the\n"
           "                        card and way with the highest exact chance, as advise gives\n"
           "                        it (hands of up to " +
           std::to_string(bestChoiceLimit) +
           " cards a side; --reserve and\n"
           "                        --probe then do not apply)\n"
           "  --battles N           battles to deal (default 200000)\n"
           "  --seed S              the same seed gives the same figures whatever the number of\n"
           "                        threads; without it a seed is taken from the clock and shown\n"
           "  --threads N           threads to deal on (default: every core)\n"
           "\n"
           "advise: for every card the attacker may play now, and every way of playing a\n"
           "Reserve or the general's Probe that changes anything, the exact chance that the\n"
           "attacker wins (his battle's first ending, as the window shows it, is \"Cannot\n"
           "match, Attacker wins\") over every roll of the dice, if he\n"
           "plays it now and plays best afterwards: at every later pick he takes the card and\n"
           "way with the highest chance of that, the first in list order on a tie, a Reserve as\n"
           "Envelopment and a Probe as Probe before other ways. Positions of up to " +
           limit +
           "\n"
           "cards a side are taken, every hand the draw deals; larger ones are refused.\n"
           "  --attacker CARDS      the attacker's hand, e.g. \"Probe,Reserve,Flank Left\": card\n"
           "                        names in any letter case, separated by commas (a blank\n"
           "                        after a comma is allowed)\n"
           "  --defender CARDS      the defender's hand (may be empty)\n"
           "  --attacker-rating R   1 to 6\n"
           "  --defender-rating R   0 to 6\n"
           "  --general PLACE       attacker, defender or none: where the general stands with\n"
           "                        his Probe unspent (default none)\n"
           "  --defender-played CARDS  the cards the defender has played in this battle, as\n"
           "                        the list under Defender shows them (default none): they\n"
           "                        keep their slots, empty, as in the program; the\n"
           "                        attacker's last card loses whatever those slots hold\n"
           "  --time SECONDS        a limit: the exact search has three quarters of it; when\n"
           "                        it has not finished by then, a sampled estimate is given\n"
           "                        instead, labelled as such, with its 95 % interval and the\n"
           "                        number of battles behind it: the chance of each way\n"
           "                        played on greedily, below best play; best only where a\n"
           "                        way's interval lies above every other's\n"
           "\n"
           "Cards: " +
           cardList() +
           ".\n"
           "Both commands take --json for one JSON object on standard output (man\n"
           "tarvello-odds gives its fields). A run of more than a second shows a progress bar\n"
           "on standard error when it is a terminal.\n"
           "A chance reads 100 % or 0 % only when it is certain; near the ends it reads \"more\n"
           "than\" or \"less than\", and ways that would read alike but are not tied show more\n"
           "decimals.\n"
           "--version shows the program's version, with --json as a JSON object; it goes\n"
           "without a command.\n"
           "Exit status: 0 on success, 2 on a bad argument (one line on standard error), 1 when\n"
           "the output cannot be written (a full disk, a closed standard output) or on a fault\n"
           "of the program's own (one line on standard error).\n";
}

// Needs no joining at run time: the line is a single literal once compiled, and the returned
// string is made from it.
std::string versionText() {
    // TARVELLO_VERSION has to be a macro that expands to a string literal, because standing next
    // to the others is what joins it to them. Defined as "1.2", it would give "tarvello-odds 1.2"
    // and a line break.
    return "tarvello-odds " TARVELLO_VERSION "\n";
}

} // namespace odds
