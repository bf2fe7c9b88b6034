// The bundled commentary, asked as the match asks it: every message the game queues has a text in
// every language, the pictures a branch names exist and the picture variables are emptied, and the
// between-jam pages answer before and after each jam for each standing.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/LoqVar.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/SystemLanguage.h"
#include "match/ui/MatchImages.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchPages.h"
#include "story/BundledStory.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using Type = SF::MatchMessages::MessageType;

class CommentaryContentTest : public Testing::BundledStoryTest {
  protected:
    // The pictures are held outside the fixture object, so they are reset here, ahead of the base
    // class's own clean-up, or the next test would start with what this one left.
    void TearDown() override {
        SF::MatchImages::Reset();
        BundledStoryTest::TearDown();
    }
};

// The types some part of the game queues.
constexpr Type kProduced[] = {Type::FIRST_LAPPED,        Type::SCORED_FIRST_POINT_AND_AHEAD,
                              Type::LARGE_ADVANTAGE,     Type::LARGE_DISADVANTAGE,
                              Type::FRIENDLY_REFEREE,    Type::MAGIC_MILK,
                              Type::SOFT_RIVALS,         Type::INVINCIBLE_30,
                              Type::ENERGY_BONUS,        Type::END_MAGIC_MILK,
                              Type::LOST_BY_EXHAUSTION,  Type::ONE_MINUTE_TO_GO_OVERVIEW,
                              Type::ENERGY_OVER_BURNING, Type::TOWARDS_EXHAUSTION,
                              Type::CLOSE_TO_EXHAUSTION, Type::ENERGY_UNDER_BURNING,
                              Type::BAD_COACHING};

// For each language and type, one message goes through the same call as in a match.
// AskCommentaryScript works in place: from Type and Param1 it fills the text and both pictures of
// the message.
TEST_F(CommentaryContentTest, EveryQueuedMessageHasItsTextAndPicturesInEveryLanguage) {
    using KX::Loquent::SystemLanguage;
    for (SystemLanguage language :
         {SystemLanguage::Italian, SystemLanguage::French, SystemLanguage::English}) {
        // The switch must succeed before any message is asked, or the checks would run on the
        // previous language's texts and pass under the wrong name. English comes last and stays
        // active for the card check below.
        ASSERT_TRUE(KX::Loquent::LoquentManager::SwitchLanguage(language).Succeeded());
        for (Type type : kProduced) {
            SCOPED_TRACE(std::to_string(static_cast<int>(language)) + " " + SF::MatchMessages::Name(type));
            SF::MatchMessages::MessageInQueue m;
            m.Type = type;
            // Every type gets the name, whether or not its text uses it, so no text can fail for
            // want of a parameter.
            m.Param1 = "Dera";
            SF::MatchMessages::AskCommentaryScript(m);
            EXPECT_FALSE(m.rootMessage.empty());
            // A brace left in the text means a placeholder that was not filled in.
            EXPECT_EQ(m.rootMessage.find('{'), std::string::npos) << m.rootMessage;
            // The script hands over its pictures through these shared variables. Left filled, they
            // would pass this message's picture on to the next one that names none.
            EXPECT_TRUE(LoqVar::MATCH_MESSAGE_IMAGE.Get().empty());
            EXPECT_TRUE(LoqVar::THEATRE_ACTOR_EMOTION.Get().empty());
            for (const std::string& picture : {m.MainImage, m.CommentatorImage})
                EXPECT_NE(picture, "ui/missing")
                    << "a picture the script names is not in config/match_images.json";
        }
    }
    // A card's message shows the card beside the commentator.
    SF::MatchMessages::MessageInQueue card;
    card.Type = Type::MAGIC_MILK;
    SF::MatchMessages::AskCommentaryScript(card);
    EXPECT_EQ(card.MainImage, "cards/magic_milk");
}

// After each of the three jams the same page is asked three times, with only the standing changed.
TEST_F(CommentaryContentTest, TheBetweenJamPagesAnswerEveryJamAndStanding) {
    for (int jam = 1; jam <= 3; ++jam) {
        EXPECT_FALSE(SF::MatchPages::ComicCommentary("JAM_" + std::to_string(jam)).empty()) << jam;
        std::string previous;
        for (int standing = 0; standing < 3; ++standing) {
            // The page call takes nothing but the branch name, so the standing travels in this
            // variable and has to be set before the call.
            LoqVar::MATCH_MESSAGE_PARAM_INT.Set(standing);
            const std::string text = SF::MatchPages::ComicCommentary("JAM_" + std::to_string(jam) + "_END");
            EXPECT_FALSE(text.empty()) << jam << " " << standing;
            // Each text is compared with the one just before it, 1 with 0 and 2 with 1. The first
            // meets the empty string, which the check above has already ruled out.
            EXPECT_NE(text, previous) << "home ahead, away ahead and level read alike after jam " << jam;
            previous = text;
        }
    }
}

} // namespace
