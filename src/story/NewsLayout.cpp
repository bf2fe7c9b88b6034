// The news page, laid out in world units of the 1920 x 1080 layout: a cream sheet in the middle
// of the screen, the typed title at its top, the item's text below it, previous and next at the
// bottom corners and the close button at the top right; one focus ring over the three buttons
// (arrows or the pad's cross, Return or A; Escape or B closes). The HUD marker is a gold dot that
// pulses while any item is unread.
#include <cmath>

#include "app/ui/Layout.h"
#include "engine/Time.h"
#include "story/News.h"
#include "story/PageSheet.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {
constexpr int kOrder = Layout::kPanel - 6; // over the house and its inventory, under the settings
constexpr Color kShade{0.12f, 0.11f, 0.14f, 0.75f};
// The marker's pulse, driven by the frame so that no scene change can stop it.
class Pulse final : public Engine::Component {
  public:
    Engine::Ref<Engine::SpriteRenderer> Dot;

  protected:
    void Update() override {
        if (Engine::SpriteRenderer* dot = Dot.Get())
            dot->color.a = 0.6f + 0.4f * std::cos(Engine::Time::unscaledTime() * 5.0f);
    }
};
} // namespace

NewsManager& BuildNewsPage(GameObject& parent, Vec2 markerAt) {
    GameObject& host = Layout::Group(&parent, "News");
    auto* manager = host.AddComponent<NewsManager>();

    GameObject& marker = Layout::Group(&parent, "NewsMarker", markerAt);
    Engine::SpriteRenderer& dot = Layout::Card(marker, "Dot", {0, 0}, {0.32f, 0.32f}, PageSheet::kGold, 35);
    marker.AddComponent<Pulse>()->Dot = &dot;
    marker.SetActive(false);
    manager->BlinkingElement = &marker;

    GameObject& panel = Layout::Group(&host, "NewsPanel");
    Layout::Card(panel, "Shade", {0, 0}, {19.2f, 10.8f}, kShade, kOrder);
    manager->Title = &PageSheet::Sheet(panel, {0, 0}, {11.6f, 7.2f}, 1.1f, "NewsTitle", 0.5f,
                                       PageSheet::kSheet, kOrder + 1);
    Engine::WorldText& description =
        PageSheet::InkLabel(panel, "NewsText", {0, 0.3f}, 0.42f, 10.2f, kOrder + 3);
    manager->Description = &description;

    Layout::ButtonParts prev = Layout::Button(
        panel, "PrevNews", "<", {-4.6f, -2.9f}, {1.6f, 0.8f}, [manager] { manager->MovePrevious(); },
        kOrder + 3);
    Layout::ButtonParts next = Layout::Button(
        panel, "NextNews", ">", {4.6f, -2.9f}, {1.6f, 0.8f}, [manager] { manager->MoveNext(); }, kOrder + 3);
    Layout::ButtonParts close = Layout::Button(
        panel, "CloseNews", "X", {5.3f, 3.05f}, {0.7f, 0.7f}, [manager] { manager->Close(); }, kOrder + 4);
    manager->PrevNews = prev.button;
    manager->NextNews = next.button;
    manager->CloseNews = close.button;
    manager->NewsManagerPanel = &panel;
    manager->NewsController =
        &Layout::FocusRing(panel, {prev.button, next.button, close.button}, close.button);
    panel.SetActive(false);
    return *manager;
}

} // namespace SF
