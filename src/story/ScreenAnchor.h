// Keeps a world-space overlay (a full-screen message, a card anchored to a third of the screen,
// the stage's captions) fixed on the screen while the scene camera pans, shakes or zooms: the
// object stands where the main camera looks and grows with its view, so its children keep the
// positions they have in the 1920 x 1080 layout.
#pragma once

#include "engine/GameObject.h"

namespace SF {

class ScreenAnchor : public Engine::Component {
  public:
    // The camera's normal half height: at that size the overlay has its layout's own scale.
    float referenceSize = 5.4f;

  protected:
    void LateUpdate() override;
};

} // namespace SF
