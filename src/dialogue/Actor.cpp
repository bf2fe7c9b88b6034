/*
 * Looks up actors in the shared LoquentData and picks their portraits. The static lookups go
 * through WithActors and give null when there is no data or it has no actors, so callers must test
 * the result. The actors they return are shared and const; Clone gives a separate copy to change.
 */
#include "dialogue/Actor.h"
#include "dialogue/Text.h"

#include <fmt/format.h>

#include "dialogue/LoquentData.h"
#include "engine/Random.h"

namespace KX::Loquent {
namespace {
using ActorList = std::shared_ptr<std::vector<std::shared_ptr<const Actor>>>;

const LoquentData* WithActors() {
    const LoquentData* data = LoquentData::I();
    return data && data->HasActors() ? data : nullptr;
}
} // namespace

const PortraitSprite& Actor::GetPortraitByMood(std::string_view moodId) const {
    if (moodId.empty()) return portraitSprite;
    std::vector<const PortraitSprite*> matches;
    // Several portraits may share a mood, and one of them is drawn at random. An empty or unknown
    // mood gives the default portrait. The result refers into this actor and must not outlive it.
    for (const auto& p : portraits)
        if (p.moodId == moodId) matches.push_back(&p.sprite);
    if (matches.empty()) return portraitSprite;
    // The platform's generator: the choice of a picture must not shift the story's draws.
    return *matches[static_cast<std::size_t>(
        Engine::Random::Engine().Range(0, static_cast<int>(matches.size())))];
}

Actor Actor::Clone() const {
    Actor copy = *this;
    // A copy keeps at most the first two extra colours; the source keeps them all.
    if (copy.extraColors.size() > 2) copy.extraColors.resize(2);
    return copy;
}

ActorList Actor::GetAll() {
    const LoquentData* data = WithActors();
    if (!data) return nullptr;
    // The list is new but its actors are shared, so reordering it leaves the data as it was.
    return std::make_shared<std::vector<std::shared_ptr<const Actor>>>(data->actors);
}

ActorList Actor::GetAll(ActorType filter) {
    const LoquentData* data = WithActors();
    if (!data) return nullptr;
    auto list = std::make_shared<std::vector<std::shared_ptr<const Actor>>>();
    for (const auto& a : data->actors)
        if (a->Is(filter)) list->push_back(a);
    // No match gives null, not an empty list.
    return list->empty() ? nullptr : list;
}

std::shared_ptr<const Actor> Actor::ByGuid(std::string_view guid) {
    const LoquentData* data = WithActors();
    if (!data) return nullptr;
    auto it = data->actorByGuid.find(guid);
    if (it != data->actorByGuid.end()) return it->second;
    // Only this lookup warns about a miss; ByType and ByName return null silently, and with
    // several matches give the first in list order.
    Loqlogger::IntLogWarning(
        "Actor.ByGuid", fmt::format("No actor exists with the given GUID ({})", Text::Excerpt(guid, 40)));
    return nullptr;
}

std::shared_ptr<const Actor> Actor::ByType(ActorType t) {
    const LoquentData* data = WithActors();
    if (!data) return nullptr;
    for (const auto& a : data->actors)
        if (a->Is(t)) return a;
    return nullptr;
}

std::shared_ptr<const Actor> Actor::ByName(std::string_view name) {
    const LoquentData* data = WithActors();
    if (!data) return nullptr;
    for (const auto& a : data->actors)
        if (a->name == name) return a;
    return nullptr;
}

} // namespace KX::Loquent
