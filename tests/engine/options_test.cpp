/*
 * Feeds command lines to the option parser and checks the parsed values, the exit code and the
 * printed text. Each case goes through Parse, which builds an argv, empties both output streams
 * and returns the result. A result without options carries the exit code to end with: 0 after a
 * help request, 2 after a bad command line.
 */
#include "engine/Options.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Scratch.h"

using Engine::ParsedOptions;
using ::testing::HasSubstr;

namespace {

class OptionsTest : public ::testing::Test {
  protected:
    // argv points into the strings of args, so the program name must be inserted before the
    // pointers are collected, and the strings must live until ParseOptions returns.
    ParsedOptions Parse(std::vector<std::string> args) {
        args.insert(args.begin(), "skatefable");
        std::vector<const char*> argv;
        for (auto& a : args)
            argv.push_back(a.c_str());
        out.str({});
        err.str({});
        return Engine::ParseOptions(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    std::string Data() const { return dir.Path().string(); }
    EngineTest::ScratchFolder dir;
    std::ostringstream out, err;
};

TEST_F(OptionsTest, GoodCommandLines) {
    ParsedOptions p = Parse({});
    ASSERT_TRUE(p.options);
    EXPECT_FALSE(p.options->headless);
    // No seed is a different result from seed 0, which is accepted further down.
    EXPECT_FALSE(p.options->seed);
    EXPECT_FALSE(p.options->frames);

    // Covers both ways to give a value, "--seed N" and "--frames=N". The seed is the largest that
    // fits in 32 unsigned bits; one more is refused among the bad values.
    p = Parse({"--headless", "--autoplay", "--seed", "4294967295", "--frames=1", "--data", Data(),
               "--save-dir", Data() + "/not-yet", "--language", "jp", "--screenshot", "last.png", "--shots",
               "shots"});
    ASSERT_TRUE(p.options) << err.str();
    const Engine::Options& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.frames, 1);
    EXPECT_EQ(o.dataFolder, dir.Path());
    // A save folder need not exist yet, while a missing data folder is an error.
    EXPECT_EQ(o.saveFolder, dir / "not-yet");
    EXPECT_EQ(o.language, "JP");
    EXPECT_EQ(o.screenshot, "last.png");
    EXPECT_EQ(o.shots, "shots");

    p = Parse({"--seed", "0", "--language", "Ch"});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->seed, 0u);
    EXPECT_EQ(p.options->language, "CH");
}

TEST_F(OptionsTest, HelpExitsWithZero) {
    ParsedOptions p = Parse({"--help"});
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_THAT(out.str(), HasSubstr("--seed"));
    EXPECT_THAT(out.str(), HasSubstr("--save-dir"));
}

TEST_F(OptionsTest, BadValuesExitWithTwoAndSayWhy) {
    // A plain file, for the rows that name one where a folder is needed.
    EngineTest::WriteText(dir / "file.txt", "x");
    // Pairs the arguments with text the error output must contain. A lone "--seed" lacks its
    // value, and "--frames" must be at least 1.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--data", "/no/such/folder"}, "--data"},
        {{"--data", Data() + "/file.txt"}, "--data"},
        {{"--save-dir", Data() + "/file.txt"}, "--save-dir"},
        {{"--language", "XX"}, "--language"},
        {{"--language", "english"}, "--language"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--shots", ""}, "--shots"},
        {{"--shots", Data() + "/file.txt"}, "--shots"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"extra"}, "extra"},
    };
    for (const auto& [args, mention] : cases) {
        ParsedOptions p = Parse(args);
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_FALSE(p.options) << line;
        EXPECT_EQ(p.exitCode, 2) << line;
        EXPECT_THAT(err.str(), HasSubstr(mention)) << line;
    }
}

} // namespace
