// The busy house the house frame benchmarks measure: the bundled game played by the built-in
// player from the title to the house, the story's tick then held (ticking by hand) so the scene stays; every
// frame each character that stands is sent down to the ground floor (the lift carries one at a time) and then
// between the kitchen and the living room, so once gathered all of them walk through doors, and the feed gets
// a new message every half second (it is always showing or queueing one). Shared by the headless and the
// window benchmark.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/render/Images.h"
#include "story/Dramaturg.h"
#include "story/Hooks.h"
#include "story/QuestBark.h"
#include "story/Story.h"
#include "world/CharacterManager.h"
#include "world/HouseScene.h"
#include "world/WorldManager.h"

namespace Bench {

class BusyHouse {
  public:
    // Frames of stirring before measuring: long enough for the lift to bring everyone down.
    static constexpr int kGatherFrames = 3600;

    // Plays to the house and stirs it until everyone has gathered; false (with `why`) when the
    // player did not get there.
    bool Reach(Engine::Loop& loop, Engine::InputScriptPlayer& input, std::string& why) {
        const std::filesystem::path assets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
        const std::filesystem::path saves =
            std::filesystem::temp_directory_path() / ("skatefable-bench-house-" + std::to_string(::getpid()));
        std::filesystem::create_directories(saves);
        Engine::Files::SetPersistentDataPath(saves);
        Engine::Files::SetDataFolder(assets);
        KX::Loquent::ProjectFiles::SetDataLocation(assets);
        SF::ResetAppLifetime();
        SF::UseStory();
        SF::RegisterHouse();
        SF::RegisterGameScenes();
        Engine::Scenes::LoadScene("Intro");
        SF::AutoPlayer player(input, [](const std::string&) {});
        for (int i = 0; i < 20000 && !player.Finished(); ++i) {
            loop.RunFrame();
            for (const std::string& step : player.StepsDone())
                if (step == "went on to the house") {
                    player.Hold(true);
                    // The story ticks by hand from now on, so the scene stays (the story clock
                    // still runs: the feed and the walks go on).
                    if (auto* director = dynamic_cast<SF::DramaturgConfig*>(SF::DramaturgServices::I()))
                        director->TickingByHand = true;
                    if (!SF::WorldManager::I()) {
                        why = "the house has no manager";
                        return false;
                    }
                    for (int k = 0; k < kGatherFrames; ++k) {
                        Stir();
                        loop.RunFrame();
                    }
                    return true;
                }
        }
        why = player.Failure().empty() ? "the house was not reached" : player.Failure();
        return false;
    }

    // Before each measured frame.
    void Stir() {
        SF::WorldManager* world = SF::WorldManager::I();
        if (!world) return;
        using L = SF::WorldLocationName;
        for (const auto& ref : world->Characters)
            if (SF::CharacterManager* c = ref.Get(); c && c->gameObject().activeSelf() && !c->IsMoving()) {
                // Down to the ground floor (the lift takes one at a time), then kitchen to living
                // room and back, through the hall.
                const L at = c->GetCurrentLocation();
                c->MoveTo(at == L::HOUSE_KITCHEN ? L::HOUSE_LIVING : L::HOUSE_KITCHEN, 0.4f, nullptr, false,
                          false);
            }
        if (frame_++ % 30 == 0)
            if (SF::MessageFeed* feed = SF::MessageFeed::I()) {
                auto bark = std::make_shared<SF::QuestBark>();
                bark->Bark = "The house hums, message " + std::to_string(frame_);
                bark->Type = frame_ % 60 == 1 ? SF::MessageType::NARRATOR : SF::MessageType::HELP;
                bark->NeedsToBeTranslated = false;
                feed->Message(bark);
            }
    }

    // One measured frame: stirred, then run; its time in milliseconds.
    double MeasuredFrame(Engine::Loop& loop) {
        Stir();
        if (SF::WorldManager* world = SF::WorldManager::I())
            for (const auto& ref : world->Characters)
                if (SF::CharacterManager* c = ref.Get(); c && c->IsMoving()) ++walking_;
        ++measured_;
        const auto t0 = std::chrono::steady_clock::now();
        loop.RunFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Characters on their way per measured frame, on average.
    double Walking() const { return measured_ ? static_cast<double>(walking_) / measured_ : 0; }

  private:
    int frame_ = 0, measured_ = 0;
    long walking_ = 0;
};

} // namespace Bench
