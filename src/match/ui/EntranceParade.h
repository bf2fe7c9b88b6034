// The scene's side of the entrance parade: before every jam the simulation puts the ten skaters
// and the lead referee on the last stretch of the oval and skates them round to their start
// cells (Parade, in the simulation: the draws, the cells, the moves). While they skate in, the
// home skaters' names ride over their figures (the short name and the nickname), the in-match
// settings close and stay shut, and once the away team's FIRST blocker has landed the names stay
// until the jam starts.
//
// It watches the simulation and writes nothing to it. The built-in player's two steps of the
// first match (the parade watched, the controls tutorial played) are added here.
#pragma once

#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace SF {

struct AutoPlayStep;

class EntranceParade final : public Engine::Component {
  public:
    static EntranceParade* I();

    // ---- parts (the layout sets them): one name plate per home skater, by figure id 0..4
    struct NamePlate {
        Engine::Ref<Engine::GameObject> plate;
        Engine::Ref<Engine::WorldText> text;
    };
    std::array<NamePlate, 5> Names;

    // ---- read-outs
    bool Running() const { return running_; }
    bool NamesShown() const { return namesShown_; }
    // Parades that reached their end (the away FIRST blocker landed) in this run.
    static inline int ParadesWatched = 0;
    // What a home skater's plate says: her short name and, under it, her nickname in quotes.
    static std::string PlateText(const std::string& shortName, const std::string& nick);

    // The built-in player's steps of the first match, before the match day's own.
    static void AddAutoPlaySteps(std::vector<AutoPlayStep>& road);

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void ShowNames(bool shown);
    bool running_ = false, namesShown_ = false;
};

EntranceParade& BuildEntranceParade(Engine::GameObject& parent);

} // namespace SF
