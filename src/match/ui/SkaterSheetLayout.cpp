// How a skater's sheet is laid out: a shaded card 3.5 wide and 7.4 tall; from the top her face
// with her role's picture in the corner, her names and role, the energy-use choice (three
// buttons in a row), the energy gauge and the bonuses, and her statistics of the last jam and of
// the match.
#include "app/ui/Layout.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/SkaterSheet.h"

namespace SF {

namespace {
using Engine::GameObject;
using Engine::TextAlignment;
namespace S = MatchStyle;

// One sheet is assembled as children of a single root, and each part is stored in the
// PlayerStatSheet on that root. Texts are empty and the face and role pictures have no sprite
// until FillUp runs, which needs the Index set here. The three choice buttons call back into the
// sheet, which later recolours them through the stored references. Positions are relative to the
// sheet's centre, and drawing orders count up from `order`.
constexpr float kWidth = 3.5f;
// Leaves 0.1 free at each side of the card for centred text.
constexpr float kTextWidth = 3.3f;
} // namespace

PlayerStatSheet& BuildSkaterSheet(GameObject& parent, int index, Engine::Vec2 at, int order) {
    GameObject& root = Layout::Group(&parent, "Sheet" + std::to_string(index), at);
    auto* sheet = root.AddComponent<PlayerStatSheet>();
    sheet->Index = index;
    Layout::Card(root, "SheetCard", {0, 0}, {kWidth, 7.4f}, S::PanelShade, order);
    // Captures by reference, which is fine for a helper used only during this call. Labels go two
    // steps above the card, so they also lie over the backing of the face at one step.
    auto text = [&](const std::string& name, Engine::Vec2 pos, float size, Engine::Color colour,
                    float width = kTextWidth) {
        Engine::WorldText& t =
            Layout::Label(root, name, "", pos, size, width, TextAlignment::Center, order + 2);
        t.color = colour;
        return &t;
    };
    // The size is set by the object's scale, because the sprite is chosen later and differs from
    // skater to skater.
    auto picture = [&](const std::string& name, Engine::Vec2 pos, float scale) {
        GameObject& o = Layout::Group(&root, name, pos);
        o.transform().localScale = {scale, scale, 1};
        auto* s = o.AddComponent<Engine::SpriteRenderer>();
        s->sortingOrder = order + 2;
        return s;
    };
    Layout::Card(root, "SheetFaceBack", {0, 2.72f}, {1.4f, 1.56f}, S::White, order + 1);
    sheet->Face = picture("SheetFace", {0, 2.72f}, 0.62f);
    sheet->RoleLogo = picture("SheetRoleLogo", {1.2f, 3.2f}, 1.1f);
    sheet->ShortName = text("SheetShortName", {0, 1.66f}, 0.3f, S::Ink);
    sheet->Nick = text("SheetNick", {0, 1.3f}, 0.2f, S::Neutral);
    sheet->Role = text("SheetRole", {0, 0.99f}, 0.2f, S::AccentDeep);
    sheet->CommitmentTitle = text("SheetCommitment", {0, 0.62f}, 0.17f, S::Ink);

    auto choice = [&](const char* name, float x, void (PlayerStatSheet::*fn)()) {
        // The press handler outlives this function, so it takes its own copies of the reference
        // and the method pointer; capturing the locals by reference would leave it with dangling
        // ones.
        Engine::Ref<PlayerStatSheet> self(sheet);
        auto parts = MatchButtons::Make(
            root, std::string(name) + std::to_string(index), {x, 0.16f}, {1.0f, 0.5f}, "", 1, "", "",
            [self, fn] {
                // If the sheet is gone by the time of the press, nothing happens.
                if (PlayerStatSheet* s = self.Get()) (s->*fn)();
            },
            order + 3);
        parts.label->SetFontSize(0.16f);
        return parts;
    };
    // Buttons 1.0 wide at a spacing of 1.1 leave gaps of 0.1, and the outer edges at 1.6 stay
    // inside the card's edge at 1.75.
    auto low = choice("SheetLow", -1.1f, &PlayerStatSheet::EnergyConsumptionLow);
    auto medium = choice("SheetMedium", 0, &PlayerStatSheet::EnergyConsumptionMedium);
    auto high = choice("SheetHigh", 1.1f, &PlayerStatSheet::EnergyConsumptionHigh);
    sheet->Low = low.button;
    sheet->Medium = medium.button;
    sheet->High = high.button;
    sheet->LowLabel = low.label;
    sheet->MediumLabel = medium.label;
    sheet->HighLabel = high.label;

    sheet->SelfEsteemAndMoreBonusTitle = text("SheetEnergyTitle", {0, -0.42f}, 0.17f, S::Ink);
    // The frame runs from -1.57 to 0.93, which leaves room for the percentage at 1.3. FillUp
    // measures the gauge from this frame, so its width and position can be changed here alone.
    sheet->EnergyFrame =
        &Layout::Card(root, "SheetGaugeFrame", {-0.32f, -0.78f}, {2.5f, 0.24f}, S::Ink, order + 2);
    // Drawn one step over the frame and 0.08 lower in height, so a dark rim of 0.04 shows above
    // and below. It starts at full width until FillUp sizes it.
    sheet->EnergyFill =
        &Layout::Card(root, "SheetGaugeFill", {-0.32f, -0.78f}, {2.5f, 0.16f}, S::Good, order + 3);
    sheet->EnergyPercent = text("SheetEnergyPercent", {1.3f, -0.78f}, 0.17f, S::Ink, 0.8f);
    sheet->BonusBalance = text("SheetBonus", {0, -1.18f}, 0.16f, S::Ink);
    sheet->BonusBalanceMatch = text("SheetBonusMatch", {0, -1.5f}, 0.16f, S::Ink);
    sheet->StatsTitle = text("SheetStatsTitle", {0, -1.98f}, 0.2f, S::AccentDeep);
    sheet->PlayerJamSectionTitle = text("SheetJamTitle", {0, -2.34f}, 0.15f, S::Neutral);
    sheet->JamStats = text("SheetJamStats", {0, -2.62f}, 0.16f, S::Ink);
    sheet->PlayerMatchSectionTitle = text("SheetMatchTitle", {0, -2.98f}, 0.15f, S::Neutral);
    // The last line sits at -3.26, with the card's lower edge at -3.7; a further row has to fit in
    // between or the card must grow.
    sheet->MatchStats = text("SheetMatchStats", {0, -3.26f}, 0.16f, S::Ink);
    return *sheet;
}

} // namespace SF
