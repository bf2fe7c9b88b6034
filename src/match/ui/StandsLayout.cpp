// How the arena's surroundings are laid out (see Stands.h): the four stands with their
// tiers of spectators, the benches, and the two follow-lights. Each stand claps for the home
// jammer while she skates along it: its rows are the track's rows beside it, found from the track's
// own geometry, widened by a few rows so that neighbouring stands clap together at the corners.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "match/ui/Crowd.h"
#include "match/ui/Lights.h"
#include "match/ui/MatchCameraParts.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/Stands.h"
#include "match/ui/TrackGeometry.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::Vec2;
namespace S = MatchStyle;
namespace TG = TrackGeometry;

constexpr int kStandOrder = -12, kFanOrder = -10, kBenchOrder = -11;
constexpr int kLightOrder = 4; // over the track and the pack's band, under the lead ring and the figures
constexpr float kFanStep = 0.5f, kTierStep = 0.44f;
constexpr int kTiers = 3;
constexpr int kCornerRows = 3;
constexpr float kLightIntensity = 3;

enum class Side { Front, Right, Back, Left };

Side SideOf(Vec2 cell) {
    const float end = TG::kStraight / 2;
    if (cell.x < -end) return Side::Left;
    if (cell.x > end) return Side::Right;
    return cell.y < 0 ? Side::Front : Side::Back;
}

// The rows of the track beside a side, widened at both ends (kept within 1..85: no stand's range
// wraps, the front one starts at the jammer line).
std::pair<int, int> RowsBeside(Side side) {
    int first = TG::kRows + 1, last = 0;
    for (int row = 1; row <= TG::kRows; ++row)
        if (SideOf(TG::Cell(row, 3)) == side) {
            first = std::min(first, row);
            last = std::max(last, row);
        }
    return {std::max(1, first - kCornerRows), std::min(TG::kRows, last + kCornerRows)};
}

struct StandPlan {
    const char* name;
    Side side;
    Vec2 centre;   // world
    float length;  // along the track
    bool vertical; // a turn's stand runs up the screen
};

CrowdDirector::AudienceAppearanceConfig Looks(const std::string& type) {
    const std::string p = "match/fan_" + type + "_";
    CrowdDirector::AudienceAppearanceConfig c;
    c.Idle = {p + "idle1", p + "idle2"};
    c.Clapping = {p + "clap"};
    c.Waiving = {p + "wave1", p + "wave2"};
    c.Angry = {p + "angry"};
    c.PossibleColors = {"red", "blue", "gold", "green"};
    return c;
}

StandConfig& BuildStand(GameObject& parent, const StandPlan& plan, int& fanCount) {
    GameObject& o = Layout::Group(&parent, plan.name, plan.centre);
    auto* stand = o.AddComponent<StandConfig>();
    const auto [first, last] = RowsBeside(plan.side);
    stand->EnteringInFocusRow = first;
    stand->ExitingFocusRow = last;
    // The tiers: one metre of seats after another along the stand (plain sprites: a rolled shot
    // draws them like any figure), the first tier nearest the track.
    GameObject& seats = Layout::Group(&o, std::string(plan.name) + "Seats");
    const int metres = static_cast<int>(std::ceil(plan.length));
    for (int k = 0; k < metres; ++k) {
        const float a = (static_cast<float>(k) + 0.5f) - static_cast<float>(metres) / 2;
        GameObject& tile = Layout::Group(&seats, std::string(plan.name) + "Seats" + std::to_string(k),
                                         plan.vertical ? Vec2{0, a} : Vec2{a, 0});
        auto* sprite = tile.AddComponent<Engine::SpriteRenderer>();
        sprite->sprite = plan.vertical ? "match/stand_tile_side" : "match/stand_tile";
        sprite->sortingOrder = kStandOrder;
    }
    // Away from the track: up for the back straight, down for the front, outwards for the turns.
    const Vec2 outwards = plan.side == Side::Back    ? Vec2{0, 1}
                          : plan.side == Side::Front ? Vec2{0, -1}
                          : plan.side == Side::Right ? Vec2{1, 0}
                                                     : Vec2{-1, 0};
    const Vec2 along = plan.vertical ? Vec2{0, 1} : Vec2{1, 0};
    const int perTier = static_cast<int>(plan.length / kFanStep);
    for (int tier = 0; tier < kTiers; ++tier) {
        const float out = (static_cast<float>(tier) - (kTiers - 1) / 2.0f) * kTierStep;
        const float stagger = (tier % 2) * kFanStep / 2;
        for (int i = 0; i < perTier; ++i) {
            const float a = -plan.length / 2 + kFanStep / 2 + static_cast<float>(i) * kFanStep + stagger;
            if (a > plan.length / 2 - kFanStep / 4) continue;
            const Vec2 at = along * a + outwards * out;
            GameObject& fan = Layout::Group(&o, "Fan" + std::to_string(fanCount++), at);
            auto* sprite = fan.AddComponent<Engine::SpriteRenderer>();
            // Farther tiers draw first, so a nearer head overlaps the row behind it.
            sprite->sortingOrder = kFanOrder + (kTiers - 1 - tier);
            auto* member = fan.AddComponent<AudienceMember>();
            member->Type = ((i * 7 + tier * 3) % 5) < 2 ? AudienceMember::MemberType::MALE_YOUNG
                                                        : AudienceMember::MemberType::FEMALE_YOUNG;
            stand->Crowd.push_back(member);
        }
    }
    return *stand;
}

