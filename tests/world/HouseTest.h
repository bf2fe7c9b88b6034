// Fixtures of the house's tests: a story fixture (a real director, fakes of the shell and of the
// theatre, panels and events) with the real house in place of the fake one: the bundled places
// (or a list of the test's own), the house scene's content built headless, the real feed and
// world model. The clock steps by 1/60 s.
//
//   HouseTest          the story's test cast and in-memory dialogues (StoryTest.h)
//   BundledHouseTest   the demo story: its characters, dialogues and UI strings (BundledStory.h)
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "framework/input/InputCollectRaise.h"
#include "story/BundledStory.h"
#include "story/StoryTest.h"
#include "world/CharacterManager.h"
#include "world/HouseFeed.h"
#include "world/HouseLayout.h"
#include "world/SlapstickManager.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"
#include "world/WorldState.h"

namespace Testing {

template <class Base> class HouseFixture : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        // The real house, world model, feed, emitter and story beats answer instead of the fakes.
        if (Engine::GameObject* stages = Engine::GameObject::Find("Stages")) {
            Engine::GameObject::Destroy(stages->GetComponent<HouseStage>());
            Engine::GameObject::Destroy(stages->GetComponent<WorldStage>());
            Engine::GameObject::Destroy(stages->GetComponent<FeedStage>());
            Engine::GameObject::Destroy(stages->GetComponent<EmitterStage>());
            Engine::GameObject::Destroy(stages->GetComponent<EventsStage>());
        }
        if constexpr (requires { this->assets->World; }) {
            this->assets->World.OneStepInHouseTime = 0.4f;
            this->assets->World.OneStepInHouseTimeSpecialLocation = 0.8f;
            this->assets->World.DelayAfterBark = 2;
            this->assets->World.QueueDelaySlow = 3;
            this->assets->World.QueueDelayFast = 1;
        }
    }
    void TearDown() override {
        SF::WorldLocations::SetForRun(nullptr);
        Base::TearDown();
    }

    // The bundled places, a new game, and the house built and set up (one frame).
    void BuildHouse(std::unique_ptr<SF::WorldLocations> places = nullptr) {
        if (!places)
            places = SF::WorldLocations::Load(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
        SF::WorldLocations::SetForRun(std::move(places));
        this->NewGame();
        SF::WorldState::AttachTo(this->director);
        Engine::GameObject::Create("InputCollectRaise")->AddComponent<BW::InputCollectRaise>();
        root = Engine::GameObject::Create("World");
        SF::HouseLayout::Build(*root);
        this->Frames(2);
    }

    SF::CharacterManager& Character(const char* id) { return SF::WorldManager::I()->GetCharacterByName(id); }
    SF::VidoInWorld& Vido() { return *SF::VidoInWorld::I(); }
    SF::WorldLocation& Place(SF::WorldLocationName name) {
        return SF::WorldLocations::Get().GetLocationByName(name);
    }
    SF::WorldLocationTransform& Room(SF::WorldLocationName name) {
        return *SF::WorldManager::I()->GetButtonFor(name);
    }
    // Where a character's feet are.
    Engine::Vec3 Feet(const char* id) { return Character(id).gameObject().transform().Position(); }
    Engine::Vec3 SpotOf(SF::WorldLocationName name, int k) {
        return Place(name).Centres[static_cast<std::size_t>(k)]->transform().Position();
    }

    Engine::GameObject* root = nullptr;
};

using HouseTest = HouseFixture<StoryTest>;
using BundledHouseTest = HouseFixture<BundledStoryTest>;

} // namespace Testing
