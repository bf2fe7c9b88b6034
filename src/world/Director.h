// The camera director every story and match scene has (the house's WorldDirector, the theatre's,
// the cut scenes' and the arena's derive from it). It keeps the scene's virtual cameras and makes
// one of them live (priority 99, every other one 0), remembers the one live before, can be locked
// on a camera, zooms the scene camera in when the scene appears and out when it is left, and
// switches the black-and-white screen effect.
//
//   GetInstance           the active scene's director (house, match, theatre, cut scenes)
//   ToCamera, LowerAll    switching, with the previous camera remembered
//   ToPrevious            back to the previous camera (unlocks first)
//   Zoom*                 the entering and leaving zooms of the scene camera
//   DoCameraBlackAndWhite the effect's weight
//
// Development builds only: every 0.2 s of engine time a read-out of the cameras; "c" held cycles
// the cameras (and locks on each), "v" held unlocks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Hooks.h"
#include "app/ui/Layout.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/VirtualCamera.h"

namespace SF {

class Director : public DirectorServices {
  public:
    // The priority of the live virtual camera; every other one is at 0.
    static constexpr int maxPriority = 99;
    // Seconds between two development read-outs, and the pause after a camera was cycled.
    static constexpr float kDebugEvery = 0.2f;
    static constexpr float kCyclePause = 0.3f;
    static constexpr float kBlackAndWhiteWeight = 0.96f;

    explicit Director(Kind kind) : DirectorServices(kind) {}

    // The active scene's director, or null.
    static Director* GetInstance();

    // ---- editor references (the scene's builder sets them)
    Engine::Ref<Engine::Camera> DefaultWorldCamera;
    Engine::Ref<Engine::BlackAndWhiteEffect> CameraBWVfx; // optional
    std::vector<Engine::Ref<Engine::VirtualCamera>> AllCameras;

    // ---- state
    // The scene camera's normal size; the subclass records it when it first runs.
    float orthographicSize = Layout::kCameraSize;
    float ZOOM = -1;
    std::string DirectorDebug;
    int cameraIndex = 0;
    bool changingCamera = false;
    Engine::Ref<Engine::VirtualCamera> current;
    bool currentIsLocked = false;
    float lastTimeUpdatedDebug = 0;
    Engine::Ref<Engine::VirtualCamera> previous;

    // Makes `cam` live: nothing while locked; a camera live already only becomes current.
    void ToCamera(Engine::VirtualCamera* cam, std::function<void()> callbackOnSwitch = {});
    // Every camera but `but` to priority 0; each that was above 0 becomes previous in turn.
    void LowerAll(Engine::VirtualCamera* but);
    void ToPrevious();

    void ZoomInEnteringScene(float time, std::function<void()> callback) override;
    void ZoomOutLeavingScene(bool fast) override;
    void DoCameraBlackAndWhite(bool active);

    // The zoom tween under way (none between zooms), for tests.
    const Engine::Tween& ZoomTween() const { return zoom_; }

  protected:
    void Update() override;

  private:
    void DevelopmentAids();
    void StartZoom(float to, float seconds, Engine::Ease ease, std::function<void()> callback);

    Engine::Tween zoom_;
};

} // namespace SF
