#include "cli.h"

#include "exact.h"
#include "setup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace odds {

namespace {
const char* program = "tarvello-odds";

// A bad argument: its message is the one line the user sees.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The options as given: --name value or --name=value, each at most once.
struct Arguments {
    std::map<std::string, std::string> values;
    bool json = false, help = false;

    std::optional<std::string> get(const std::string& name) const {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    std::string need(const std::string& name, const std::string& command) const {
        auto v = get(name);
        if (!v)
            throw BadArgument(command + " needs " + name);
        return *v;
    }
};

Arguments readArguments(const std::vector<std::string>& args, std::size_t from,
                        const std::vector<std::string>& known) {
    Arguments a;
    for (std::size_t i = from; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (name == "--json") {
            a.json = true;
            continue;
        }
        if (name == "--help" || name == "-h") {
            a.help = true;
            continue;
        }
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw BadArgument(name.rfind("--", 0) == 0 ? "unknown option " + name
                                                       : "unexpected argument " + quoted(name));
        if (!inlineValue) {
            if (i + 1 >= args.size())
                throw BadArgument(name + " needs a value");
            value = args[++i];
        }
        if (a.values.count(name))
            throw BadArgument(name + " is given twice");
        a.values[name] = value;
    }
    return a;
}

std::int64_t wholeNumber(const std::string& name, const std::string& text, std::int64_t low,
                         std::int64_t high) {
    std::int64_t v = 0;
    std::size_t used = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::out_of_range&) {
        throw BadArgument(name + ": " + text + " is out of range (" + std::to_string(low) + " to " +
                          std::to_string(high) + ")");
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || text.find_first_of(" \t") != std::string::npos)
        throw BadArgument(name + ": " + quoted(text) + " is not a whole number");
    if (v < low || v > high)
        throw BadArgument(name + ": " + text + " is out of range (" + std::to_string(low) + " to " +
                          std::to_string(high) + ")");
    return v;
}

std::uint64_t seedNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw BadArgument("--seed: " + quoted(text) + " is not a whole number from 0 up");
    try {
        std::size_t used = 0;
        const unsigned long long v = std::stoull(text, &used);
        return v;
    } catch (const std::exception&) {
        throw BadArgument("--seed: " + text + " is out of range (0 to 18446744073709551615)");
    }
}

