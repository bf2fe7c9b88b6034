/*
 * Gathers the resets of the presentation modules' shared state into one call. A module that gains
 * such state needs its reset called from here too, or its values carry over from one world or test
 * to the next.
 */
#include "engine/render/Presentation.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Images.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLayout.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void ResetPresentation() {
    Presentation::ResetScreen();
    Presentation::ResetLayers();
    Presentation::ResetMaterials();
    Presentation::ResetCameras();
    Presentation::ResetVirtualCameras();
    Presentation::ResetGraphics();
    Presentation::ResetPointer();
    Images::Clear();
    AnimatorControllers::Clear();
    SetTextMetrics(nullptr);
}

} // namespace Engine
