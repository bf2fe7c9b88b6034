// The task box's parts, at the top left of a story scene (over the house's roof line): the
// text-only box, the box with steps (five panels, panel n - 1 with n step pictures and their
// ticks) and, under the text on the right, a row of thumbnails of what Vido carries.
//
//   x -9.3 .. -3.3, y 3.95 .. 5.3   the box: heading, text, steps on the left, thumbnails on the right
#include <array>

#include "app/ui/Layout.h"
#include "framework/toolkit/TTScene.h"
#include "story/TaskBox.h"

namespace SF::TaskBoxLayout {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

constexpr int kOrder = Layout::kPanel - 45; // over the feed's cards, under the house's panels (the minds')
constexpr Vec2 kAt{-6.3f, 4.62f}, kSize{6.0f, 1.36f};
constexpr int kThumbnails = 5;
const Color kBack{0.13f, 0.11f, 0.17f, 0.9f};
const Color kInk{0.118f, 0.106f, 0.141f, 1};
const Color kAccent{0.949f, 0.757f, 0.306f, 1};
const Color kCream{1.0f, 0.957f, 0.878f, 1};

Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, int order) {
    Engine::SpriteRenderer& s = Layout::Card(parent, name, at, size, Color::White(), order);
    return s;
}

// A box: its back, heading and text; the text keeps clear of the steps' row.
GameObject& Box(GameObject& parent, const std::string& name, Engine::Ref<Engine::WorldText>& heading,
                Engine::Ref<Engine::WorldText>& text) {
    GameObject& box = Layout::Group(&parent, name);
    Layout::Card(box, "Back", {0, 0}, kSize, kBack, kOrder);
    Layout::Card(box, "Band", {-kSize.x / 2 + 0.07f, 0}, {0.08f, kSize.y - 0.2f}, kAccent, kOrder + 1);
    Engine::WorldText& h = Layout::Label(box, "Heading", "", {-kSize.x / 2 + 0.25f + 2.6f, 0.45f}, 0.2f, 5.2f,
                                         Engine::TextAlignment::Left, kOrder + 2);
    h.color = kAccent;
    heading = &h;
    Engine::WorldText& t = Layout::Label(box, "Text", "", {-kSize.x / 2 + 0.25f + 2.7f, 0.08f}, 0.26f, 5.4f,
                                         Engine::TextAlignment::Left, kOrder + 2);
    t.color = kCream;
    text = &t;
    box.SetActive(false);
    return box;
}

} // namespace

TaskBox& Build(GameObject& hud) {
    GameObject& host = Layout::Group(&hud, "TaskBox", kAt);
    host.SetActive(false);
    auto* box = host.AddComponent<TaskBox>();
    box->MessageBox = &Box(host, "MessageBox", box->MessageYourQuest, box->Message);
    GameObject& withSteps =
        Box(host, "MessageAndProgressBox", box->MessageAndProgressYourQuest, box->MessageAndProgress);
    box->MessageAndProgressBox = &withSteps;

    static const std::array<const std::string*, TaskBox::kMaxSteps> kStepTags = {
        &BW::TT::FirstObject, &BW::TT::SecondObject, &BW::TT::ThirdObject, &BW::TT::FourthObject,
        &BW::TT::FifthObject};
    for (int n = 1; n <= TaskBox::kMaxSteps; ++n) {
        GameObject& panel =
            Layout::Group(&withSteps, "Steps" + std::to_string(n), {-kSize.x / 2 + 0.5f, -0.4f});
        for (int k = 0; k < n; ++k) {
            GameObject& step =
                Layout::Group(&panel, "Step" + std::to_string(k + 1), {0.55f * static_cast<float>(k), 0});
            step.SetTag(*kStepTags[static_cast<std::size_t>(k)]);
            Layout::Card(step, "Frame", {0, 0}, {0.5f, 0.5f}, kCream, kOrder + 2);
            Picture(step, "Picture", {0, 0}, {0.42f, 0.42f}, kOrder + 3)
                .gameObject()
                .SetTag(BW::TT::FirstImage);
            Engine::SpriteRenderer& tick = Picture(step, "Tick", {0.15f, -0.15f}, {0.28f, 0.28f}, kOrder + 4);
            tick.sprite = "tasks/tick";
            tick.gameObject().SetTag(BW::TT::SecondImage);
            tick.gameObject().SetActive(false);
        }
        panel.SetActive(false);
        box->FiveTaskProgressPanels[static_cast<std::size_t>(n - 1)] = &panel;
    }

    // What Vido carries, at the box's lower right.
    GameObject& row = Layout::Group(&host, "Carried", {kSize.x / 2 - 0.3f, -0.4f});
    for (int k = 0; k < kThumbnails; ++k) {
        GameObject& thumbnail =
            Layout::Group(&row, "Carried" + std::to_string(k), {-0.5f * static_cast<float>(k), 0});
        Layout::Card(thumbnail, "Frame", {0, 0}, {0.46f, 0.46f}, {kInk.r, kInk.g, kInk.b, 0.6f}, kOrder + 5);
        Picture(thumbnail, "Picture", {0, 0}, {0.4f, 0.4f}, kOrder + 6)
            .gameObject()
            .SetTag(BW::TT::FirstImage);
        thumbnail.SetActive(false);
        box->ItemsRecapped.push_back(&thumbnail);
    }
    host.SetActive(true);
    return *box;
}

} // namespace SF::TaskBoxLayout
