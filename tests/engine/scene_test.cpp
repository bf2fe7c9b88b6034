/*
 * Checks how scene loads swap objects: the fixture registers two builders that each create one
 * marker object, and the tests load by name, run frames and look for the markers. A held
 * asynchronous load waits near its end until activation is allowed, and the swap comes on the next
 * frame. Persistent objects, and a routine hosted on one, live through the swap.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class SceneTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        // An override replaces the base setup, so that has to be called by hand, ahead of the
        // registrations.
        EngineTest::SetUp();
        Scenes::Register("Intro", [] { GameObject::Create("IntroThing"); });
        Scenes::Register("World", [] { GameObject::Create("WorldThing"); });
    }
};

TEST_F(SceneTest, HeldLoadStopsAtNinetyPercentAndActivatesTheFrameAfterItIsAllowed) {
    Scenes::LoadScene("Intro");
    Frames(5);
    ASSERT_EQ(Scenes::ActiveSceneName(), "Intro");

    auto op = Scenes::LoadSceneAsync("World");
    op->SetAllowSceneActivation(false);
    Frames(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Intro");
    EXPECT_NE(GameObject::Find("IntroThing"), nullptr);

    op->SetAllowSceneActivation(true);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Intro") << "never inside the same frame";
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Scenes::ActiveSceneName(), "World");
    EXPECT_EQ(GameObject::Find("IntroThing"), nullptr);
    EXPECT_NE(GameObject::Find("WorldThing"), nullptr);
}

TEST_F(SceneTest, PersistentObjectsSurviveAndRefsToSceneObjectsGoAbsent) {
    Scenes::LoadScene("Intro");
    Frames(5);
    GameObject* keeper = GameObject::Create("Root");
    GameObject::DontDestroyOnLoad(keeper);
    // The child is never marked itself: it takes its persistence from keeper, its parent.
    GameObject* child = GameObject::Create("Child", keeper);
    Ref<GameObject> sceneThing = GameObject::Find("IntroThing");
    ASSERT_TRUE(sceneThing);

    Scenes::LoadScene("World");
    Frames(5);
    EXPECT_EQ(Scenes::ActiveSceneName(), "World");
    EXPECT_FALSE(sceneThing);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_TRUE(child->IsAlive());
    EXPECT_TRUE(child->IsPersistent());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheOperationEndsFailed) {
    auto op = Scenes::LoadSceneAsync("Nowhere");
    // No frame has run yet: an unknown name fails within the call itself.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(LoggedError("Nowhere"));
}

TEST_F(SceneTest, ASecondRegistrationOfANameIsAnErrorAndTheFirstBuilderStays) {
    EXPECT_FALSE(Scenes::Register("World", [] { GameObject::Create("SecondWorld"); }));
    EXPECT_TRUE(LoggedError("a scene named 'World' is registered already"));
    Scenes::LoadScene("World");
    Frames(5);
    EXPECT_NE(GameObject::Find("WorldThing"), nullptr);
    EXPECT_EQ(GameObject::Find("SecondWorld"), nullptr);
    EXPECT_TRUE(Scenes::Register("Elsewhere", [] {}));
}

// The name is taken by value so that the coroutine keeps its own copy across the wait. The flag is
// a reference, so the caller's variable has to outlive the routine.
Routine LoadAndWait(std::string name, bool& loaded) {
    auto op = Scenes::LoadSceneAsync(name);
    co_await op;
    loaded = true;
}

TEST_F(SceneTest, RoutineOnPersistentHostWaitsForTheLoad) {
    GameObject* host = GameObject::Create("Host");
    GameObject::DontDestroyOnLoad(host);
    bool loaded = false;
    StartRoutine(*host, LoadAndWait("World", loaded));
    Frames(10);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Scenes::ActiveSceneName(), "World");
}

} // namespace