General generalArg(const Arguments& a) {
    const std::string g = a.get("--general").value_or("none");
    if (g == "attacker")
        return General::attacker;
    if (g == "defender")
        return General::defender;
    if (g == "none")
        return General::none;
    throw BadArgument("--general: " + quoted(g) + " is not attacker, defender or none");
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

const std::string cardList =
    "Envelopment, Flank Left, Flank Right, Frontal Assault, Probe, Reserve";

Counts handArg(const std::string& name, const std::string& text) {
    Counts c{};
    if (trim(text).empty())
        return c;
    std::stringstream in(text);
    std::string item;
    int total = 0;
    while (std::getline(in, item, ',')) {
        const std::string cardName = trim(item);
        const int k = cardIndex(cardName);
        if (k < 0)
            throw BadArgument(name + ": unknown card " + quoted(cardName) + " (the cards are " +
                              cardList + ")");
        ++c[static_cast<std::size_t>(k)];
        ++total;
    }
    if (!text.empty() && text.back() == ',')
        throw BadArgument(name + ": unknown card \"\" (the cards are " + cardList + ")");
    if (total > Hand::size)
        throw BadArgument(name + ": " + std::to_string(total) + " cards; a hand holds at most " +
                          std::to_string(Hand::size));
    return c;
}

int cardsIn(const Counts& c) {
    int n = 0;
    for (int v : c)
        n += v;
    return n;
}

ReserveOption reserveArg(const Arguments& a) {
    const std::string r = a.get("--reserve").value_or(card::Envelopment);
    if (r == card::Envelopment)
        return ReserveOption::optEnv;
    if (r == card::FrontalAssault)
        return ReserveOption::optFA;
    if (r == card::FlankLeft)
        return ReserveOption::optFL;
    if (r == card::FlankRight)
        return ReserveOption::optFR;
    if (r == card::Probe)
        return ReserveOption::optP;
    throw BadArgument("--reserve: " + quoted(r) +
                      " is not a way to play a Reserve (Envelopment, Frontal Assault, Flank "
                      "Left, Flank Right, Probe)");
}

ProbeOption probeArg(const Arguments& a) {
    const std::string p = a.get("--probe").value_or(card::Probe);
    if (p == card::Probe)
        return ProbeOption::optTarvelloProbe;
    if (p == card::Envelopment)
        return ProbeOption::optTarvelloEnv;
    if (p == card::FlankLeft)
        return ProbeOption::optTarvelloFL;
    if (p == card::FlankRight)
        return ProbeOption::optTarvelloFR;
    throw BadArgument("--probe: " + quoted(p) +
                      " is not a way the general plays a Probe (Probe, Envelopment, Flank "
                      "Left, Flank Right)");
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string full(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string percent(double share) {
    return fixed(100 * share, 2);
}

// A bar on standard error for a run that takes longer than a second, on a terminal only.
class ProgressBar {
  public:
    ProgressBar(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
    ~ProgressBar() {
        if (shown_)
            err_ << '\r' << std::string(60, ' ') << '\r' << std::flush;
    }
    void operator()(double done) {
        if (!terminal_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
            return;
        shown_ = true;
        const int width = 40, filled = static_cast<int>(done * width);
        err_ << '\r' << program << ": [" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), '.') << "] "
             << static_cast<int>(done * 100) << " %" << std::flush;
    }

  private:
    std::ostream& err_;
    bool terminal_, shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

const std::array<const char*, lossKinds> lossNames{"0", "1", "2", "3", "4",
                                                   "5", "6", "7", "8", "all units"};

void writeLosses(std::ostream& out, const char* who, const LossShares& l) {
    out << "    " << who;
    for (std::size_t i = std::string(who).size(); i < 10; ++i)
        out << ' ';
    for (double v : l) {
        const std::string p = percent(v);
        out << std::string(p.size() < 9 ? 9 - p.size() : 1, ' ') << p;
    }
    out << '\n';
}

std::string jsonLosses(const LossShares& l) {
    std::string s = "{";
    for (std::size_t i = 0; i < l.size(); ++i)
        s += std::string(i ? ", " : "") + jsonText(lossNames[i]) + ": " + full(l[i]);
    return s + "}";
}

int runSetup(const Arguments& a, std::ostream& out, std::ostream& err, bool terminal) {
    const std::string cmd = "setup";
    Setup s;
    s.attackerCards = static_cast<int>(
        wholeNumber("--attacker-cards", a.need("--attacker-cards", cmd), 1, Hand::size));
    s.attackerRating =
        static_cast<int>(wholeNumber("--attacker-rating", a.need("--attacker-rating", cmd), 1, 6));
    s.defenderCards = static_cast<int>(
        wholeNumber("--defender-cards", a.need("--defender-cards", cmd), 1, Hand::size));
    s.defenderRating =
        static_cast<int>(wholeNumber("--defender-rating", a.need("--defender-rating", cmd), 0, 6));
    s.general = generalArg(a);
    s.reserve = reserveArg(a);
    s.probe = probeArg(a);
    const std::string choice = a.get("--choice").value_or("random");
    if (choice == "random")
        s.choosing = Choosing::random;
    else if (choice == "first")
        s.choosing = Choosing::first;
    else if (choice == "best")
        s.choosing = Choosing::best;
    else
        throw BadArgument("--choice: " + quoted(choice) + " is not random, first or best");
    if (s.choosing == Choosing::best &&
        std::max(s.attackerCards, s.defenderCards) > bestChoiceLimit)
        throw BadArgument("--choice best takes hands of up to " + std::to_string(bestChoiceLimit) +
                          " cards a side, not " +
                          std::to_string(std::max(s.attackerCards, s.defenderCards)));
    s.battles = wholeNumber("--battles", a.get("--battles").value_or("200000"), 1, 1000000000);
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    s.threads = static_cast<int>(
        wholeNumber("--threads", a.get("--threads").value_or(std::to_string(cores)), 1, 1024));
    if (auto seed = a.get("--seed")) {
        s.seed = seedNumber(*seed);
    } else {
        s.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }

    Tally t;
    {
        ProgressBar bar(err, terminal);
        t = dealSetup(s, [&bar](double d) { bar(d); });
    }
    const PursuitCost small = pursuitCost(t, ForceSize::oneToFour);
    const PursuitCost large = pursuitCost(t, ForceSize::fivePlus);

    double meanRounds = 0, meanSquares = 0;
    for (std::size_t r = 0; r < t.rounds.size(); ++r) {
        const double w = static_cast<double>(t.rounds[r]) / static_cast<double>(t.battles);
        meanRounds += w * static_cast<double>(r);
        meanSquares += w * static_cast<double>(r * r);
    }
    const double spread =
        1.959963984540054 * std::sqrt(std::max(0.0, meanSquares - meanRounds * meanRounds) /
                                      static_cast<double>(t.battles));

    if (a.json) {
        out << "{\"command\": \"setup\", \"attacker\": {\"cards\": " << s.attackerCards
            << ", \"rating\": " << s.attackerRating
            << "}, \"defender\": {\"cards\": " << s.defenderCards
            << ", \"rating\": " << s.defenderRating
            << "}, \"general\": " << jsonText(generalName(s.general))
            << ", \"reserve\": " << jsonText(reserveWay(s.reserve))
            << ", \"probe\": " << jsonText(probeWay(s.probe))
            << ", \"choice\": " << jsonText(choosingName(s.choosing))
            << ", \"battles\": " << t.battles << ", \"seed\": " << s.seed
            << ", \"threads\": " << s.threads << ", \"endings\": [";
        for (int e = 0; e < endingCount; ++e) {
            const Interval i = wilson(t.endings[static_cast<std::size_t>(e)], t.battles);
            out << (e ? ", " : "")
                << "{\"ending\": " << jsonText(endingName(static_cast<Ending>(e)))
                << ", \"battles\": " << t.endings[static_cast<std::size_t>(e)]
                << ", \"share\": " << full(i.share) << ", \"low\": " << full(i.low)
                << ", \"high\": " << full(i.high) << "}";
        }
        out << "], \"cards_played\": {\"mean\": " << full(meanRounds)
            << ", \"low\": " << full(meanRounds - spread)
            << ", \"high\": " << full(meanRounds + spread) << ", \"battles\": {";
        bool firstRound = true;
        for (std::size_t r = 0; r < t.rounds.size(); ++r)
            if (t.rounds[r]) {
                out << (firstRound ? "" : ", ") << "\"" << r << "\": " << t.rounds[r];
                firstRound = false;
            }
        out << "}}, \"pursuit\": [";
        for (int k = 0; k < 2; ++k) {
            const PursuitCost& c = k == 0 ? small : large;
            out << (k ? ", " : "")
                << "{\"loser_force\": " << jsonText(k == 0 ? "1-4 CUs" : "5+ CUs")
                << ", \"winner\": " << jsonLosses(c.winner)
                << ", \"loser\": " << jsonLosses(c.loser)
                << ", \"attacker\": " << jsonLosses(c.attacker)
                << ", \"defender\": " << jsonLosses(c.defender)
                << ", \"elephant\": " << full(c.elephant) << "}";
        }
        out << "]}\n";
        return 0;
    }

    out << "Attacker " << s.attackerCards << " cards, rating " << s.attackerRating << "; defender "
        << s.defenderCards << " cards, rating " << s.defenderRating
        << "; general: " << generalName(s.general) << "\n";
    out << "Attacker chooses: " << choosingName(s.choosing);
    if (s.choosing != Choosing::best)
        out << "; Reserve as " << reserveWay(s.reserve) << "; the general's Probe as "
            << probeWay(s.probe);
    out << "\n"
        << t.battles << " battles, seed " << s.seed << ", " << s.threads
        << (s.threads == 1 ? " thread" : " threads") << "\n\n";
    out << "First ending                             share    95 % interval\n";
    for (int e = 0; e < endingCount; ++e) {
        const Interval i = wilson(t.endings[static_cast<std::size_t>(e)], t.battles);
        std::string name = endingName(static_cast<Ending>(e));
        name.resize(38, ' ');
        std::string share = percent(i.share) + " %";
        share.insert(0, share.size() < 9 ? 9 - share.size() : 0, ' ');
        out << "  " << name << share << "   " << percent(i.low) << " - " << percent(i.high)
            << " %\n";
    }
    out << "\nCards played (both sides): " << fixed(meanRounds, 3) << " on average (95 % interval "
        << fixed(meanRounds - spread, 3) << " - " << fixed(meanRounds + spread, 3) << ")\n";
    for (int k = 0; k < 2; ++k) {
        const PursuitCost& c = k == 0 ? small : large;
        out << "\nPursuit, loser's force " << (k == 0 ? "1-4 CUs" : "5+ CUs")
            << ": losses in CUs (% of battles)\n              ";
        for (const char* n : lossNames) {
            const std::string h = n;
            out << std::string(h.size() < 9 ? 9 - h.size() : 1, ' ') << h;
        }
        out << "\n";
        writeLosses(out, "attacker", c.attacker);
        writeLosses(out, "defender", c.defender);
        writeLosses(out, "winner", c.winner);
        writeLosses(out, "loser", c.loser);
        out << "    an elephant lost: " << percent(c.elephant) << " %\n";
    }
    return 0;
}

int runAdvise(const Arguments& a, std::ostream& out) {
    const std::string cmd = "advise";
    const Counts attacker = handArg("--attacker", a.need("--attacker", cmd));
    const Counts defender = handArg("--defender", a.need("--defender", cmd));
    const int attackerRating =
        static_cast<int>(wholeNumber("--attacker-rating", a.need("--attacker-rating", cmd), 1, 6));
    const int defenderRating =
        static_cast<int>(wholeNumber("--defender-rating", a.need("--defender-rating", cmd), 0, 6));
    const General general = generalArg(a);
    const Counts played = handArg("--defender-played", a.get("--defender-played").value_or(""));
    if (cardsIn(defender) + cardsIn(played) > Hand::size)
        throw BadArgument("--defender-played: the defender would have been dealt " +
                          std::to_string(cardsIn(defender) + cardsIn(played)) +
                          " cards; a hand holds at most " + std::to_string(Hand::size));
    if (cardsIn(attacker) == 0)
        throw BadArgument("--attacker: the attacker holds no card, so there is nothing to play");
    for (std::size_t k = 0; k < attacker.size(); ++k)
        if (attacker[k] + defender[k] + played[k] > deckCopies[k])
            throw BadArgument(*cardOrder[k] + ": " +
                              std::to_string(attacker[k] + defender[k] + played[k]) +
                              (played[k] ? " across both hands and the defender's played cards"
                                         : " across both hands") +
                              ", but the deck holds " + std::to_string(deckCopies[k]));
    const int largest = std::max(cardsIn(attacker), cardsIn(defender));
    if (largest > adviseLimit)
        throw BadArgument("advise takes positions of up to " + std::to_string(adviseLimit) +
                          " cards a side; this one has " + std::to_string(largest));

    Cards cards;
    struct : RandomSource {
        double next() override { return 0; }
        void reseedFromClock() override {}
    } noDice;
    struct : Questions {
        std::string inputBox(const std::string&, const std::string&, const std::string&) override {
            return {};
        }
        bool yesNo(const std::string&, const std::string&) override { return false; }
    } noQuestions;
    NoPursuit recorder;
    Battle b(cards, noDice, noQuestions, recorder);
    b.Form_Load();
    setPosition(b, attacker, defender, attackerRating, defenderRating, general, played);
    Search search(attackerRating, defenderRating);
    const std::vector<Choice> choices = search.advise(b);
    std::size_t best = 0;
    for (std::size_t i = 1; i < choices.size(); ++i)
        if (choices[i].chance > choices[best].chance + 1e-12)
            best = i;

    auto handText = [](const Battle& battle, bool attackerSide) {
        std::string s;
        const Hand& h = attackerSide ? battle.cards.attackerHand : battle.cards.defenderHand;
        const int n = attackerSide ? battle.attackerCount : battle.defenderCount;
        for (int i = 1; i <= n; ++i)
            if (!h(i).empty())
                s += (s.empty() ? "" : ", ") + h(i);
        return s;
    };
    if (a.json) {
        out << "{\"command\": \"advise\", \"attacker\": {\"hand\": " << jsonText(handText(b, true))
            << ", \"rating\": " << attackerRating
            << "}, \"defender\": {\"hand\": " << jsonText(handText(b, false))
            << ", \"rating\": " << defenderRating
            << ", \"played\": " << jsonText(a.get("--defender-played").value_or(""))
            << "}, \"general\": " << jsonText(generalName(general)) << ", \"choices\": [";
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const Move& m = choices[i].move;
            out << (i ? ", " : "") << "{\"card\": " << jsonText(m.card);
            if (m.card == card::Reserve)
                out << ", \"reserve_as\": " << jsonText(reserveWay(m.reserve));
            if (general == General::attacker &&
                (m.card == card::Probe ||
                 (m.card == card::Reserve && m.reserve == ReserveOption::optP)))
                out << ", \"general_probe_as\": " << jsonText(probeWay(m.probe));
            out << ", \"name\": " << jsonText(choices[i].name)
                << ", \"chance\": " << full(choices[i].chance)
                << ", \"best\": " << (i == best ? "true" : "false") << "}";
        }
        out << "]}\n";
        return 0;
    }
    out << "Attacker: " << handText(b, true) << " (rating " << attackerRating << ")\n";
    out << "Defender: " << (handText(b, false).empty() ? "no card" : handText(b, false))
        << " (rating " << defenderRating << ")";
    if (cardsIn(played) > 0)
        out << "; played: " << a.get("--defender-played").value_or("");
    out << "\n";
    out << "General: " << generalName(general) << "\n\n";
    out << "Chance that the attacker wins (the defender cannot match), playing best afterwards:\n";
    std::size_t width = 0;
    for (const Choice& c : choices)
        width = std::max(width, c.name.size());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        std::string name = choices[i].name;
        name.resize(width + 2, ' ');
        std::string p = fixed(100 * choices[i].chance, 6);
        p.insert(0, p.size() < 10 ? 10 - p.size() : 0, ' ');
        out << "  " << name << p << " %" << (i == best ? "   best" : "") << "\n";
    }
    return 0;
}
} // namespace

int runOdds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal) {
    try {
        if (args.empty()) {
            err << program << ": a command is needed: setup or advise (" << program
                << " --help shows how)\n";
            return 2;
        }
        const std::string& command = args[0];
        if (command == "--help" || command == "-h" || command == "help") {
            out << helpText();
            return 0;
        }
        if (command == "setup") {
            const Arguments a =
                readArguments(args, 1,
                              {"--attacker-cards", "--attacker-rating", "--defender-cards",
                               "--defender-rating", "--general", "--reserve", "--probe", "--choice",
                               "--battles", "--seed", "--threads"});
            if (a.help) {
                out << helpText();
                return 0;
            }
            return runSetup(a, out, err, terminal);
        }
        if (command == "advise") {
            const Arguments a =
                readArguments(args, 1,
                              {"--attacker", "--defender", "--attacker-rating", "--defender-rating",
                               "--general", "--defender-played"});
            if (a.help) {
                out << helpText();
                return 0;
            }
            return runAdvise(a, out);
        }
        throw BadArgument("unknown command " + quoted(command) + " (setup or advise; " + program +
                          " --help shows how)");
    } catch (const BadArgument& e) {
        err << program << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // A fault of the program's own, not of the arguments: said in one line all the same.
        err << program << ": internal error: " << e.what() << "\n";
        return 1;
    }
}

