// The game root: the persistent object through which the game reaches the configuration assets,
// the build switches and the play state, and whose per-frame update runs the staged start-up:
//
//   stage 1  load the dialogue project (a routine over several frames)
//   stage 2  ready the UI strings (one frame)
//   --       wait while the active scene is "Intro"
//   stage 3  first frame of any other scene: new bark queues, the story's set-up, the play state
//            RUNNING, the game clock started; then CallBackAfterSetup
//
// Scene components wait for ThisAndStorySetupped() and do their one-time set-up in the first
// frame it answers true. The first root of the run wins; a later one destroys itself.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/root/GameAssets.h"
#include "dialogue/References.h"
#include "dialogue/SystemLanguage.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/core/Setuppable.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/memory/Memory.h"

namespace SF {

// The message feed's record (Quest.QuestBark), defined by the story.
struct QuestBark;
using BarkQueue = std::deque<std::shared_ptr<QuestBark>>;

class SFManager : public BW::SimpleGameManager {
  public:
    // The assets are shared with every later root of the run; none: GameAssets::Get().
    explicit SFManager(std::shared_ptr<GameAssets> assets = nullptr);

    // The root of the run, or null.
    static SFManager* I();
    // The play state is RUNNING (never on the title scene); false without a root.
    static bool ThisAndStorySetupped();

    // Stage 3 of the start-up.
    void CompleteDramaturgSetup();
    // Replaces both start-up latches with fresh ones (tools; the game does not call it).
    void PrepareModulesSetuppableTestimonies();
    Engine::Routine SetupLoquent(std::string path);
    Engine::Routine LoadLoquent(std::string path, KX::Loquent::SystemLanguage language);

    // ---- configuration (set from the assets before the component wakes)
    std::shared_ptr<AudioConfiguration> Audios;
    std::shared_ptr<GlobalUISettings> UISettings;
    std::shared_ptr<ImageConfiguration> Images;
    std::shared_ptr<ImageConfiguration> TaskImages;
    std::shared_ptr<BadgeConfiguration> Badges;
    KX::Loquent::DialogueReference ADialogue; // its projectPath is loaded at start-up
    Engine::Ref<Engine::GameObject> FPSDebug; // hidden in Production

    // ---- run state
    // Recently played audio variants (the audio facade's picks).
    BW::Memory AudioPlayed;
    BW::Setuppable LoquentSetup_1;
    BW::Setuppable I18nSetup_2;
    // Engine time before which the message feed sends nothing; -1: no block.
    float BlockQueueUntil = -1;
    // Made anew by stage 3; the message feed fills and empties them.
    BarkQueue SlowQueue;
    BarkQueue FastQueue;
    // The story variables as text, rebuilt every frame inside an editor only.
    std::string VarDebug;
    bool beingSpeeduppedByKeyboard = false;
    float lastTimeUpdatedTimeSpeeder = 0;
    // Run right after stage 3, in the same frame.
    std::function<void()> CallBackAfterSetup;

  protected:
    void SetConcreteInstance() override;
    void OnStart() override;
    void SetPlayStateToRunAndFirstStartTime() override;
    void Update() override;

  private:
    // Development builds: "j" (or the story debug speed-up) x8, "g" x0.5, checked once a second.
    void DevelopmentControls();
    void RebuildVarDebug();

    std::shared_ptr<GameAssets> assets_;
};

// The root's Production switch, or the build's when there is no root.
bool InProduction();

} // namespace SF
