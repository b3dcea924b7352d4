/*
 * Runs one command from its arguments to an exit status. The arguments become a single request,
 * whose type picks the branch that writes to `out`. An exception on the way ends in one line on
 * `err` and an early return. Only a command that got through has its output flushed and checked,
 * so status 0 also means that the stream reported no failure.
 */
#include "cli.h"

#include "advice.h"
#include "args.h"
#include "figures.h"
#include "help.h"
#include "output.h"
#include "progress.h"
#include "report_json.h"
#include "report_text.h"

#include <cstring>
#include <ostream>

namespace odds {

namespace {
const char* program = "tarvello-odds";

void runSetup(const SetupRequest& r, std::ostream& out, std::ostream& err, bool terminal) {
    Tally t;
    {
        // The inner block ends the bar's life before the report is written.
        ProgressBar bar(err, terminal);
        t = dealSetup(r.setup, [&bar](double d) { bar(d); });
    }
    const SetupFigures f = figuresOf(t);
    if (r.json)
        out << setupJson(r.setup, f).dump() << '\n';
    else
        writeSetupText(out, r.setup, f);
}

void runAdvise(const AdviseRequest& r, std::ostream& out) {
    const Advised a = adviseOn(r);
    if (r.json)
        out << adviceJson(r, a).dump() << '\n';
    else
        writeAdviceText(out, r, a);
}

// Why the output did not reach its file, when it did not: the system's reason where the
// stream knows it.
std::string lostOutput(std::ostream& out) {
    // Buffered text may fail only when it is pushed out, so testing the stream without this flush
    // could miss a full disk.
    out.flush();
    if (out)
        return {};
    // Another kind of buffer makes the cast null, and an error number of 0 has no reason to tell;
    // both fall through to the general words.
    if (const auto* file = dynamic_cast<const FileOutput*>(out.rdbuf()); file && file->error())
        return std::strerror(file->error());
    return "write error";
}
} // namespace

int runOdds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal) {
    try {
        const Request request = readRequest(args);
        if (std::holds_alternative<HelpRequest>(request))
            out << helpText();
        else if (const auto* version = std::get_if<VersionRequest>(&request))
            out << (version->json ? versionJson().dump() + '\n' : versionText());
        else if (const auto* setup = std::get_if<SetupRequest>(&request))
            runSetup(*setup, out, err, terminal);
        else
            runAdvise(std::get<AdviseRequest>(request), out);
    } catch (const BadArgument& e) {
        err << program << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // A fault of the program's own, not of the arguments: said in one line all the same.
        err << program << ": internal error: " << quoted(e.what(), std::string::npos) << "\n";
        return 1;
    }
    if (const std::string reason = lostOutput(out); !reason.empty()) {
        err << program << ": the output could not be written: " << reason << "\n";
        return 1;
    }
    return 0;
}

} // namespace odds
