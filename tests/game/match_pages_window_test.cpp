// The match day's information pages in a window, in English, Italian and French: the team
// presentation, the skater sheets, the jam-over banner, the coach's after-jam advice card and the
// match state, each text inside the card it belongs to (drawn with the real fonts), the sheets and
// the card played with keys alone. The English pages are kept as screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "game/GameWindow.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "story/Story.h"

namespace {

using JS = SF::MatchManagerServices::JamState;
using Engine::GameObject;

class MatchPagesWindowTest : public Testing::GameWindow {
  protected:
    void TearDown() override {
        Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::Unknown);
        GameWindow::TearDown();
    }
    static SF::MatchManager* MM() {
        SF::MatchRoot* root = SF::MatchRoot::I();
        return root ? root->MM() : nullptr;
    }
    void Press(Engine::Key key) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(0);
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        backend->Script().Add(e);
        Frames(8);
    }
    static std::string Focused() {
        SF::SpriteButton* b = SF::SpriteButton::LastSelected();
        return b && b->gameObject().activeInHierarchy() ? b->gameObject().name() : std::string("(none)");
    }
    static std::string Shown() { return SF::MatchPages::I() ? SF::MatchPages::I()->ShownPage() : ""; }
    // Presses through a training match (every jam ends at once) until `until` holds.
    bool PressUntil(SF::AutoPlayer& player, const std::function<bool()>& until) {
        for (int i = 0; i < 30000; ++i) {
            if (until()) return true;
            SF::MatchManager* mm = MM();
            if (mm && mm->Jam.State == JS::RUNNING_NORMAL) mm->Jam.JamClockMicros = 0;
            if (i % 60 == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I())
                SF::MatchAutoPlayer::Play(player);
            loop->RunFrame();
        }
        return until();
    }
    // Every shown text under `root` (at least `texts` of them) lies inside the card of its own
    // group: the "...Card" picture of the nearest ancestor that has one.
    void ExpectTextsInside(const char* rootName, const char* page, int texts = 4) {
        GameObject* root = GameObject::Find(rootName);
        ASSERT_NE(root, nullptr) << rootName;
        int checked = 0;
        for (Engine::WorldText* t : root->GetComponentsInChildren<Engine::WorldText>()) {
            if (t->text().empty() || !t->gameObject().activeInHierarchy()) continue;
            const Engine::SpriteRenderer* card = nullptr;
            for (GameObject* up = t->gameObject().Parent(); up && !card; up = up->Parent())
                for (GameObject* child : up->Children())
                    if (auto* s = child->GetComponent<Engine::SpriteRenderer>();
                        s && child->name().find("Card") != std::string::npos &&
                        child->name().find("Shadow") == std::string::npos) {
                        card = s;
                        break;
                    }
            ASSERT_NE(card, nullptr) << t->gameObject().name();
            const Engine::Bounds c = card->bounds(), l = t->bounds();
            EXPECT_TRUE(l.min().x >= c.min().x && l.max().x <= c.max().x && l.min().y >= c.min().y &&
                        l.max().y <= c.max().y)
                << page << ": \"" << t->text() << "\" (" << t->gameObject().name() << ") runs out of "
                << card->gameObject().name();
            ++checked;
        }
        EXPECT_GE(checked, texts) << page;
    }
};

struct Language {
    Engine::Platform::SystemLanguage language;
    const char* code;
};

class MatchPagesInLanguage : public MatchPagesWindowTest, public ::testing::WithParamInterface<Language> {};

TEST_P(MatchPagesInLanguage, TheTeamPageTheSkaterSheetsAndTheFeedbackCardKeepTheirTextsInside) {
    const Language l = GetParam();
    Engine::Platform::SetLanguageOverride(l.language);
    SF::UseStory();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(PlayUntil(player, "the title is up", 20000));
    player.Hold(true);
    SF::IntroManager::I()->Train();
    const bool english = std::string(l.code) == "en";

    ASSERT_TRUE(PressUntil(player, [] { return Shown() == "PresentMatchAndTeams"; }));
    Frames(30);
    ExpectTextsInside("PresentMatchAndTeams", "the team page");
    if (english) KeepShot("match-team-page");

    ASSERT_TRUE(PressUntil(player, [] { return Shown() == "ShowGirlsState"; }));
    Frames(40);
    ExpectTextsInside("ShowGirlsState", "the skater sheets");
    if (english) KeepShot("match-skater-sheets");
    // Keys alone: confirm would go on; up reaches the energy choices, confirm takes one, down
    // comes back to the OK.
    EXPECT_EQ(Focused(), "IntroOkButton");
    Press(Engine::Key::Up);
    EXPECT_EQ(Focused(), "SheetMedium4") << "the choice nearest the OK";
    Press(Engine::Key::Left);
    EXPECT_EQ(Focused(), "SheetLow4");
    Press(Engine::Key::Return);
    EXPECT_EQ(SF::MCSS::SkaterByIndex(4)->CurrentEnergyUsage, SF::SlidingEntityState::EnergyUsage::LOW);
    Press(Engine::Key::Down);
    EXPECT_EQ(Focused(), "IntroOkButton");

    // A jam with a jump in the pack and the early end taken: two good jobs on the card.
    ASSERT_TRUE(PressUntil(player, [] {
        if (SF::MatchManager* mm = MM(); mm && mm->Jam.State == JS::RUNNING_NORMAL)
            mm->Jam.Feedback = {1, 0, 0, true};
        return Shown() == "JamOverBanner";
    }));
    Frames(10);
    ExpectTextsInside("JamOverBanner", "the jam-over banner", 2);
    ASSERT_TRUE(PressUntil(
        player, [] { return SF::JamFeedbackManager::I() && SF::JamFeedbackManager::I()->Shown(); }));
    Frames(30);
    ExpectTextsInside("JamTutorial", "the feedback card");
    if (english) KeepShot("match-feedback-card");
    EXPECT_TRUE(SF::AutoPlayer::Clickable("JamFeedbackForget"));
    EXPECT_EQ(Focused(), "JamFeedbackClose");
    Press(Engine::Key::Return);
    Frames(10);
    EXPECT_FALSE(SF::JamFeedbackManager::I()->Shown()) << "confirm closes the card";
    EXPECT_EQ(Shown(), "MatchStatePanel");
    Frames(10);
    ExpectTextsInside("MatchStatePanel", "the match state");
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchPagesInLanguage,
                         ::testing::Values(Language{Engine::Platform::SystemLanguage::English, "en"},
                                           Language{Engine::Platform::SystemLanguage::Italian, "it"},
                                           Language{Engine::Platform::SystemLanguage::French, "fr"}),
                         [](const ::testing::TestParamInfo<Language>& i) {
                             return std::string(i.param.code);
                         });

} // namespace
