/*
 * Turns the command line into a checked Request or throws BadArgument with a message for the user.
 * readRequest() is the way in: it settles help and version, has readOptions() sort the rest into
 * names and values, and passes them to setupRequest() or adviseRequest(), which goes on to
 * noLookRequest() when the defender's hand is not given. Small readers such as wholeNumber(),
 * handArg() and seenArg() check the form and range of single values first, so that later checks
 * across options can rely on them. Cards travel as indices into cardKinds, and the same index
 * serves Counts.
 */
#include "args.h"

#include "exact.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <thread>

namespace odds {

namespace {
// The first `most` characters of a text (a character of UTF-8 kept whole), and how many
// characters the whole has.
std::pair<std::string_view, std::size_t> startOf(std::string_view text, std::size_t most) {
    // Only the first byte of each character is counted; later bytes in UTF-8 have the form
    // 10xxxxxx. For "Café" with most = 3, é is the fourth character and starts at byte 3, so the
    // result is "Caf" and 4.
    std::size_t characters = 0, end = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80)
            continue; // within a character
        // True at most once, at the first character past the limit. The loop still runs on,
        // because the full count is wanted too; in a short text end stays at the full size.
        if (characters++ == most)
            end = i;
    }
    return {text.substr(0, end), characters};
}

// A number as a message shows it: as typed, or its start when it is long.
std::string shown(std::string_view text) {
    // Nothing is escaped here, so this is only for text already found to be made of digits, a sign
    // or a point; anything else goes through quoted().
    const auto [start, characters] = startOf(text, mostQuoted);
    if (start.size() == text.size())
        return std::string(text);
    return std::string(start) + "... (" + std::to_string(characters) + " characters)";
}
} // namespace

std::string quoted(std::string_view whole, std::size_t most) {
    static const char hex[] = "0123456789abcdef";
    // Cutting comes before escaping, so an escape is never split, and the result may be longer
    // than `most`.
    const auto [text, characters] = startOf(whole, most);
    std::string s = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and would pass for a control
        // character below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\t':
            s += "\\t";
            break;
        default:
            // Control bytes are written as two hex digits, so 0x1b becomes \x1b and cannot act on
            // the terminal. Bytes from 0x80 up go through unchanged, which keeps UTF-8 letters
            // readable.
            if (u < 0x20 || u == 0x7f) {
                s += "\\x";
                s += hex[u >> 4];
                s += hex[u & 0xf];
            } else {
                s += c;
            }
        }
    }
    s += '"';
    // Added after the closing quote, so that the dots cannot be taken for part of what was typed.
    if (text.size() < whole.size())
        s += "... (" + std::to_string(characters) + " characters)";
    return s;
}

namespace {
// Changes ASCII letters only and does not depend on the locale; other bytes must match exactly.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}
} // namespace

// Gives the index in cardKinds, or -1 for an unknown name. Callers must test for the negative
// value before they cast it to an index.
int cardNamed(std::string_view text) {
    for (std::size_t k = 0; k < cardKinds.size(); ++k)
        if (sameName(nameOf(cardKinds[k]), text))
            return static_cast<int>(k);
    return -1;
}

// A count of 2 gives the name twice, and the names come in the order of cardKinds, not in the
// order typed. Counts must not be negative, as they are cast to an unsigned size.
std::vector<std::string> cardNames(const Counts& counts) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < counts.size(); ++k)
        names.insert(names.end(), static_cast<std::size_t>(counts[k]), nameOf(cardKinds[k]));
    return names;
}

std::string cardList() {
    std::string list;
    for (const Card c : cardKinds)
        list += (list.empty() ? "" : ", ") + nameOf(c);
    return list;
}

