// Speakers: the project's actors with their mood portraits, and references that find one by name
// or GUID. The actor list lives in the engine settings while a project is loaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/LoquentTypes.h"
#include "engine/Math.h"

namespace KX::Loquent {

// What a portrait shows: a texture of the project's reference table, or a blank 50 x 50 one when
// the texture is missing; the sprite covers the whole texture with its pivot at the centre.
struct PortraitSprite {
    std::string texture; // asset name; empty for the blank texture
    int width = 50;
    int height = 50;
    Engine::Vec2 pivot{0.5f, 0.5f};
    bool isBlank() const { return texture.empty(); }
};

struct ActorPortrait {
    std::string guid;
    std::string moodId; // a mood symbol such as ":)"
    std::string image;  // texture asset name from the reference table, empty when none
    PortraitSprite sprite;

    ActorPortrait Clone() const { return *this; }
};

class Actor {
  public:
    static constexpr Engine::Color DefaultColor{0.2196079f, 0.2196079f, 0.2196079f, 1};

    ActorType type = ActorType::None;
    std::string guid;
    std::string name = "Actor";
    std::string editorLabel;
    Gender gender = Gender::Neutral;
    std::string portraitGuid;
    std::string portrait; // texture asset name from the reference table, empty when none
    std::vector<ActorPortrait> portraits;
    Engine::Color color = DefaultColor;
    Engine::Color secondaryColor = DefaultColor;
    std::vector<Engine::Color> extraColors{Engine::Color::Black(), Engine::Color::Black()};
    PortraitSprite portraitSprite;

    // True when every flag of `t` is set (so Is(None) is always true).
    bool Is(ActorType t) const { return (type & t) == t; }
    // One of the portraits of that mood, chosen uniformly; the main portrait when none matches.
    const PortraitSprite& GetPortraitByMood(std::string_view moodId) const;
    // A copy that keeps at most two extra colours.
    Actor Clone() const;

    // The settings' actors: null when there are none (or no settings).
    static std::shared_ptr<std::vector<std::shared_ptr<const Actor>>> GetAll();
    // Actors with every flag of the filter; null when none matches.
    static std::shared_ptr<std::vector<std::shared_ptr<const Actor>>> GetAll(ActorType typeFilter);
    static std::shared_ptr<const Actor> ByGuid(std::string_view guid);
    static std::shared_ptr<const Actor> ByType(ActorType t);
    static std::shared_ptr<const Actor> ByName(std::string_view name);
};

} // namespace KX::Loquent
