/*
 * Checks when components get their callbacks and how the object tree behaves, by comparing a
 * journal with the exact lines expected. A Recorder adds one line per callback to a list shared by
 * the whole file; a test acts on objects, runs frames and then takes the lines. Awake, OnEnable
 * and OnDisable can come at once, whereas Start and the updates need a frame and destruction waits
 * for the frame's end. Taking the lines also empties the list, so a bare Take() drops those of the
 * setup steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

std::vector<std::string> journal;

// Writes every callback it gets into the journal as "<object>.<label>:<callback>".
class Recorder : public Component {
  public:
    explicit Recorder(std::string label = "c") : label_(std::move(label)) {}
    // The hooks run after the callback is noted, so the line is there even if the hook destroys
    // its own object.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;

  protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* what) { journal.push_back(name() + "." + label_ + ":" + what); }
    std::string label_;
};

class Thrower : public Component {
  protected:
    void Update() override { throw std::runtime_error("boom in update"); }
};

class ObjectTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(ObjectTest, LifeCycleRunsInOrderAndDestroyMirrorsCreation) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>("a");
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>("b");
    EXPECT_EQ(Take(), (Lines{"P.a:Awake", "P.a:OnEnable", "C.b:Awake", "C.b:OnEnable"}));

    Frames(1);
    // Each phase finishes for both objects before the next begins, so no Update runs before the
    // last Start.
    EXPECT_EQ(Take(), (Lines{"P.a:Start", "C.b:Start", "P.a:Update", "C.b:Update", "P.a:LateUpdate",
                             "C.b:LateUpdate"}));

    GameObject::Destroy(parent);
    EXPECT_TRUE(Take().empty()) << "callbacks wait for the end of the frame";
    Frames(1);
    // The child goes before its parent, the reverse of creation, and each component is disabled
    // before it is destroyed.
    EXPECT_EQ(Take(), (Lines{"C.b:OnDisable", "C.b:OnDestroy", "P.a:OnDisable", "P.a:OnDestroy"}));
}

TEST_F(ObjectTest, ComponentOnInactiveObjectWaitsUntilActive) {
    GameObject* o = GameObject::Create("O");
    o->SetActive(false);
    // On an inactive object even Awake is held back. SetActive(true) then catches up with Awake
    // and OnEnable before it returns, leaving Start for the next frame.
    o->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"O.c:Awake", "O.c:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"O.c:Start", "O.c:Update", "O.c:LateUpdate"}));
}

TEST_F(ObjectTest, DeactivatingParentDisablesChildrenFirstAndReenablesParentFirst) {
    GameObject* p = GameObject::Create("P");
    p->AddComponent<Recorder>();
    GameObject* c = GameObject::Create("C", p);
    c->AddComponent<Recorder>();
    Take();
    p->SetActive(false);
    // The child's own flag stays set; only the state combined with its parents turns off. That is
    // why reactivating the parent brings the child back.
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(Take(), (Lines{"C.c:OnDisable", "P.c:OnDisable"}));
    p->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"P.c:OnEnable", "C.c:OnEnable"}));
}

TEST_F(ObjectTest, DisabledComponentGetsNoUpdateAndStartWaits) {
    GameObject* o = GameObject::Create("O");
    auto* r = o->AddComponent<Recorder>();
    // Awake and OnEnable already ran inside AddComponent, but no frame has passed, so Start is
    // still owed. It comes after the component is enabled again.
    r->SetEnabled(false);
    Take();
    Frames(1);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"O.c:OnEnable", "O.c:Start", "O.c:Update", "O.c:LateUpdate"}));
}

TEST_F(ObjectTest, RefReadsAbsentAtOnceAfterDestroy) {
    GameObject* o = GameObject::Create("O");
    auto* r = o->AddComponent<Recorder>();
    Ref<GameObject> ro = o;
    Ref<Recorder> rc = r;
    ASSERT_TRUE(ro && rc);
    // The sweep comes only with the next frame, yet handles and the lookup by name treat the
    // object as gone from here on.
    GameObject::Destroy(o);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(GameObject::Find("O"), nullptr);
    // The sweep in this frame frees the slot, so a new object can take it over.
    Frames(1);
    EXPECT_FALSE(ro);
    // A new object in the same slot must not revive the old handle.
    GameObject* again = GameObject::Create("O2");
    EXPECT_FALSE(ro);
    EXPECT_TRUE(Ref<GameObject>(again));
}

TEST_F(ObjectTest, DestroyDuringUpdate) {
    // Kill yourself, kill a sibling that comes later, create during the pass.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    ra->onUpdate = [&](Recorder& self) {
        GameObject::Destroy(&self.gameObject());
        GameObject::Destroy(b);
        GameObject::Create("D")->AddComponent<Recorder>();
    };
    rc->onUpdate = [](Recorder&) {};
    Frames(1);
    // Drops the first frame, including the last lines of A and B, which A's update destroyed.
    Take();
    // D starts before C updates because Starts form a phase of their own; in both update phases it
    // follows C, the older object.
    Frames(1);
    // Only C and the newcomer D remain; D starts on the frame after its creation.
    EXPECT_EQ(Take(), (Lines{"D.c:Start", "C.c:Update", "D.c:Update", "C.c:LateUpdate", "D.c:LateUpdate"}));
}

TEST_F(ObjectTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    // T is created first, so it throws before R has its turn. R's LateUpdate as the last line
    // shows that the rest of the frame still ran.
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("R")->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(LoggedError("boom in update"));
    EXPECT_EQ(Take().back(), "R.c:LateUpdate");
}

TEST_F(ObjectTest, TagsChildrenOrderAndQueries) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", root);
    GameObject* c = GameObject::Create("C", root);
    b->SetTag("Generic/FirstImage");
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Generic/FirstImage"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Generic/FirstImage", true), b);

    // The order goes from A, B, C to C, A, B, and moving A to index 2 then gives C, B, A.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(root->Child(1), a);
    a->SetSiblingIndex(2);
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2);

    b->AddComponent<Recorder>("x");
    a->AddComponent<Recorder>("y");
    // Only A's Recorder counts here, since B is inactive; passing true brings B in.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false).size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->gameObject().name(),
              "B"); // children in order: C, B, A
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 2u);
    // The upward search begins with the object itself, not its parent.
    EXPECT_EQ(a->GetComponentInParent<Recorder>(), a->GetComponent<Recorder>());
}

TEST_F(ObjectTest, InstantiateClonesSubtreeWithComponentsAndWakesAfterwards) {
    GameObject* src = GameObject::Create("Card");
    src->transform().localPosition = {1, 2, 0};
    src->AddComponent<Recorder>("r");
    GameObject* kid = GameObject::Create("Label", src);
    kid->SetTag("Debug");
    kid->transform().rect.sizeDelta = {40, 10};
    kid->AddComponent<Recorder>("k");
    Take();

    GameObject* copy = GameObject::Instantiate(*src);
    // Only the top object of the copy gets the suffix; the child stays "Label", as the journal
    // below shows.
    EXPECT_EQ(copy->name(), "Card(Clone)");
    EXPECT_EQ(copy->transform().localPosition, (Vec3{1, 2, 0}));
    ASSERT_EQ(copy->ChildCount(), 1);
    EXPECT_EQ(copy->Child(0)->tag(), "Debug");
    EXPECT_EQ(copy->Child(0)->transform().rect.sizeDelta, (Vec2{40, 10}));
    EXPECT_NE(copy->GetComponent<Recorder>(), src->GetComponent<Recorder>());
    // Every component of the copy wakes once the whole copy exists.
    EXPECT_EQ(Take(),
              (Lines{"Card(Clone).r:Awake", "Card(Clone).r:OnEnable", "Label.k:Awake", "Label.k:OnEnable"}));
}

TEST_F(ObjectTest, WorldPositionFollowsParents) {
    GameObject* p = GameObject::Create("P");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {2, 2, 1};
    p->transform().localEulerAngles = {0, 0, 90};
    GameObject* c = GameObject::Create("C", p);
    c->transform().localPosition = {1, 0, 0};
    // Scale, then rotate, then move: (1, 0) becomes (2, 0), a turn of 90 degrees gives (0, 2), and
    // adding the parent's (10, 0) gives (10, 2).
    Vec3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The same steps undone: (10, 4) minus (10, 0) is (0, 4), turning back gives (4, 0), and
    // dividing by 2 gives (2, 0).
    c->transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(c->transform().localPosition.x, 2, 1e-5);
    EXPECT_NEAR(c->transform().localPosition.y, 0, 1e-5);
}

TEST_F(ObjectTest, SetParentRefusesCycles) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    // B is already under A, so this would close a loop. The call changes nothing and logs an
    // error.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(LoggedError("own subtree"));
}

TEST_F(ObjectTest, DestroyingAComponentLeavesTheObject) {
    GameObject* o = GameObject::Create("O");
    auto* r = o->AddComponent<Recorder>();
    Take();
    GameObject::Destroy(r);
    // The lookup skips the component at once, while its callbacks wait for the frame's end.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"O.c:OnDisable", "O.c:OnDestroy"}));
    EXPECT_TRUE(o->IsAlive());
    EXPECT_TRUE(o->Components().empty());
}

} // namespace