namespace {

// The options as given: --name value or --name=value, each at most once.
struct Options {
    // An option is given if it has an entry here, so "--seen=" with an empty value still differs
    // from leaving --seen out.
    std::map<std::string, std::string> values;
    bool json = false, help = false, version = false;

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

// Starts at 1 because args[0] is the command. `known` lists the options of that command which take
// a value; the three flags are accepted for both commands and judged later by readRequest().
Options readOptions(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only the first '=' splits, so a value may contain more of them, and only after a leading
        // "--"; a stray "x=1" is therefore reported whole as an unexpected argument.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        bool* flag = name == "--json"                   ? &o.json
                     : name == "--help" || name == "-h" ? &o.help
                     : name == "--version"              ? &o.version
                                                        : nullptr;
        if (flag) {
            if (inlineValue)
                throw BadArgument(name + " takes no value");
            *flag = true;
            continue;
        }
        // Checked before a value is fetched, so a mistyped option is called unknown and not said
        // to lack its value.
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw BadArgument(name.rfind("--", 0) == 0 ? "unknown option " + quoted(name)
                                                       : "unexpected argument " + quoted(name));
        if (!inlineValue) {
            if (i + 1 >= args.size())
                throw BadArgument(name + " needs a value");
            // The next argument is taken whatever it looks like. That lets "-3" through to the
            // range check, but it also means that "--attacker --json" reads "--json" as the hand.
            value = args[++i];
        }
        if (o.values.count(name))
            throw BadArgument(name + " is given twice");
        o.values[name] = value;
    }
    return o;
}

// Digits only, with a minus sign at most: no blank, tab, newline or plus sign around them.
std::int64_t wholeNumber(const std::string& name, const std::string& text, std::int64_t low,
                         std::int64_t high) {
    const std::string range =
        " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    // from_chars skips no blanks and accepts no plus sign. For "12x" it stops before the x, so
    // `at` is not the end; for empty text `at` is the end, and only the error code shows the
    // failure.
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (at != end || (error != std::errc() && error != std::errc::result_out_of_range))
        throw BadArgument(name + ": " + quoted(text) + " is not a whole number");
    // Digits too many for 64 bits are still a whole number, so they pass the check above and are
    // reported here as out of range, together with numbers outside low and high.
    if (error == std::errc::result_out_of_range || v < low || v > high)
        throw BadArgument(name + ": " + shown(text) + range);
    return v;
}

// Kept apart from wholeNumber() because a seed may use all 64 bits, and its upper half does not
// fit a signed number.
std::uint64_t seedNumber(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (text.empty() || text[0] == '-' || at != end ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        throw BadArgument("--seed: " + quoted(text) + " is not a whole number from 0 up");
    if (error == std::errc::result_out_of_range)
        throw BadArgument("--seed: " + shown(text) +
                          " is out of range (0 to 18446744073709551615)");
    return v;
}

// Seconds as digits with a decimal point at most: "2", "0.5".
double seconds(const std::string& name, const std::string& text) {
    constexpr double most = 86400;
    const auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Without a point, substr(0, npos) makes the entire text the whole part and the fraction stays
    // empty.
    const auto point = text.find('.');
    const std::string_view whole = std::string_view(text).substr(0, point);
    const std::string_view part =
        point == std::string::npos ? std::string_view() : std::string_view(text).substr(point + 1);
    // The whole part may be empty but a fraction after a point may not: ".5" is read, "5." and "."
    // are refused. Signs, blanks and exponents fail the digit test.
    if (text.empty() || text == "." || !digits(whole) || !digits(part) ||
        (point != std::string::npos && part.empty()))
        throw BadArgument(name + ": " + quoted(text) + " is not a number of seconds");
    // The 0 matters: from_chars leaves v alone when the number is too large or too small for a
    // double, so such input ends up refused as out of range just below.
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (!(v > 0) || v > most)
        throw BadArgument(name + ": " + shown(text) +
                          " is out of range (above 0, up to 86400 seconds)");
    return v;
}

General generalArg(const Options& o) {
    // The words must be in lower case, unlike card names, which match in any case.
    const std::string g = o.get("--general").value_or("none");
    if (g == "attacker")
        return General::attacker;
    if (g == "defender")
        return General::defender;
    if (g == "none")
        return General::none;
    throw BadArgument("--general: " + quoted(g) + " is not attacker, defender or none");
}

// Card names separated by commas, or by a comma and a blank as the output lists them.
Counts handArg(const std::string& name, const std::string& text) {
    // Empty text is a valid empty hand; whether a hand may be empty is for the caller to decide.
    Counts c{};
    if (text.empty())
        return c;
    int total = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        // At the last name comma is npos, and the huge length that results is cut by substr() to
        // what remains.
        const std::string item = text.substr(from, comma - from);
        const int k = cardNamed(item);
        if (k < 0)
            throw BadArgument(name + ": unknown card " + quoted(item) + " (the cards are " +
                              cardList() + ")");
        ++c[static_cast<std::size_t>(k)];
        ++total;
        if (comma == std::string::npos)
            break;
        // One blank after the comma is skipped and no more. After a trailing comma `from` equals
        // the size, so the next turn reads an empty name and refuses it as an unknown card.
        from = comma + 1;
        if (from < text.size() && text[from] == ' ')
            ++from;
    }
    // Repeated names are fine and add to the count; only the total is limited here. How many
    // copies the deck holds can be checked only once both sides are known.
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

// A frame's option named by the card it plays as, in any letter case.
template <typename Option, std::size_t n>
Option wayArg(const Options& o, const std::string& name, const std::array<Way<Option>, n>& ways,
              Option fallback, const std::string& what) {
    const auto text = o.get(name);
    if (!text)
        return fallback;
    // Collected during the search and used only if nothing matches, by which time it names every
    // way.
    std::string list;
    for (const auto& w : ways) {
        if (sameName(nameOf(w.card), *text))
            return w.option;
        list += (list.empty() ? "" : ", ") + nameOf(w.card);
    }
    throw BadArgument(name + ": " + quoted(*text) + " is not a way " + what + " (" + list + ")");
}

// Required options are read through need() and the others through get() with a default. The ranges
// of cards and ratings come from the shared constants, so the limits in the messages are the ones
// enforced.
SetupRequest setupRequest(const Options& o) {
    const std::string cmd = "setup";
    SetupRequest r;
    r.json = o.json;
    Setup& s = r.setup;
    s.attackerCards =
        static_cast<int>(wholeNumber("--attacker-cards", o.need("--attacker-cards", cmd),
                                     attackerCardsRange.low, attackerCardsRange.high));
    s.attackerRating =
        static_cast<int>(wholeNumber("--attacker-rating", o.need("--attacker-rating", cmd),
                                     attackerRatingRange.low, attackerRatingRange.high));
    s.defenderCards =
        static_cast<int>(wholeNumber("--defender-cards", o.need("--defender-cards", cmd),
                                     defenderCardsRange.low, defenderCardsRange.high));
    s.defenderRating =
        static_cast<int>(wholeNumber("--defender-rating", o.need("--defender-rating", cmd),
                                     defenderRatingRange.low, defenderRatingRange.high));
    s.general = generalArg(o);
    s.reserve = wayArg(o, "--reserve", reserveWays, ReserveOption::optEnv, "to play a Reserve");
    s.probe =
        wayArg(o, "--probe", probeWays, ProbeOption::optTarvelloProbe, "the general plays a Probe");
    const std::string choice = o.get("--choice").value_or("random");
    if (choice == "random")
        s.choosing = Choosing::random;
    else if (choice == "first")
        s.choosing = Choosing::first;
    else if (choice == "best")
        s.choosing = Choosing::best;
    else
        throw BadArgument("--choice: " + quoted(choice) + " is not random, first or best");
    // The larger hand decides, since the limit holds for either side. This has to wait until both
    // card counts and the choice have been read.
    if (s.choosing == Choosing::best &&
        std::max(s.attackerCards, s.defenderCards) > bestChoiceLimit)
        throw BadArgument("--choice best takes hands of up to " + std::to_string(bestChoiceLimit) +
                          " cards a side, not " +
                          std::to_string(std::max(s.attackerCards, s.defenderCards)));
    s.battles = wholeNumber("--battles", o.get("--battles").value_or("200000"), 1, 1000000000);
    // hardware_concurrency() may return 0 when the number is not known; that counts as one thread.
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    s.threads = static_cast<int>(
        wholeNumber("--threads", o.get("--threads").value_or(std::to_string(cores)), 1, 1024));
    // Without --seed the clock supplies one, so two runs differ; a run to be repeated needs the
    // option.
    if (auto seed = o.get("--seed"))
        s.seed = seedNumber(*seed);
    else
        s.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return r;
}

// Completes a request whose attacker's hand, ratings, general and time are already filled in. The
// caller must have made sure that --defender-cards is given, since its value is used here without
// a test.
AdviseRequest noLookRequest(const Options& o, AdviseRequest r) {
    if (o.get("--defender-played"))
        throw BadArgument("--defender-played goes with --defender; without the defender's hand, "
                          "--seen tells what he played");
    r.defenderCards = static_cast<int>(
        wholeNumber("--defender-cards", *o.get("--defender-cards"), 1, Hand::size));
    r.seen = seenArg(o.get("--seen").value_or(""));
    r.attackerDealt = r.attacker;
    // Works back from the hand now held to the hand dealt by adding the cards picked and those
    // used as answers. If the attacker holds 3 and the one pick shows a match and an answer, he
    // was dealt 3 + 1 + 1 = 5 and the defender has shown 1.
    for (const History::Pick& p : r.seen) {
        const auto add = [&](int k) { ++r.attackerDealt[static_cast<std::size_t>(k)]; };
        add(kindOf(p.move.card));
        // Each byte packs the event in its upper four bits and the card's index in the lower four,
        // as event() made it in seenArg(). Answers are the attacker's cards; matches and plays are
        // the defender's.
        for (const unsigned char e : p.sight)
            if (e >> 4 == static_cast<int>(Event::answers))
                add(e & 15);
            else if (e >> 4 != static_cast<int>(Event::ends))
                ++r.defenderPlayed[e & 15];
    }
    if (cardsIn(r.attackerDealt) > Hand::size)
        throw BadArgument("--seen: the attacker would have been dealt " +
                          std::to_string(cardsIn(r.attackerDealt)) +
                          " cards; a hand holds at most " + std::to_string(Hand::size));
    if (cardsIn(r.defenderPlayed) > *r.defenderCards)
        throw BadArgument("--seen: the defender played or matched with " +
                          std::to_string(cardsIn(r.defenderPlayed)) + " cards, but was dealt " +
                          std::to_string(*r.defenderCards));
    if (cardsIn(r.attacker) == 0)
        throw BadArgument("--attacker: the attacker holds no card, so there is nothing to play");
    for (std::size_t k = 0; k < r.attacker.size(); ++k) {
        // Only the defender's shown cards can be counted, as the rest of his hand is unknown. The
        // attacker's side uses the hand as dealt, because cards already played came from the same
        // deck.
        const int n = r.attackerDealt[k] + r.defenderPlayed[k];
        if (n > copiesOf(cardKinds[k]))
            throw BadArgument(nameOf(cardKinds[k]) + ": " + std::to_string(n) +
                              " between the attacker's hand as dealt and the defender's cards "
                              "seen, but the deck holds " +
                              std::to_string(copiesOf(cardKinds[k])));
    }
    return r;
}

// The options that exclude each other are settled first, then what both ways share is read, and
// only then do the paths part. The checks after that need the defender's hand.
AdviseRequest adviseRequest(const Options& o) {
    const std::string cmd = "advise";
    AdviseRequest r;
    r.json = o.json;
    r.attacker = handArg("--attacker", o.need("--attacker", cmd));
    const auto given = o.get("--defender");
    if (given && o.get("--defender-cards"))
        throw BadArgument("give --defender (his hand in view) or --defender-cards (not seen), "
                          "not both");
    if (!given && !o.get("--defender-cards"))
        throw BadArgument("advise needs --defender or --defender-cards");
    if (given && o.get("--seen"))
        throw BadArgument("--seen goes with --defender-cards: with the defender's hand in view "
                          "the position is all that counts");
    r.attackerRating =
        static_cast<int>(wholeNumber("--attacker-rating", o.need("--attacker-rating", cmd),
                                     attackerRatingRange.low, attackerRatingRange.high));
    r.defenderRating =
        static_cast<int>(wholeNumber("--defender-rating", o.need("--defender-rating", cmd),
                                     defenderRatingRange.low, defenderRatingRange.high));
    r.general = generalArg(o);
    if (auto t = o.get("--time"))
        r.seconds = seconds("--time", *t);
    // Leaves before the limit on hands at the end, which therefore applies only when the
    // defender's hand is in view.
    if (!given)
        return noLookRequest(o, r);
    r.defender = handArg("--defender", *given);
    r.defenderPlayed = handArg("--defender-played", o.get("--defender-played").value_or(""));

    // The size of a hand is judged by the cards dealt, the limit further down by the cards still
    // held: a defender with 3 cards left and 5 played counts as 8 here and as 3 there.
    const int dealt = cardsIn(r.defender) + cardsIn(r.defenderPlayed);
    if (dealt > Hand::size)
        throw BadArgument("--defender-played: the defender would have been dealt " +
                          std::to_string(dealt) + " cards; a hand holds at most " +
                          std::to_string(Hand::size));
    if (cardsIn(r.attacker) == 0)
        throw BadArgument("--attacker: the attacker holds no card, so there is nothing to play");
    for (std::size_t k = 0; k < r.attacker.size(); ++k) {
        // Played cards count too, because they are gone from the deck just like those in hand.
        const int n = r.attacker[k] + r.defender[k] + r.defenderPlayed[k];
        if (n > copiesOf(cardKinds[k]))
            throw BadArgument(nameOf(cardKinds[k]) + ": " + std::to_string(n) +
                              (r.defenderPlayed[k]
                                   ? " across both hands and the defender's played cards"
                                   : " across both hands") +
                              ", but the deck holds " + std::to_string(copiesOf(cardKinds[k])));
    }
    const int largest = std::max(cardsIn(r.attacker), cardsIn(r.defender));
    if (largest > adviseLimit)
        throw BadArgument("advise takes positions of up to " + std::to_string(adviseLimit) +
                          " cards a side; this one has " + std::to_string(largest));
    return r;
}
} // namespace

namespace {
// Gives at least one part, even for empty text, so callers may use the first without a test.
// Separators side by side or at the end give empty parts: "a;;b" splits into "a", "" and "b".
std::vector<std::string> splitAt(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// Takes off blanks only; a tab stays and makes the name unknown.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A card of --seen: its name, or the general's Probe as the log calls it; what a card plays
// as ("Reserve as Envelopment") changes nothing of what it tells.
int seenCard(std::string text, const std::string& pick) {
    // Writing i + 4 <= size avoids a subtraction that would wrap round for text shorter than four
    // characters. The cut falls at the first " as ", in any letter case.
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        if (sameName(std::string_view(text).substr(i, 4), " as ")) {
            text.resize(i);
            break;
        }
    if (sameName(text, "Tarvello's Probe"))
        return kindOf(card::Probe);
    const int k = cardNamed(text);
    if (k < 0)
        throw BadArgument("--seen: unknown card " + quoted(text) + " in " + quoted(pick) +
                          " (the cards are " + cardList() + ")");
    return k;
}

// The attacker's way: a card, "Reserve as WAY", "Probe as WAY" or "Tarvello's Probe as WAY"
// (the general's), "Reserve as Probe as WAY".
Move seenWay(const std::string& text, const std::string& pick) {
    // Splits at each " as ", so "Reserve as Probe as Envelopment" gives three parts. The first
    // names the card, the others say how it is played.
    std::vector<std::string> parts;
    for (std::string rest = text;;) {
        std::size_t at = std::string::npos;
        for (std::size_t i = 0; i + 4 <= rest.size(); ++i)
            if (sameName(std::string_view(rest).substr(i, 4), " as ")) {
                at = i;
                break;
            }
        // With no " as " left, at is npos and the whole rest becomes the last part.
        parts.push_back(rest.substr(0, at));
        if (at == std::string::npos)
            break;
        rest = rest.substr(at + 4);
    }
    // Builds the exception without throwing it, so that each place says `throw bad()` and visibly
    // ends there.
    const auto bad = [&] {
        return BadArgument("--seen: " + quoted(text) +
                           " is not a way to play a card (a card, \"Reserve as WAY\", "
                           "\"Probe as WAY\" for the general's Probe, or \"Reserve as Probe "
                           "as WAY\") in " +
                           quoted(pick));
    };
    const auto reserveAs = [&](const std::string& way) {
        for (const auto& w : reserveWays)
            if (sameName(nameOf(w.card), way))
                return w.option;
        throw bad();
    };
    const auto probeAs = [&](const std::string& way) {
        for (const auto& w : probeWays)
            if (sameName(nameOf(w.card), way))
                return w.option;
        throw bad();
    };
    // The card is looked up first, so a misspelt one is reported as unknown and not as a bad way
    // of playing. The result is never negative, since seenCard() throws instead.
    const int first = seenCard(parts[0], pick);
    Move m{cardKinds[static_cast<std::size_t>(first)]};
    // Only a Reserve or a Probe can be followed by a way; for other cards even one " as " is
    // refused.
    if (parts.size() > 3 || (parts.size() > 1 && m.card != card::Reserve && m.card != card::Probe))
        throw bad();
    // A bare "Reserve" or "Probe" is accepted too and keeps the option that Move starts with.
    if (m.card == card::Reserve && parts.size() > 1) {
        m.reserve = reserveAs(parts[1]);
        if (parts.size() == 3) {
            // A third part says how the Probe is played, so it makes sense only when the Reserve
            // stands for a Probe.
            if (m.reserve != ReserveOption::optP)
                throw bad();
            m.probe = probeAs(parts[2]);
        }
    } else if (m.card == card::Probe && parts.size() > 1) {
        if (parts.size() == 3)
            throw bad();
        m.probe = probeAs(parts[1]);
    }
    return m;
}
} // namespace

// Picks are separated by ';' and, inside a pick, the attacker's card comes first, followed by what
// was seen, separated by ','. So "Reserve as Probe, matches Probe; Probe" gives two picks, the
// first with one event in its sight. The order is kept, as it is the history of the battle.
std::vector<History::Pick> seenArg(const std::string& text) {
    std::vector<History::Pick> picks;
    // Blank text means that nothing has been seen yet. Past this point an empty pick, as after a
    // trailing ';', is refused as an unknown card.
    if (trimmed(text).empty())
        return picks;
    for (const std::string& pickText : splitAt(text, ';')) {
        const std::string pick = trimmed(pickText);
        const std::vector<std::string> items = splitAt(pick, ',');
        History::Pick p{seenWay(trimmed(items[0]), pick), {}};
        for (std::size_t i = 1; i < items.size(); ++i) {
            const std::string item = trimmed(items[i]);
            // Splits at the first blank only, so a name of several words such as "Tarvello's
            // Probe" stays whole.
            const std::size_t blank = item.find(' ');
            const std::string verb = item.substr(0, blank);
            const std::string what = blank == std::string::npos ? "" : trimmed(item.substr(blank));
            // Event::ends serves as the mark for an unknown verb. It cannot be typed, so
            // noLookRequest() gets only matches, plays and answers from here.
            const Event e = sameName(verb, "matches")   ? Event::matches
                            : sameName(verb, "plays")   ? Event::plays
                            : sameName(verb, "answers") ? Event::answers
                                                        : Event::ends;
            if (e == Event::ends)
                throw BadArgument("--seen: " + quoted(item) + " in " + quoted(pick) +
                                  " is not \"matches CARD\", \"plays CARD\" or \"answers "
                                  "CARD\"");
            // A verb without a card leaves `what` empty, and seenCard() refuses it.
            p.sight.push_back(event(e, seenCard(what, pick)));
        }
        picks.push_back(std::move(p));
    }
    return picks;
}

// args starts with the command, without the program's own name.
Request readRequest(const std::vector<std::string>& args) {
    if (args.empty())
        throw BadArgument("a command is needed: setup or advise (tarvello-odds --help shows how)");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help")
        return HelpRequest{};
    if (command == "--version" || command == "--json") {
        // The version stands alone, as text or as JSON: no command goes with it.
        const bool version = std::find(args.begin(), args.end(), "--version") != args.end();
        VersionRequest r;
        // Runs through all arguments, the first included. A command after --json is told that it
        // should come first, while anything beside --version is told that only --json may join it.
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a != "--version" && a != "--json")
                throw BadArgument(version ? "--version takes only --json, not " + quoted(a)
                                          : "the command comes first, before " + quoted(args[0]));
            // Looks only at the arguments before this one, so the second of two equal ones is
            // reported.
            if (std::find(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i), a) !=
                args.begin() + static_cast<std::ptrdiff_t>(i))
                throw BadArgument(a + " is given twice");
            r.json = r.json || a == "--json";
        }
        // Reached with --json alone: it is well formed but asks for nothing.
        if (!version)
            throw BadArgument("a command is needed: setup or advise (tarvello-odds --help shows "
                              "how)");
        return r;
    }
    if (command == "setup" || command == "advise") {
        const bool setup = command == "setup";
        // Each command has its own list, so an option of the other one is refused as unknown
        // instead of being ignored.
        const Options o = readOptions(
            args,
            setup ? std::vector<std::string>{"--attacker-cards", "--attacker-rating",
                                             "--defender-cards", "--defender-rating", "--general",
                                             "--reserve", "--probe", "--choice", "--battles",
                                             "--seed", "--threads"}
                  : std::vector<std::string>{"--attacker", "--defender", "--defender-cards",
                                             "--attacker-rating", "--defender-rating", "--general",
                                             "--defender-played", "--seen", "--time"});
        // Answered before the required options are looked at, so "setup --help" works on its own.
        // A misspelt option beside it is still refused, because readOptions() has already run.
        if (o.help)
            return HelpRequest{};
        if (o.version)
            throw BadArgument("--version goes without a command: tarvello-odds --version");
        if (setup)
            return setupRequest(o);
        return adviseRequest(o);
    }
    throw BadArgument("unknown command " + quoted(command) +
                      " (setup or advise; tarvello-odds --help shows how)");
}

} // namespace odds
