// The dialogue project at the scale of the full game that the dialogue benchmarks share: 600
// dialogues in 12 collections, about 40,000 nodes, 19 MB of pretty-printed dialogue JSON, eight
// languages declared and no translation files (a benchmark that needs them writes its own). It
// is written once per program into a temporary folder, which the program removes at its end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Bench {

namespace fs = std::filesystem;

// The project comes out at 600 x 67 = 40,200 nodes, and each of the 12 collections gets 600 / 12 =
// 50 dialogues. That division drops its remainder: 13 collections would get 46 each, 598 dialogues
// in all, so keep the count a multiple of the collections.
inline constexpr int kDialogues = 600;
inline constexpr int kNodesPerDialogue = 67; // ~40,000 nodes
inline constexpr int kCollections = 12;

// Two 64-bit draws fill the five groups of a version 4 GUID: the literal 4 opens the third group,
// and 0x8000 over 14 random bits keeps the fourth between 8000 and bfff.
inline std::string Guid(std::mt19937_64& g) {
    const std::uint64_t a = g(), b = g();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                       0x8000 | ((b >> 48) & 0x3FFF), b & 0xFFFFFFFFFFFFull);
}

// Draws one word per step from the list, with a space before each but the first; a count of 0
// gives an empty string and leaves the generator untouched.
inline std::string Words(std::mt19937_64& g, int count) {
    static const char* words[] = {"skate", "track", "jammer",  "pivot", "block", "coach",
                                  "the",   "and",   "we",      "never", "again", "wheels",
                                  "bout",  "house", "morning", "tired", "ready", "go"};
    std::string s;
    for (int k = 0; k < count; ++k) {
        if (k) s += ' ';
        s += words[g() % std::size(words)];
    }
    return s;
}

// What a translation needs of one generated dialogue.
struct DialogueInfo {
    std::string guid;
    std::string title;
    std::vector<std::pair<std::string, int>> nodes; // GUID and number of texts, in node order
};

// `files` and `dialogues` are filled together, so the same position in both means the same
// dialogue. `bytes` sums the dialogue texts only, without the index or the copied files, and
// `nodes` leaves out the entry nodes.
struct Project {
    fs::path root;
    std::vector<std::string> files; // the dialogue files' bytes
    std::size_t bytes = 0;
    int nodes = 0;
    std::vector<DialogueInfo> dialogues; // in index order
};

