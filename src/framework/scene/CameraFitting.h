// Small scene components that fit cameras, canvases and pictures to the screen, scroll layered
// backgrounds, move an object along waypoints and animate a circular reveal; plus the records
// that pair a name with a picture. Each works alone on what it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace BW {

class CameraSizeManager : public Engine::Component {
  public:
    float ReferenceWidth = 1920;
    float ReferenceHeight = 1080;
    float UpdateInterval = 1;
    float ZoomFactor = 1;
    bool AdaptToAspect = false;

    // ZoomFactor x base, shrunk by how far the screen's shape is from the reference's.
    static float FittedSize(float baseSize, float zoomFactor, bool adaptToAspect, float referenceScale,
                            float currentScale);
    // Smaller side over larger side.
    static float Scale(float a, float b);

    void SetSize();

  protected:
    void Start() override;
    void Update() override;

  private:
    float baseSize_ = 0;
    float lastTime_ = 0;
    float referenceScale_ = 1;
};

class CanvasAspectRatioPreserver : public Engine::Component {
  public:
    float UpdateInterval = 0;
    // 1 (match height) when the camera is wider than the reference resolution, else 0.
    static float MatchFor(float cameraAspect, Engine::Vec2 referenceResolution);
    void Apply();

  protected:
    void Start() override;
    void Update() override;

  private:
    float lastTime_ = 0;
};

class CanvasMatchWidthHeightFix : public Engine::Component {
  public:
    static float MatchFor(float screenWidth, float screenHeight) {
        return screenWidth / screenHeight > 0.5f ? 1.0f : 0.0f;
    }

  protected:
    void Start() override;
};

class FullImage : public Engine::Component {
  public:
    Engine::Ref<Engine::SpriteRenderer> FullImageObj;
    Engine::Ref<Engine::GameObject> FullImageObjTransform;

  protected:
    void Awake() override;
};

class OrthographicParallax : public Engine::Component {
  public:
    static constexpr float kSmoothTime = 0.3f;

    std::vector<Engine::Ref<Engine::GameObject>> levels;
    float choke = 0;
    float scrollSpeed = 0;

    // The critically damped step towards x + distance from rest, over one frame of dt seconds.
    static float DampedStep(float distance, float dt);
    // How much of the camera's movement a layer at layerZ follows.
    static float FollowShare(float cameraZ, float layerZ);
    // How many copies a layer of this width needs to cover 2 x halfScreenWidth (n + 1).
    static int CopiesFor(float halfScreenWidth, float spriteWidth, float choke);

    Engine::Vec2 ScreenBounds() const { return screenBounds_; }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Recycle(Engine::GameObject& layer, float cameraX);

    Engine::Vec3 lastCamera_{};
    Engine::Vec2 screenBounds_{};
    std::vector<Engine::Ref<Engine::GameObject>> ready_; // the layers that got copies
};

class FollowCamera : public Engine::Component {
  public:
    static constexpr float kBump = 0.1f;
    static constexpr float kBumpSeconds = 0.1f;
    static constexpr float kLerp = 0.25f;

    bool FollowDrag = false;
    float DragMultiplier = 1;
    float ZoomChangeFactor = 0.1f;
    Engine::Ref<Engine::GameObject> TargetToFollow;
    Engine::Vec3 Offset{};
    Engine::Ref<Engine::GameObject> EastBoundary, WestBoundary, NorthBoundary, SouthBoundary;

    // Moves the camera by a pan delta, held (with a bump) at a visible boundary.
    void FollowPosition(Engine::Vec2 delta);
    void ZoomPlus();
    void ZoomMinus();
    // A text that is not a number is logged and the multiplier kept.
    void SetDragMultiplier(const std::string& text);
    bool BumpRunningX() const { return xBump_; }
    bool BumpRunningY() const { return yBump_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    bool Visible(const Engine::Ref<Engine::Renderer>& boundary) const;
    void Bump(bool horizontal, float amount);

    Engine::Ref<Engine::Camera> camera_;
    Engine::Ref<Engine::Renderer> east_, west_, north_, south_;
    Engine::Vec3 dragOrigin_{};
    bool panning_ = false;
    Engine::Vec3 targetPosition_{};
    bool xBump_ = false;
    bool yBump_ = false;
};

class FollowThePath : public Engine::Component {
  public:
    std::vector<Engine::Ref<Engine::GameObject>> waypoints;
    float moveSpeed = 2;
    int waypointIndex = 0;

  protected:
    void Start() override;
    void Update() override;
};

class CircularFill : public Engine::Component {
  public:
    static constexpr float kStep = 0.005f;
    static constexpr float kWrapBelow = 0.01f;
    float revealOffset = 1;
    // The value after one frame.
    static float Next(float value);

  protected:
    void Start() override;
    void Update() override;
};

struct IdImage {
    std::string Name;
    std::string Image; // sprite id
};

struct IdImageThumb : IdImage {
    std::string ImageThumb;
};

// The entry whose name is exactly `name`, or null.
template <class T> const T* FindIdImage(const std::vector<T>& table, std::string_view name) {
    for (const auto& e : table)
        if (e.Name == name) return &e;
    return nullptr;
}

} // namespace BW
