// The pep talk: its scoring (the world term over the match's situations, the pair term, the
// outcome thresholds), the phrase table's file and the bundled table's reach (every situation of
// a match has good, so-so and bad talks), and the panel in a training match's first break:
// each outcome's energy, reply and story variables, the end refused until the reply is written
// out, a quick "not now", and the keys and the pad across the phrase grid.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "MatchDay.h"
#include "dialogue/LoqVar.h"
#include "engine/ConfigAssets.h"
#include "engine/Files.h"
#include "match/ui/MatchText.h"
#include "match/ui/PepTalkAutoPlayer.h"
#include "match/ui/PepTalkManager.h"

namespace {

using SF::PepTalkConfig;
using C = PepTalkConfig::PepConditions;
using Tag = PepTalkConfig::PepTags;
using Outcome = PepTalkConfig::Outcome;
using World = PepTalkConfig::World;
namespace LoqVar = KX::Loquent::LoqVar;

// Each scoring case differs only in tags and conditions, so every entry made here carries the same
// ID and keeps the default type.
PepTalkConfig::PepTalkEntry Phrase(std::vector<Tag> compatible, std::vector<Tag> incompatible = {},
                                   std::vector<C> conditions = {}) {
    PepTalkConfig::PepTalkEntry e;
    e.ID = "PHRASE";
    e.Compatible = std::move(compatible);
    e.Incompatible = std::move(incompatible);
    e.Conditions = std::move(conditions);
    return e;
}

// A condition that holds adds one and one that fails takes one away, so a phrase without
// conditions stays neutral at 0 whatever the match looks like.
TEST(PepTalkScoring, EachConditionCountsOneForOrAgainstTheMatchAsItStands) {
    struct Case {
        const char* what;
        std::vector<C> conditions;
        World world; // home, away, energy balance, ranking
        int expected;
    };
    // The boundary rows fix who owns a tie: 5 to 5 counts as winning, a balance of 0 as energy
    // burned and a ranking of 0.5 as good. The row with three conditions adds them up: 2 to 8 is
    // not winning (-1), a balance of 40 is energy saved (+1) and 0.2 is no good ranking (-1),
    // which gives -1.
    const Case cases[] = {
        {"no condition", {}, {3, 9, -50, 0.1f}, 0},
        {"winning, level", {C::AREWINNING}, {5, 5, 0, 0}, 1},
        {"losing, level", {C::ARELOSING}, {5, 5, 0, 0}, -1},
        {"losing, behind", {C::ARELOSING}, {4, 5, 0, 0}, 1},
        {"energy burned at a balance of 0", {C::BURNEDENERGY}, {0, 0, 0, 0}, 1},
        {"energy saved at a balance of 0", {C::SAVEDENERGY}, {0, 0, 0, 0}, -1},
        {"energy saved", {C::SAVEDENERGY}, {0, 0, 1, 0}, 1},
        {"good ranking at one half", {C::GOODRANKING}, {0, 0, 0, 0.5f}, 1},
        {"bad ranking just under", {C::BADRANKING}, {0, 0, 0, 0.49f}, 1},
        {"three at once", {C::AREWINNING, C::SAVEDENERGY, C::GOODRANKING}, {2, 8, 40, 0.2f}, -1 + 1 - 1},
        {"a placeholder condition", {C::UNDEFINED}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PepTalkConfig::ComputeWorldStateCompatibilityFor(Phrase({}, {}, c.conditions), c.world),
                  c.expected)
            << c.what;
}

// The pair term looks at every ordered pair of phrases, so whatever both sides can see is counted
// twice. A clash needs a tag in one phrase's incompatible list and in the other's compatible list.
TEST(PepTalkScoring, SharedTagsHoldATalkTogetherAndClashesPullItApart) {
    struct Case {
        const char* what;
        std::array<PepTalkConfig::PepTalkEntry, 3> talk;
        int expected;
    };
    // A tag shared by three phrases makes three pairs seen from two sides, so 6, and one shared by
    // two makes 2. A clash listed by one phrase alone costs 1, and listed by both it costs 2. In
    // the last row the repeated tag must not lift the result above 2.
    const Case cases[] = {
        {"nothing in common",
         {Phrase({Tag::INTRINSIC}), Phrase({Tag::FLOWING}), Phrase({Tag::SAVE_ENERGY})},
         0},
        {"one tag shared by all three",
         {Phrase({Tag::INTRINSIC}), Phrase({Tag::INTRINSIC}), Phrase({Tag::INTRINSIC})},
         6},
        {"one tag shared by two", {Phrase({Tag::FLOWING}), Phrase({Tag::FLOWING}), Phrase({})}, 2},
        {"a clash seen from one side",
         {Phrase({}, {Tag::BURN_ENERGY}), Phrase({Tag::BURN_ENERGY}), Phrase({})},
         -1},
        {"a clash seen from both sides",
         {Phrase({Tag::SAVE_ENERGY}, {Tag::BURN_ENERGY}), Phrase({Tag::BURN_ENERGY}, {Tag::SAVE_ENERGY}),
          Phrase({})},
         -2},
        {"a tag listed twice counts once",
         {Phrase({Tag::FLOWING, Tag::FLOWING}), Phrase({Tag::FLOWING}), Phrase({})},
         2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PepTalkConfig::PairTerm({&c.talk[0], &c.talk[1], &c.talk[2]}), c.expected) << c.what;
}

// The totals sit on both sides of each threshold: -2 is already bad and -1 is not, 2 is already
// good and 1 is not. Going through CommandOf also ties each outcome to the command text that the
// story receives.
TEST(PepTalkScoring, TwoUpIsGoodTwoDownIsBadAndBetweenIsSoSo) {
    const std::pair<int, const char*> cases[] = {{-5, "BAD_PEP"}, {-2, "BAD_PEP"}, {-1, "SOSO_PEP"},
                                                 {0, "SOSO_PEP"}, {1, "SOSO_PEP"}, {2, "GOOD_PEP"},
                                                 {7, "GOOD_PEP"}};
    for (const auto& [total, command] : cases)
        EXPECT_EQ(PepTalkConfig::CommandOf(PepTalkConfig::OutcomeOf(total)), command) << total;
}

TEST(PepTalkTable, AnUnknownNameOrAnOverfullColumnIsRefusedByName) {
    // The table is read from JSON in memory, and the path is only the name given to the reader. No
    // bonus is passed in, so the check of GoodTalkBonus below sees the default of 100.
    auto read = [](nlohmann::json entries) {
        PepTalkConfig table;
        ReadConfig(Engine::ConfigReader("config/pep_talk.json",
                                        nlohmann::json{{"Entries", entries}, {"ReactionGenText", "R"}}),
                   table);
        return table;
    };
    const nlohmann::json good = {
        {"ID", "A"}, {"Type", "EMPATHY"}, {"Compatible", {"FLOWING"}}, {"Conditions", {"ARELOSING"}}};
    // The explicit array call keeps a single entry wrapped in a list. Plain braces around one JSON
    // value may collapse to the value itself.
    const PepTalkConfig table = read(nlohmann::json::array({good}));
    ASSERT_EQ(table.Entries.size(), 1u);
    EXPECT_EQ(table.Entries[0].Type, PepTalkConfig::PepType::EMPATHY);
    EXPECT_EQ(table.Entries[0].Compatible, std::vector<Tag>{Tag::FLOWING});
    EXPECT_EQ(table.GoodTalkBonus, 100) << "the text and the grant agree by default";

    nlohmann::json badTag = good;
    badTag["Compatible"] = {"FLOWIN"};
    // The loop includes the limit, so it makes one phrase more than a column has buttons. All of
    // them are valid EMPATHY entries, which leaves their number as the only reason to refuse the
    // table.
    nlohmann::json full = nlohmann::json::array();
    for (int k = 0; k <= PepTalkConfig::kButtonsPerColumn; ++k)
        full.push_back(good);
    // Each broken table is paired with the text its error must contain: the misspelt tag, or the
    // type whose column is too full.
    const std::pair<nlohmann::json, const char*> broken[] = {{nlohmann::json::array({badTag}), "FLOWIN"},
                                                             {full, "EMPATHY"}};
    for (const auto& [entries, named] : broken) {
        // A read that returns is a failure too, since the table would then have been accepted.
        // Only ConfigError is caught, so an exception of another type also fails the test.
        try {
            read(entries);
            ADD_FAILURE() << "taken: " << entries.dump();
        } catch (const Engine::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

// In every situation of a match the bundled phrases make good, so-so and bad talks.
TEST(PepTalkTable, TheBundledPhrasesReachEveryOutcomeInEverySituation) {
    PepTalkConfig table = Engine::LoadConfig<PepTalkConfig>("pep_talk", SKATEFABLE_SOURCE_DIR "/assets");
    using T = PepTalkConfig::PepType;
    // The loops below index phrases 0 to 2 in each row, so a table with another count per row
    // needs them changed as well.
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(table.PhrasesOf(static_cast<T>(d)), 3) << "three phrases in each row";
    // The three bits of s choose losing or winning, saved or burned energy, and good or bad
    // ranking, which gives all eight situations. For example, s = 5 is 3 to 6, a balance of -50
    // and a ranking of 0.8: losing, burned, good. The values stay clear of the ties.
    for (int s = 0; s < 8; ++s) {
        const World world{(s & 1) ? 3 : 9, 6, (s & 2) ? 50 : -50, (s & 4) ? 0.8f : 0.2f};
        // The counters are indexed by the outcome's numeric value, so the enum has to stay within
        // 0 to 2. The 27 possible talks of a situation are shared out among them.
        std::array<int, 3> seen{};
        for (int d = 0; d < 3; ++d)
            for (int e = 0; e < 3; ++e)
                for (int m = 0; m < 3; ++m) {
                    const std::array<const PepTalkConfig::PepTalkEntry*, 3> talk = {
                        table.Phrase(T::DIRECTION, d), table.Phrase(T::EMPATHY, e),
                        table.Phrase(T::MEANING, m)};
                    // The pair term depends on the talk alone, while the world term is added for
                    // each of its three phrases. The sum is what the thresholds judge.
                    int total = PepTalkConfig::PairTerm(talk);
                    for (const auto* p : talk)
                        total += PepTalkConfig::ComputeWorldStateCompatibilityFor(*p, world);
                    ++seen[static_cast<std::size_t>(PepTalkConfig::OutcomeOf(total))];
                }
        for (int o = 0; o < 3; ++o)
            EXPECT_GT(seen[static_cast<std::size_t>(o)], 0)
                << "situation " << s << " has no talk of outcome " << o;
    }
}

// ---- the panel in a training match

class PepTalkPanel : public Testing::MatchDay {
  protected:
    // The first break of a training match, the question up.
    bool ReachTheQuestion() {
        // The jam is ended by an order as soon as it has started, so the break comes without
        // playing the jam out.
        if (!StartTrainingJam()) return false;
        SF::MatchRoot::I()->Submit({SF::Order::Kind::EndJam, -1, 0});
        int frame = 0;
        const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
        const bool up = RunUntil(
            [&] {
                // The panel is looked at before the auto player gets its turn, so the wait stops
                // at the question and the auto player cannot answer it. The manager may still be
                // null in the first frames.
                if (Pep() && Pep()->ShownPanel() == "CHOICE") return true;
                // The auto player acts once per retry interval and not on every frame, to carry
                // the match through whatever comes before the question.
                if (++frame % every == 0) SF::MatchAutoPlayer::Play(*player);
                return false;
            },
            20000);
        return up && Flow().Current == "SHOW_GIRLS_STATE";
    }
    static SF::PepTalkManager* Pep() { return SF::PepTalkManager::I(); }
    static SF::InfosManager& Flow() { return *SF::InfosManager::I(); }
    // A missing focus or a reaction without a button gives the word "nothing", so a failed
    // comparison prints a readable name and no null is followed.
    std::string Focused() {
        const BW::EventsReaction* f = Pep()->GenerateController->GetFocused();
        const auto* b = f ? f->LaunchedSpriteButton.Get() : nullptr;
        return b ? b->gameObject().name() : "nothing";
    }
    // The pad button counts only when the key is None. With a real key the pad argument is
    // ignored, so callers may pass any button there.
    void Press(Engine::Key key, Engine::PadButton pad) {
        Engine::InputScript press;
        if (key == Engine::Key::None)
            press.PressPad(Engine::ScriptTime::Frame(1), pad);
        else
            press.PressKey(Engine::ScriptTime::Frame(1), key);
        backend.Script().Add(press.Events().front());
        RunSeconds(0.2);
    }
    // The assertion leaves only this helper, not the test that called it, so the calling test goes
    // on after a button that cannot be clicked.
    void ClickAndWait(const std::string& name) {
        ASSERT_TRUE(SF::AutoPlayer::Clickable(name)) << name;
        player->Click(name);
        RunSeconds(0.3);
    }
    // The values follow the order of GetAllTeam, which lets two readings be compared skater by
    // skater.
    std::vector<float> Energies() {
        std::vector<float> out;
        for (const SF::SlidingEntity* s : MM()->Home.GetAllTeam())
            out.push_back(s->Energy);
        return out;
    }
};

TEST_F(PepTalkPanel, EachOutcomeSetsTheStoryVariablesChangesTheEnergyAndGetsItsReply) {
    struct Case {
        Outcome outcome;
        const char* command;
        float energy;
        const char* bonusKey;
        const char* reply;
    };
    const Case cases[] = {
        {Outcome::GOOD, "GOOD_PEP", 100, "ENERGY_BONUS_EACH_PLAYER_%%", "You heard the coach! Let's fly!"},
        {Outcome::SOSO, "SOSO_PEP", 0, "ENERGY_BONUS_NO", "Sure, coach. Whatever you say."},
        {Outcome::BAD, "BAD_PEP", -100, "ENERGY_MALUS_EACH_PLAYER_%%",
         "Is that supposed to help? My legs feel heavier already."},
    };
    bool first = true;
    for (const Case& c : cases) {
        // The test framework sets the fixture up once for the whole test, so each further case
        // rebuilds it by hand to get a new match and its first break. The first case uses the
        // framework's own setup, and the last one is left to its teardown.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        ASSERT_TRUE(ReachTheQuestion()) << c.command;
        ClickAndWait("PepYes");
        ASSERT_EQ(Pep()->ShownPanel(), "GENERATE");
        RunSeconds(0.6); // the phrases come in one after the other
        // The phrases are looked up by the wanted outcome, since the same talk can score
        // differently in another situation. A negative first index means that no talk was found.
        const std::array<int, 3> talk = SF::PepTalkAutoPlayer::TalkFor(*Pep(), static_cast<int>(c.outcome));
        ASSERT_GE(talk[0], 0) << c.command;
        for (int row = 0; row < 3; ++row) {
            // This is checked before each of the three picks, so two phrases must still leave Go
            // disabled.
            EXPECT_TRUE(Pep()->Go->Disabled()) << "Go before the talk has three phrases";
            ClickAndWait("PepPhrase" + std::to_string(row) +
                         std::to_string(talk[static_cast<std::size_t>(row)]));
        }
        ASSERT_FALSE(Pep()->Go->Disabled());
        // The energies are read right before Go, so the difference afterwards belongs to the talk.
        const std::vector<float> before = Energies();
        const SF::StoryOutcomeServices* score = SF::StoryOutcomeServices::I();
        // This is a copy, so it keeps the counts from before the talk. The decltype is not
        // evaluated, so a null score is not followed and simply yields an empty value.
        const auto opportunities =
            score ? score->OpportunitiesByType : decltype(score->OpportunitiesByType){};
        ClickAndWait("PepGo");
        ASSERT_EQ(Pep()->ShownPanel(), "REACTION");
        const auto& judged = Pep()->LastTalk();
        EXPECT_EQ(judged.outcome, c.outcome);
        EXPECT_EQ(LoqVar::CMD.Get(), c.command);
        EXPECT_EQ(LoqVar::CMD_PARAM1.Get(), judged.W);
        EXPECT_EQ(LoqVar::CMD_PARAM2.Get(), judged.X);
        EXPECT_EQ(LoqVar::CMD_PARAM3.Get(), 0) << "no phrase was picked before";
        if (score) {
            EXPECT_EQ(score->OpportunitiesByType, opportunities) << "a training match scores no coaching";
        }
        const std::vector<float> after = Energies();
        for (std::size_t k = 0; k < after.size(); ++k)
            EXPECT_FLOAT_EQ(after[k] - before[k], c.energy) << c.command << " skater " << k;

        // The end waits for the reply to be written out.
        Pep()->EndPep();
        // EndPep is called directly while the reply is still being written, so the refusal has to
        // come from the method itself and not from a disabled button.
        EXPECT_EQ(Pep()->ShownPanel(), "REACTION") << "ended before the reply was written";
        ASSERT_TRUE(RunUntil([] { return Pep()->endPepEnabled; }, FramesOf(30)));
        EXPECT_EQ(Pep()->ReactionText->text(), c.reply);
        // The malus text also takes 100 and not -100, because the key already tells a loss from a
        // gain. The so-so text takes no number.
        EXPECT_EQ(Pep()->BonusMalusText->text(),
                  c.energy == 0 ? SF::MatchText::T(c.bonusKey) : SF::MatchText::T(c.bonusKey, 100));
        ClickAndWait("PepEnd");
        RunSeconds(1.0);
        EXPECT_EQ(Pep()->ShownPanel(), "");
        EXPECT_TRUE(Flow().DidPepTalk);
        EXPECT_EQ(Flow().ExecutedSteps().back().step, "SHOW_GIRLS_STATE") << c.command;
    }
}

// "Not now" pressed at once, inside the page's guard time, still lets the break go on.
TEST_F(PepTalkPanel, AQuickNotNowGoesOnWithoutATalk) {
    ASSERT_TRUE(ReachTheQuestion());
    // The click goes straight to the player with no pause and no check that the button is
    // clickable, as either would hide the case of a press that comes too early.
    player->Click("PepNo");
    RunSeconds(1.2);
    EXPECT_EQ(Pep()->ShownPanel(), "");
    EXPECT_FALSE(Flow().DidPepTalk);
    EXPECT_EQ(Flow().ExecutedSteps().back().step, "SHOW_GIRLS_STATE");
}

// The arrows and the pad's cross move along the grid: up from the direction row and left from the
// first phrases reach Close, down from the meaning row reaches Go once it can be pressed; confirm
// picks the focused phrase and moves on to the next row.
TEST_F(PepTalkPanel, TheKeysAndThePadMoveAlongThePhraseGrid) {
    ASSERT_TRUE(ReachTheQuestion());
    RunSeconds(0.5);                                  // the question's keys wake with it
    Press(Engine::Key::Return, Engine::PadButton::A); // yes: the question's focus starts on it
    ASSERT_EQ(Pep()->ShownPanel(), "GENERATE");
    RunSeconds(0.8);
    EXPECT_EQ(Focused(), "PepPhrase00");
    using K = Engine::Key;
    using P = Engine::PadButton;
    constexpr K kPad = K::None;
    // In rows with a key, P::A is only a filler that Press ignores. It is a real confirm only
    // beside kPad.
    struct Step {
        K key;
        P pad;
        const char* lands;
    };
    // Each step starts where the last one landed, so inserting or moving a row changes what the
    // later ones mean. Up and down keep the column (12, 11, then 01), but leaving Close leads to
    // 00 and not to the phrase it was reached from.
    const Step steps[] = {
        {K::Right, P::A, "PepPhrase01"},
        {kPad, P::DPadRight, "PepPhrase02"},
        {K::Right, P::A, "PepPhrase02"}, // the row's end holds
        {K::Down, P::A, "PepPhrase12"},
        {kPad, P::DPadLeft, "PepPhrase11"},
        {K::Up, P::A, "PepPhrase01"},
        {kPad, P::DPadUp, "PepClose"},
        {K::Right, P::A, "PepPhrase00"},
        {K::Left, P::A, "PepClose"},
        {kPad, P::DPadDown, "PepPhrase00"},
        {K::Down, P::A, "PepPhrase10"},
        {kPad, P::DPadDown, "PepPhrase20"},
        {K::Down, P::A, "PepPhrase20"}, // Go cannot be pressed yet
        {K::Up, P::A, "PepPhrase10"},
        {K::Up, P::A, "PepPhrase00"},
        {K::Return, P::A, "PepPhrase10"}, // a direction: on to the empathy row
        {kPad, P::A, "PepPhrase20"},      // an empathy: on to the meaning row
        {kPad, P::DPadRight, "PepPhrase21"},
        {K::Return, P::A, "PepGo"},     // the talk is whole
        {K::Left, P::A, "PepPhrase22"}, // from Go back to the meaning row
        {K::Down, P::A, "PepGo"},
    };
    for (const Step& s : steps) {
        Press(s.key, s.pad);
        EXPECT_EQ(Focused(), s.lands);
    }
    // The last moves passed over phrase 22 without confirming it, so the meaning is still phrase
    // 1: focus alone picks nothing.
    EXPECT_EQ(Pep()->directionChosen, Pep()->Phrase(PepTalkConfig::PepType::DIRECTION, 0));
    EXPECT_EQ(Pep()->empathyChosen, Pep()->Phrase(PepTalkConfig::PepType::EMPATHY, 0));
    EXPECT_EQ(Pep()->meaningChosen, Pep()->Phrase(PepTalkConfig::PepType::MEANING, 1));
    Press(K::Return, P::A);
    EXPECT_EQ(Pep()->ShownPanel(), "REACTION") << "confirm on Go gives the talk";
}

} // namespace