// A project written the way the authoring tool writes one: pretty-printed JSON, every key present.
inline Project& Generated() {
    // The lambda runs on the first call only, and later callers share the same object, changes
    // included. If a copy in here throws, the static stays unset and the next call starts over.
    static Project p = [] {
        Project out;
        // The seed is fixed, so repeated runs of one build measure the same project. An added or
        // moved draw changes everything generated after it.
        std::mt19937_64 g(20240601);
        out.root = fs::temp_directory_path() / fmt::format("skatefable-bench-{}", ::getpid());
        // A folder left by an earlier process with the same id has to go first, because copy_file
        // without options fails on a target that exists.
        fs::remove_all(out.root);
        const fs::path project = out.root / "dialogue";
        fs::create_directories(out.root / "Loquent/Resources");
        fs::copy_file(fs::path(SKATEFABLE_SOURCE_DIR) / "assets/Loquent/Resources/-LoquentData.json",
                      out.root / "Loquent/Resources/-LoquentData.json");
        // The dialogue folder does not exist yet and copy_file creates no parents, so the
        // variables wait in the root under a temporary name until the folder is made.
        fs::copy_file(fs::path(SKATEFABLE_SOURCE_DIR) / "assets/dialogue/vars.txt",
                      project.parent_path() / "vars.tmp");
        fs::create_directories(project);
        fs::rename(project.parent_path() / "vars.tmp", project / "vars.txt");
        fs::copy_file(fs::path(SKATEFABLE_SOURCE_DIR) / "assets/dialogue/actors.txt", project / "actors.txt");

        // The ordered type keeps the keys in the order written here. The outer list becomes an
        // object because each element is a pair starting with a string; the eight languages are
        // plain strings, so they become an array.
        nlohmann::ordered_json index = {
            {"projectName", "Bench"},
            {"localizationDirectoryName", "Localization"},
            {"languages",
             {"English", "Italian", "French", "German", "Spanish", "Portuguese", "Chinese", "Japanese"}},
            {"localizationFormat", 1},
            {"projectReferencesResourceId", ""},
            {"choiceMode", 1},
            {"maxChoicesToReturn", 3},
            {"randomBehaviour", 2},
            {"collections", nlohmann::ordered_json::array()}};
        int d = 0;
        for (int c = 0; c < kCollections; ++c) {
            const std::string cguid = Guid(g), cname = fmt::format("Collection {:02}", c),
                              prefix = fmt::format("{:02}_", c);
            nlohmann::ordered_json coll = {
                {"systemGuid", ""}, {"guid", cguid},    {"name", cname},
                {"type", 0},        {"prefix", prefix}, {"dialogues", nlohmann::ordered_json::array()}};
            fs::create_directories(project / (prefix + cname));
            // `d` runs on across the collections while `k` restarts, so collection 01 begins with
            // Dialogue 050 and titles stay unique.
            for (int k = 0; k < kDialogues / kCollections; ++k, ++d) {
                const std::string dguid = Guid(g), dname = fmt::format("Dialogue {:03}", d);
                coll["dialogues"].push_back(
                    {{"systemGuid", ""}, {"guid", dguid}, {"name", dname}, {"prefix", ""}});
                // All node GUIDs are drawn before any node is written, since each node names the
                // one after it.
                std::vector<std::string> guids;
                for (int n = 0; n < kNodesPerDialogue; ++n)
                    guids.push_back(Guid(g));
                DialogueInfo info{dguid, dname, {}};
                std::string text = "{\n    \"systemGuid\": \"\",\n    \"guid\": \"" + dguid +
                                   "\",\n    \"collectionGuid\": \"" + cguid + "\",\n    \"title\": \"" +
                                   dname + "\",\n";
                // Writes one node as JSON text without escaping, so texts and connections must
                // hold no quotes or backslashes. It also draws from the shared generator: about a
                // quarter of the nodes get a custom id, which may repeat, and the position falls
                // within 0-3999 by 0-2999.
                auto node = [&](int type, const std::string& guid, const std::vector<std::string>& texts,
                                const std::vector<std::string>& conns, bool actor) {
                    std::string s =
                        fmt::format("{{\n  \"type\": {},\n  \"guid\": \"{}\",\n  \"actorGuid\": \"{}\",\n"
                                    "   \"dataStr\": \"\",\n  \"texts\": [",
                                    type, guid, actor ? "a0000000-0000-4000-8000-000000000001" : "");
                    for (std::size_t t = 0; t < texts.size(); ++t)
                        s += fmt::format("{}\n   \"{}\"", t ? "," : "", texts[t]);
                    s += "\n  ],\n  \"nodeConnectionsGuids\": [";
                    for (std::size_t t = 0; t < conns.size(); ++t)
                        s += fmt::format("{}\n   \"{}\"", t ? "," : "", conns[t]);
                    s += fmt::format(
                        "\n  ],\n  \"audioClipGuid\": \"\",\n  \"customId\": \"{}\",\n  \"mood\": \"\",\n"
                        "   \"accessory\": [],\n  \"time\": 2.5,\n  \"overlay\": 0,\n  \"x\": {},\n"
                        "   \"y\": {},\n  \"locMode\": 1,\n  \"comment\": \"\"\n  }}",
                        g() % 4 == 0 ? fmt::format("ID_{}", g() % 100000) : "", g() % 4000, g() % 3000);
                    return s;
                };
                text += "    \"entryNode\": " + node(1, Guid(g), {}, {guids[0]}, false) +
                        ",\n    \"nodes\": [\n        ";
                for (int n = 0; n < kNodesPerDialogue; ++n) {
                    // True for n = 3, 10, ... 66, so 10 of the 67 nodes carry three texts and the
                    // other 57 carry one: 87 texts per dialogue.
                    const bool choice = n % 7 == 3;
                    std::vector<std::string> texts, conns;
                    const int outs = choice ? 3 : 1;
                    for (int t = 0; t < outs; ++t) {
                        texts.push_back((choice ? "(+)" : ":) ") + Words(g, 2 + static_cast<int>(g() % 3)) +
                                        (g() % 3 ? " {SELF_ESTEEM > 1}" : ""));
                        // Each text has its own connection at the same position. The three of a
                        // choice lead to the same next node, and those of node 66, the last, are
                        // empty, which ends the chain.
                        conns.push_back(n + 1 < kNodesPerDialogue ? guids[static_cast<std::size_t>(n + 1)]
                                                                  : "");
                    }
                    if (n) text += ",\n        ";
                    text += node(choice ? 3 : 2, guids[static_cast<std::size_t>(n)], texts, conns, true);
                    // Recorded in the order the nodes are written, so position n here is node n of
                    // the file.
                    info.nodes.emplace_back(guids[static_cast<std::size_t>(n)], outs);
                    ++out.nodes;
                }
                text += "\n    ],\n    \"markup\": {\n        \"icoType\": 0,\n        \"icoColor\": {\"r\": "
                        "1.0, \"g\": 1.0, \"b\": 1.0, \"a\": 1.0},\n"
                        "    \"tileBars\": false,\n        \"tileBarsColor\": {\"r\": 1.0, \"g\": 0.0, "
                        "\"b\": 0.0, \"a\": 1.0}\n    },\n"
                        "    \"comment\": \"\",\n    \"editorMainAreaShift\": {\"x\": 0.0, \"y\": 0.0},\n    "
                        "\"editorLocalizedDatas\": [],\n"
                        "    \"editorNodeWidthOverride\": 0,\n    \"editorIgnoreDisconnectedNodesOverride\": "
                        "false,\n    \"editorFavorite\": false\n}\n";
                // The temporary stream closes at the end of this statement, and binary mode keeps
                // the file identical to `text`. Writing and counting must come before the move
                // below, which gives the string away.
                std::ofstream(project / (prefix + cname) / (dname + ".txt"), std::ios::binary) << text;
                out.bytes += text.size();
                out.files.push_back(std::move(text));
                out.dialogues.push_back(std::move(info));
            }
            // The collection is copied into the index, so it goes in only once its list of
            // dialogues is complete.
            index["collections"].push_back(coll);
        }
        std::ofstream(project / "index.txt") << index.dump(4);
        return out;
    }();
    return p;
}

} // namespace Bench
