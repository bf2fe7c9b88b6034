// How the arena's cameras are laid out: the arena camera under the HUD's, the virtual cameras (the
// shots) with what each stands on or follows and how much of the arena it shows, the two split
// cameras, and the split view's frame and read-out on the HUD. The shots are in world units: the
// default far shot is the HUD's own view (the whole track, as the screens were laid out), the others
// are nearer or farther versions of it.
#include "app/ui/CameraShake.h"
#include "app/ui/Layout.h"
#include "engine/render/Layers.h"
#include "engine/render/VirtualCamera.h"
#include "match/ui/MatchCameraParts.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/Stands.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Engine::VirtualCamera;
namespace S = MatchStyle;

constexpr float kCameraZ = -10;
constexpr int kMainChannel = 0, kJammerSplitChannel = 1, kStrategySplitChannel = 2;
// The brain's blend between two shots of the arena.
constexpr float kArenaBlend = 1.2f;

struct Shot {
    const char* name;
    Vec2 at;            // where it stands (a fixed shot)
    float size;         // orthographic size: half the height of the arena it shows
    bool shakes = true; // it has a shake component
};

VirtualCamera& MakeShot(GameObject& parent, const Shot& s, int channel = kMainChannel) {
    GameObject& o = Layout::Group(&parent, s.name);
    o.transform().localPosition = {s.at.x, s.at.y, kCameraZ};
    auto* cam = o.AddComponent<VirtualCamera>();
    cam->priority = 0;
    cam->channel = channel;
    cam->lens.orthographicSize = s.size;
    if (s.shakes) {
        o.AddComponent<Engine::CameraNoise>()->amplitudeGain = 0;
        o.AddComponent<CameraShake>();
    }
    return *cam;
}

// A shot that glides after a focus (`smooth`: the share of the way it closes per fixed step).
VirtualCamera& FollowingShot(GameObject& parent, const Shot& s, GameObject& focus, float smooth,
                             Vec2 offset = {}, int channel = kMainChannel) {
    VirtualCamera& cam = MakeShot(parent, s, channel);
    auto* follow = cam.gameObject().AddComponent<FollowCameraSimple>();
    follow->target = &focus;
    follow->smoothSpeed = smooth;
    follow->offset = {offset.x, offset.y, kCameraZ};
    return cam;
}

GameObject& Focus(GameObject& parent, const char* name, SkaterFocus::Whom whom) {
    GameObject& o = Layout::Group(&parent, name, S::kTrackCentre);
    o.AddComponent<SkaterFocus>()->Of = whom;
    return o;
}

// A camera of the arena drawing under the HUD's (lower depth), with its brain on a channel.
Engine::Camera& ArenaCamera(const std::string& name, float depth, Engine::LayerMask mask, int channel,
                            float blend, Engine::Color background) {
    GameObject* o = GameObject::Create(name);
    o->transform().localPosition = {0, 0, kCameraZ};
    auto* camera = o->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = Layout::kCameraSize;
    camera->depth = depth;
    camera->cullingMask = mask;
    camera->backgroundColor = background;
    auto* brain = o->AddComponent<Engine::CameraBrain>();
    brain->channel = channel;
    brain->defaultBlend = blend;
    return *camera;
}

// The split view's frame on the HUD: an ink border round the picture and a caption band at its
// foot with the jammer's name and speed.
void BuildSplitFrame(GameObject& match, MatchDirector& d) {
    const Engine::Rect r = d.SplitRect;
    const Vec2 view{2 * Layout::kCameraSize * 16.0f / 9.0f, 2 * Layout::kCameraSize};
    const Vec2 size{r.width * view.x, r.height * view.y};
    const Vec2 centre{(r.x + r.width / 2 - 0.5f) * view.x, (r.y + r.height / 2 - 0.5f) * view.y};
    GameObject& quad = Layout::Group(&match, "SplitCameraQuad", centre);
    constexpr float edge = 0.07f;
    const int order = S::kHud - 2;
    for (int side = 0; side < 4; ++side) {
        const bool vertical = side >= 2;
        const float sign = (side % 2 == 0) ? -1.0f : 1.0f;
        const Vec2 at = vertical ? Vec2{sign * (size.x + edge) / 2, 0} : Vec2{0, sign * (size.y + edge) / 2};
        const Vec2 bar = vertical ? Vec2{edge, size.y + 2 * edge} : Vec2{size.x + 2 * edge, edge};
        Layout::Card(quad, "SplitEdge" + std::to_string(side), at, bar, S::Ink, order);
    }
    GameObject& caption = Layout::Group(&quad, "SplitCaption", {0, -size.y / 2 + 0.22f});
    Layout::Card(caption, "SplitCaptionBand", {0, 0}, {size.x, 0.44f}, S::Hex(0x1E1B24, 0.82f), order);
    // The texts span the band, the name set left and the speed right.
    const float width = size.x - 0.24f;
    auto& title = Layout::Label(caption, "FocusedTitle", "", {0, 0}, 0.22f, width,
                                Engine::TextAlignment::Left, order + 1);
    title.color = S::White;
    auto& statsTitle = Layout::Label(caption, "FocusedStatsTitle", "", {-0.95f, 0}, 0.16f, width - 1.9f,
                                     Engine::TextAlignment::Right, order + 1);
    statsTitle.color = S::Neutral;
    auto& stats = Layout::Label(caption, "FocusedStats", "", {0, 0}, 0.22f, width,
                                Engine::TextAlignment::Right, order + 1);
    stats.color = S::Accent;
    d.FocusedTitle = &title;
    d.FocusedStatsTitle = &statsTitle;
    d.FocusedStats = &stats;
    // The jammer split's own label over the picture's top edge.
    GameObject& jammerText = Layout::Group(&quad, "CameraJammerTextSplit", {0, size.y / 2 - 0.2f});
    Layout::Card(jammerText, "JammerTextBand", {0, 0}, {1.5f, 0.32f}, S::Home, order);
    auto& label = Layout::Label(jammerText, "JammerTextLabel", "", {0, 0}, 0.18f, 0,
                                Engine::TextAlignment::Center, order + 1);
    label.color = S::White;
    d.JammerSplitLabel = &label;
    d.SplitCameraQuad = &quad;
    d.CameraJammerTextSplit = &jammerText;
}

} // namespace