void BuildBench(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& o = Layout::Group(&parent, name, at);
    auto* bench = o.AddComponent<Engine::SpriteRenderer>();
    bench->sprite = name == "HomeBench" ? "match/bench_home" : "match/bench_away";
    bench->sortingOrder = kBenchOrder;
}

FollowObjectOnPlane& BuildLight(GameObject& parent, const std::string& name, GameObject& focus) {
    // The light follows an object that stands on its skater's focus.
    GameObject& target = Layout::Group(&parent, name + "Target");
    target.AddComponent<FollowObject>()->ToBeFollowed = &focus;
    GameObject& o = Layout::Group(&parent, name);
    o.transform().localPosition = {0, 0, -0.5f}; // its height over the floor, kept as it follows
    o.AddComponent<Engine::Light>()->intensity = kLightIntensity;
    auto* pool = o.AddComponent<Engine::SpriteRenderer>();
    pool->sprite = "match/spotlight";
    pool->sortingOrder = kLightOrder;
    auto* light = o.AddComponent<FollowObjectOnPlane>();
    light->ToBeFollowed = &target;
    light->Pool = pool;
    light->PoolAlphaAtStart = 0.55f;
    pool->color.a = light->PoolAlphaAtStart;
    return *light;
}

} // namespace

void BuildStandsAndLights(GameObject& match) {
    GameObject& surroundings = Layout::Group(&match, "Stands");
    auto* environment = surroundings.AddComponent<LayerOfSubtree>();
    environment->LayerName = MatchDirector::kEnvironment;
    environment->Once = true;
    auto* crowd = surroundings.AddComponent<CrowdDirector>();
    crowd->MaleYoungMaterials = Looks("m");
    crowd->FemaleYoungMaterials = Looks("f");

    const float top = S::kTrackCentre.y + 3.86f + 0.8f, bottom = S::kTrackCentre.y - 3.86f - 0.8f;
    const float sideX = TG::kStraight / 2 + TG::kRadius + 2.5f * TG::kSlotWidth + 0.66f + 0.8f;
    const StandPlan plans[] = {
        {"BackStand", Side::Back, {0, top}, 16, false},
        {"FrontStand", Side::Front, {-2.8f, bottom}, 10.4f, false},
        {"RightStand", Side::Right, {sideX, S::kTrackCentre.y}, 6, true},
        {"LeftStand", Side::Left, {-sideX, S::kTrackCentre.y}, 6, true},
    };
    int fans = 0;
    for (const StandPlan& plan : plans)
        crowd->AllStands.push_back(&BuildStand(surroundings, plan, fans));
    BuildBench(surroundings, "HomeBench", kHomeBench);
    BuildBench(surroundings, "AwayBench", kAwayBench);

    GameObject& lights = Layout::Group(&match, "Lights");
    auto* arena = lights.AddComponent<LayerOfSubtree>();
    arena->LayerName = MatchDirector::kArena;
    arena->Once = true;
    auto* director = lights.AddComponent<LightDirector>();
    GameObject& focus = Layout::Group(&lights, "LightFocus");
    GameObject& home = Layout::Group(&focus, "HomeJammerLightFocus", S::kTrackCentre);
    home.AddComponent<SkaterFocus>()->Of = SkaterFocus::Whom::HomeJammer;
    GameObject& away = Layout::Group(&focus, "AwayJammerLightFocus", S::kTrackCentre);
    away.AddComponent<SkaterFocus>()->Of = SkaterFocus::Whom::AwayJammer;
    director->Lights.push_back(&BuildLight(lights, "HomeJammerLight", home));
    director->Lights.push_back(&BuildLight(lights, "AwayJammerLight", away));
}

} // namespace SF
