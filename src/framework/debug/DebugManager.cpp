/*
 * Hides the debug canvas in production and otherwise finds a text below the panel. Start does this
 * before OnStart, and Update repeats the hiding while SetupState reports setup as due, then marks
 * it completed. ChangeTimeScale and OpenCloseDebug work on the panel and wait for a caller.
 */
#include "framework/debug/DebugManager.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "framework/core/SimpleGameManager.h"

namespace BW {

bool DebugManager::InProduction() {
    const SimpleGameManager* root = SimpleGameManager::Root();
    // The root manager's flag wins when there is a root; kProductionBuild decides when there is
    // none.
    return root ? root->Production : kProductionBuild;
}

void DebugManager::HideCanvas() {
    // The canvas component, not its object: the manager may sit on that object and must keep running.
    if (Engine::Canvas* canvas = DebugCanvas.Get()) canvas->SetEnabled(false);
}

Engine::Text* DebugManager::DebugText() const {
    Engine::Component* owner = debugText_.Get();
    // debugText_ holds the plain component, so the text type has to be recovered by a cast; null
    // when none was found.
    return owner ? dynamic_cast<Engine::Text*>(owner) : nullptr;
}

void DebugManager::Start() {
    SetupState = Setuppable::NewInstance();
    if (InProduction()) {
        HideCanvas();
    } else if (Engine::GameObject* panel = DebugPanel.Get()) {
        if (auto* text = panel->GetComponentInChildren<Engine::Text>(true)) debugText_ = &text->component();
    }
    OnStart();
}

void DebugManager::Update() {
    if (!SetupState.IsToBeSetupped()) return;
    // InProduction is asked again because its answer can change once a root manager exists.
    if (InProduction()) HideCanvas();
    SetupState.SetupCompleted();
}

void DebugManager::ChangeTimeScale() {
    if (InProduction()) return;
    Engine::GameObject* panel = DebugPanel.Get();
    if (!panel || !panel->activeSelf()) return;
    struct KeyScale {
        Engine::Key key;
        float scale;
    };
    static constexpr KeyScale kKeys[] = {{Engine::Key::Num1, 0.1f},
                                         {Engine::Key::Num2, 0.5f},
                                         {Engine::Key::Num3, 1.0f},
                                         {Engine::Key::Num4, 2.0f},
                                         {Engine::Key::Num5, 5.0f}};
    // Table order settles ties: with Num2 and Num4 going down in one frame, the scale becomes 0.5.
    for (const KeyScale& k : kKeys) {
        if (Engine::TheInput().KeyDown(k.key)) {
            Engine::Time::SetTimeScale(k.scale); // the engine scale only, as the dev keys always did
            return;
        }
    }
}

void DebugManager::OpenCloseDebug() {
    if (Engine::GameObject* panel = DebugPanel.Get()) panel->SetActive(!panel->activeSelf());
}

} // namespace BW
