/*
 * Builds the shared pieces of a story page from layout cards and labels; the labels start empty
 * and are returned for the caller to fill.
 */
#include "story/PageSheet.h"

#include "app/ui/Layout.h"

namespace SF::PageSheet {

Engine::WorldText& Sheet(Engine::GameObject& parent, Engine::Vec2 at, Engine::Vec2 size, float band,
                         const std::string& titleName, float titleSize, Engine::Color titleColour,
                         int order) {
    // The band's centre, placed so the top edges meet: a sheet at y 0, 7.2 tall with a 1.1 band,
    // gives 3.6 - 0.55 = 3.05.
    const Engine::Vec2 bandAt{at.x, at.y + size.y / 2 - band / 2};
    Layout::Card(parent, "Sheet", at, size, kSheet, order);
    Layout::Card(parent, "Band", bandAt, {size.x, band}, kInk, order + 1);
    // Wrapping at size.x - 2 leaves one unit free on either side.
    Engine::WorldText& title = Layout::Label(parent, titleName, "", bandAt, titleSize, size.x - 2,
                                             Engine::TextAlignment::Center, order + 2);
    title.color = titleColour;
    return title;
}

Engine::WorldText& InkLabel(Engine::GameObject& parent, const std::string& name, Engine::Vec2 at, float size,
                            float width, int order) {
    Engine::WorldText& text =
        Layout::Label(parent, name, "", at, size, width, Engine::TextAlignment::Center, order);
    text.color = kInk;
    return text;
}

} // namespace SF::PageSheet
