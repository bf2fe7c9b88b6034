// The base of a debug panel: hidden in Production, otherwise toggled by OpenCloseDebug, with the
// development time-scale keys (1 to 5) for a subclass to poll every frame.
#pragma once

#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Setuppable.h"

namespace BW {

class DebugManager : public Engine::Component {
  public:
    Setuppable SetupState;
    Engine::Ref<Engine::Canvas> DebugCanvas;
    Engine::Ref<Engine::GameObject> DebugPanel;
    // The first text below the panel, found at start (development builds only).
    Engine::Text* DebugText() const;

    // Keys 1..5 (the first that went down this frame) set the engine time scale to 0.1, 0.5, 1, 2
    // or 5; nothing in Production or while the panel is hidden.
    void ChangeTimeScale();
    void OpenCloseDebug();

  protected:
    virtual void OnStart() = 0;

    void Start() override;
    void Update() override;

  private:
    static bool InProduction();
    void HideCanvas();

    Engine::Ref<Engine::Component> debugText_;
};

} // namespace BW