std::string helpText() {
    const std::string limit = std::to_string(adviseLimit);
    return "Usage: tarvello-odds setup --attacker-cards N --attacker-rating R\n"
           "                           --defender-cards N --defender-rating R [options]\n"
           "       tarvello-odds advise --attacker CARDS --defender CARDS\n"
           "                            --attacker-rating R --defender-rating R [options]\n"
           "       tarvello-odds --help\n"
           "\n"
           "A battle's chances, by the same rules and dice as tarvello.\n"
           "\n"
           "setup: deals many battles of one setup and reports how they end (with 95 % Wilson\n"
           "intervals), how many cards were played, and what the pursuit then costs each side\n"
           "for each force size of the loser (exactly over the pursuit's two dice, mixed by the\n"
           "endings dealt). A battle counts as decided at its first ending.\n"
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
           "attacker wins (the defender cannot match first) over every roll of the dice, if he\n"
           "plays it now and plays best afterwards: at every later pick he takes the card and\n"
           "way with the highest chance of that, the first in list order on a tie, a Reserve as\n"
           "Envelopment and a Probe as Probe before other ways. Positions of up to " +
           limit +
           "\n"
           "cards a side are taken, every hand the draw deals; larger ones are refused.\n"
           "  --attacker CARDS      the attacker's hand, e.g. \"Probe,Reserve,Flank Left\"\n"
           "  --defender CARDS      the defender's hand (may be empty)\n"
           "  --attacker-rating R   1 to 6\n"
           "  --defender-rating R   0 to 6\n"
           "  --general PLACE       attacker, defender or none: where the general stands with\n"
           "                        his Probe unspent (default none)\n"
           "  --defender-played CARDS  the cards the defender has played in this battle, as\n"
           "                        the list under Defender shows them (default none): they\n"
           "                        keep their slots, empty, which can decide the attacker's\n"
           "                        last card\n"
           "\n"
           "Cards: " +
           cardList +
           ".\n"
           "Both commands take --json for one JSON object on standard output. A run of more\n"
           "than a second shows a progress bar on standard error when it is a terminal.\n"
           "Exit status: 0 on success, 2 on a bad argument (one line on standard error), 1 on\n"
           "a fault of the program's own.\n";
}

} // namespace odds