MatchDirector& BuildMatchCameras(GameObject& match, GameObject& track, Engine::Camera& hud) {
    const Engine::LayerMask arena = Engine::Layers::GetMask({MatchDirector::kArena});
    const Engine::LayerMask environment = Engine::Layers::GetMask({MatchDirector::kEnvironment});
    // The HUD's camera keeps the screens and draws over the arena's picture.
    hud.cullingMask = Engine::kEverything & ~(arena | environment);
    const Engine::Color background = hud.backgroundColor;
    hud.backgroundColor.a = 0;
    hud.gameObject().AddComponent<CameraHDRatio>();
    track.AddComponent<LayerOfSubtree>()->LayerName = MatchDirector::kArena;

    Engine::Camera& arenaCamera =
        ArenaCamera("ArenaCamera", -1, arena | environment, kMainChannel, kArenaBlend, background);
    Engine::Camera& jammerSplit =
        ArenaCamera("CameraJammerSplit", -0.5f, arena, kJammerSplitChannel, 0, S::BackgroundLight);
    Engine::Camera& strategySplit =
        ArenaCamera("CameraStrategySplit", -0.5f, arena, kStrategySplitChannel, 0, S::BackgroundLight);

    GameObject& director = Layout::Group(&match, "Director");
    auto* d = director.AddComponent<MatchDirector>();
    d->DefaultWorldCamera = &arenaCamera;
    d->HudCamera = &hud;
    d->CameraJammerSplit = &jammerSplit.gameObject();
    d->CameraStrategySplit = &strategySplit.gameObject();

    GameObject& focus = Layout::Group(&match, "CameraFocus");
    GameObject& homeJammer = Focus(focus, "HomeJammerFocus", SkaterFocus::Whom::HomeJammer);
    GameObject& homeBlockers = Focus(focus, "HomeTeamFocus", SkaterFocus::Whom::HomeBlockers);
    GameObject& pack = Focus(focus, "PackFocus", SkaterFocus::Whom::Pack);

    GameObject& shots = Layout::Group(&match, "Cameras");
    const Vec2 c = S::kTrackCentre;
    d->DefaultCameraFAR1 = &MakeShot(shots, {"DefaultCameraFAR1", {0, 0}, Layout::kCameraSize});
    d->DefaultCameraFAR2 = &FollowingShot(shots, {"DefaultCameraFAR2", c, 4.3f}, pack, 0.04f);
    d->FarCamera = &MakeShot(shots, {"FarCamera", {0, 0.3f}, 7.6f, false});
    d->HomeJammer = &FollowingShot(shots, {"HomeJammer", c, 2.6f}, homeJammer, 0.09f);
    d->HomeJammerTop = &FollowingShot(shots, {"HomeJammerTop", c, 1.8f}, homeJammer, 0.14f);
    d->HomeTeamClose = &FollowingShot(shots, {"HomeTeamClose", c, 3.0f}, homeBlockers, 0.06f);
    d->StadiumBackground = &MakeShot(shots, {"StadiumBackground", {0, 1.2f}, 7.0f, false});
    d->BenchCamera = &MakeShot(shots, {"BenchCamera", kHomeBench, 1.7f, false});
    d->EnterColiseumCamera = &MakeShot(shots, {"EnterColiseumCamera", {0, -2.4f}, 8.6f, false});
    // The tutorial's panel stands on the right: the jammer sits left of the middle.
    d->HomeJammerTutorial =
        &FollowingShot(shots, {"HomeJammerTutorial", c, 2.2f}, homeJammer, 0.1f, {1.4f, -0.3f});
    for (const auto* cam : {&d->FarCamera, &d->DefaultCameraFAR1, &d->DefaultCameraFAR2, &d->HomeJammer,
                            &d->HomeJammerTop, &d->HomeTeamClose, &d->StadiumBackground, &d->BenchCamera,
                            &d->EnterColiseumCamera, &d->HomeJammerTutorial})
        d->AllCameras.push_back(*cam);

    d->VirtualCameraJammerSplit = &FollowingShot(shots, {"VirtualCameraJammerSplit", c, 0.62f, false},
                                                 homeJammer, 0.2f, {}, kJammerSplitChannel)
                                       .gameObject();
    d->VirtualCameraStrategySplit = &FollowingShot(shots, {"VirtualCameraStrategySplit", c, 1.3f, false},
                                                   pack, 0.1f, {}, kStrategySplitChannel)
                                         .gameObject();
    BuildSplitFrame(match, *d);
    return *d;
}

} // namespace SF
