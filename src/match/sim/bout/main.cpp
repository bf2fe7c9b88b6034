// The bout program: plays one bout of two configured teams headless, the computer coach on both
// sides, and prints the result; its last line is the hash of the bout's event log.
//
//     bout --seed 7 [--home HOME_ID] [--away AWAY_ID] [--data DIR] [--frame-us 16667] [--trace]
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/ConfigAssets.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "match/sim/EventLog.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"

// Reads the options, picks two teams from the league, then steps a driver and the match in turn
// until the bout finishes or an hour of virtual time has passed. The event log is attached to the
// match before the first step, and the outcome is read only after a finished bout. The exit code
// is 0 for a finished bout, 1 for one that ran out of time, and 2 for a bad team choice or an
// exception while loading or playing.
int main(int argc, char** argv) {
    CLI::App app{"Plays one bout of roller derby headless and prints its result and event-log hash"};
    std::uint32_t seed = 1;
    std::string data, homeId, awayId;
    long long frameMicros = SF::MatchManager::kReferenceFrame;
    bool trace = false;
    app.add_option("--seed", seed, "master seed");
    app.add_option("--data", data,
                   "the data folder (default: assets next to the program or in the source tree)");
    app.add_option("--home", homeId, "home team id (default: the league's home team)");
    app.add_option("--away", awayId, "away team id (default: the league's first other team)");
    app.add_option("--frame-us", frameMicros, "virtual frame step in microseconds")
        ->check(CLI::Range(1000LL, 1000000LL));
    app.add_flag("--trace", trace, "print every event of the bout");
    // The macro returns from main itself on a parse error or --help, so nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    Engine::Log::SetEchoLevel(Engine::LogType::Warning);
    // Must come before the first LoadConfig, which would otherwise look in the default folder.
    if (!data.empty()) Engine::Files::SetDataFolder(data);
    try {
        SF::League league = Engine::LoadConfig<SF::League>("match_teams");
        // home and away point into league.Teams, so league must outlive the match and stay
        // unresized.
        SF::TeamData* home = homeId.empty() ? league.Home() : league.ById(homeId);
        SF::TeamData* away = nullptr;
        if (!awayId.empty())
            away = league.ById(awayId);
        else
            for (SF::TeamData& t : league.Teams)
                if (&t != home) {
                    // Takes the first team that is not home: if --home names the second team, the
                    // league's first becomes the visitor.
                    away = &t;
                    break;
                }
        // An unknown id arrives here as a null pointer. Comparing addresses is enough to catch a
        // team set against itself, as both point into the same vector.
        if (!home || !away || home == away) {
            std::fprintf(
                stderr,
                "bout: no team with id \"%s\" or \"%s\" in config/match_teams.json, or both are the same\n",
                homeId.c_str(), awayId.c_str());
            return 2;
        }
        SF::MatchSetup setup;
        setup.MasterSeed = seed;
        setup.Params = Engine::LoadConfig<SF::MatchParams>("match_params");
        setup.HomeTeam = home;
        setup.AwayTeam = away;
        // No save is loaded here, so this is the record's default of 1.
        setup.MatchNumber = home->MatchNumber;
        setup.HomeByComputer = true;

        // The log is built first because the match takes it, and attached once the match exists.
        // Destruction runs in reverse, so the driver goes before the match and the match before
        // the log.
        SF::EventLog log(trace);
        SF::MatchManager match(setup, log);
        log.Attach(match);
        SF::BoutDriver driver(match);
        // A bout is a few minutes of virtual time; an hour means the flow is stuck.
        const long long maxFrames = 3600LL * 1'000'000 / frameMicros;
        // At the default 16667 microseconds the limit is 215995 frames. The range check on
        // --frame-us keeps the divisor at 1000 or more, so it is never zero.
        for (long long f = 0; f < maxFrames; ++f) {
            driver.Step();
            // Tested between the driver's step and the match's, so no frame is played after the
            // driver reports the end.
            if (driver.Finished()) break;
            match.Step(frameMicros);
        }
        // Printed before the check for an unfinished bout, so a stuck one still shows its events,
        // and before the result, so the hash stays the last line.
        if (trace)
            for (const std::string& line : log.Trace())
                std::puts(line.c_str());
        if (!driver.Finished()) {
            std::fprintf(stderr, "bout: the bout did not end within an hour of virtual time\n");
            return 1;
        }
        const SF::MatchOutcome o = match.Outcome();
        std::printf("%s %d : %d %s%s\n", home->Name.c_str(), o.HomeScore, o.AwayScore, away->Name.c_str(),
                    o.LostByExhaustion ? " (lost by exhaustion)" : "");
        if (o.LostByExhaustion)
            std::printf("exhausted: %s of the %s team\n", o.ExhaustedShortName.c_str(),
                        o.ExhaustedWasHome ? "home" : "away");
        // Jams are numbered from 0 in the outcome; jam 0 prints as "jam 1".
        for (const auto& [jam, points] : o.PartialScores)
            std::printf("jam %d: %d : %d\n", jam + 1, points[0], points[1]);
        std::printf("frames %lld, events %llu\n", static_cast<long long>(match.Frame()),
                    static_cast<unsigned long long>(log.Events()));
        // Padded to 16 hex digits, so hashes of two runs can be compared as plain text.
        std::printf("hash %016llx\n", static_cast<unsigned long long>(log.Hash()));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bout: %s\n", e.what());
        return 2;
    }
}
