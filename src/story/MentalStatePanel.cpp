/*
 * Fills and switches the pages of the coach's modal mental-state panel, reading each character's
 * mind and the outcome score and writing texts, pictures and visibility into parts that were built
 * elsewhere. Opening shows the coach page, which leads to the team page and from there to one
 * skater's detail page. The manager's flags change at once, while most picture changes wait for a
 * short black overlay, so later calls test the flags and not what is on screen. The widgets keep
 * no copy of the mind: a page shows the values of the moment it was filled. Only the HUD meter is
 * compared with the score at every frame.
 */
#include "story/MentalStatePanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "dialogue/NodeTexts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/toolkit/TTMixer.h"
#include "story/NPC.h"
#include "story/StoryShell.h"

namespace SF {

namespace {

// Opacity of the meter labels that are not the active level.
constexpr float kFaded = 0.3f;
const Engine::Color kGood{0.42f, 0.68f, 0.37f, 1};
const Engine::Color kBad{0.83f, 0.33f, 0.29f, 1};

// The order matters to two users: self-esteem -3..+3 reads it at level + 3, and the team meter
// reads it directly with its 0..6 level. Index 3 is the neutral middle in both.
constexpr std::array<const char*, 7> kEsteemKeys = {
    "SELF_ESTEEM_MINUSTHREE", "SELF_ESTEEM_MINUSTWO", "SELF_ESTEEM_MINUSONE", "SELF_ESTEEM_ZERO",
    "SELF_ESTEEM_PLUSONE",    "SELF_ESTEEM_PLUSTWO",  "SELF_ESTEEM_PLUSTHREE"};

// A level from a saved record may lie outside -3..+3; it is drawn at the nearest end.
int Clamped(RelativeFinNum value) {
    // Callers add 3 to the result to index arrays of seven, so the limits here must match those
    // sizes.
    return std::clamp(static_cast<int>(value), -3, 3);
}

// An unset or vanished reference is skipped, here and in the two helpers below, so a page can be
// filled even when some of its parts do not exist.
void SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value) {
    if (Engine::WorldText* t = text.Get()) t->SetText(value);
}

void SetShown(Engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetAlpha(Engine::SpriteRenderer* sprite, float alpha) {
    if (sprite) sprite->color.a = alpha;
}

// A text reference of the character's asset, read with assignments ignored.
std::string TextOf(const std::string& reference, const std::string& fallback) {
    // The fallback serves two cases: no reference was authored, or the reference yields no text.
    if (reference.empty()) return fallback;
    KX::Loquent::DialogueReference ref = DialogueByName(reference);
    return KX::Loquent::NodeTexts::GetNodeText(ref, KX::Loquent::StringParserMode::IgnoreAssignments, false)
        .value_or(fallback);
}

// The picture id of an image-catalogue name; "" (and a log line) when the catalogue has none.
std::string Image(const std::string& name) {
    // The exception stops here, so one unknown picture name costs one picture and not the rest of
    // the page being filled.
    try {
        return Shell().ImageId(name);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("MentalStateManager: ") + e.what());
        return {};
    }
}

NPC* Skater(const char* id) {
    return NPC::FindNPCFromName(id, true);
}

} // namespace

// ---- widgets

void SelfEsteemer::Setup(const NPC& npc) {
    // Level -1 becomes mark 2 of 0..6; the six other marks are hidden in the same pass, so nothing
    // remains from an earlier draw.
    const int level = Clamped(npc.Mind.SelfEsteem);
    for (std::size_t k = 0; k < Level.size(); ++k)
        SetShown(Level[k].Get(), static_cast<int>(k) == level + 3);
    SetText(LevelNumber, BW::I18n::T(SelfEsteemKey(level)));
}

void RelationshipDrawer::Setup(const Relationship* relationship,
                               const std::array<std::string, 7>& qualitySprites) {
    Engine::SpriteRenderer* quality = QualityLevel.Get();
    Engine::SpriteRenderer* with = With.Get();
    // Visibility is set in both directions, because the same drawer is filled again for other
    // characters and must reappear after a draw that had no relationship.
    if (quality) quality->gameObject().SetActive(relationship != nullptr);
    if (with) with->gameObject().SetActive(relationship != nullptr);
    if (!relationship) return;
    // Quality -2 picks picture 1 and quality +3 picks picture 6, so the picture list must run from
    // worst to best.
    if (quality)
        quality->sprite =
            qualitySprites[static_cast<std::size_t>(Clamped(relationship->RelationshipQuality) + 3)];
    if (with) {
        // A partner who is not found clears the picture; otherwise the portrait from an earlier
        // draw would stay.
        const NPC* other = NPC::FindNPCFromName(relationship->WithID, false);
        with->sprite = other ? PortraitOf(*other, "FrontFaceAndShoulders_Plain_Small") : std::string();
    }
}

void PersonalPhaseDrawer::Setup(const NPC& npc) {
    SetText(PhaseTitle, BW::I18n::T("PERSONAL_PHASE_TITLE"));
    // The first marker and the start label stand for every phase other than the two evolutions
    // tested below.
    std::size_t marker = 0;
    const char* key = "PERSONAL_START";
    if (npc.Mind.Phase == EvolutionPhase::EVOLUTION_PERSONAL) {
        marker = 1;
        key = "DID_EVOLUTION_PERSONAL";
    } else if (npc.Mind.Phase == EvolutionPhase::EVOLUTION_SOCIAL) {
        marker = 2;
        key = "DID_EVOLUTION_SOCIAL";
    }
    for (std::size_t k = 0; k < Level.size(); ++k)
        SetShown(Level[k].Get(), k == marker);
    SetText(PhaseLabel, BW::I18n::T(key));
}

void TeamState::Setup() {
    const StoryOutcomeServices* score = StoryOutcomeServices::I();
    // Without a score service the meter rests at 3, the neutral middle. UpdateTeamStateMeter must
    // use the same default and the same clamp, or it would see a difference and redraw at every
    // frame.
    const int active = score ? std::clamp(score->GetLevelNormalized_0_6(), 0, 6) : 3;
    for (std::size_t k = 0; k < Level.size(); ++k)
        SetShown(Level[k].Get(), static_cast<int>(k) == active);
    for (std::size_t k = 0; k < LevelLabels.size(); ++k)
        SetLevelLabel(LevelLabels[k], kEsteemKeys[k], static_cast<int>(k), active);
    // The description comes from the score service, so without one the text keeps what it had.
    if (score) SetText(Description, score->GetLabelForNormLevel(active));
    // Remembered so that UpdateTeamStateMeter can tell whether a redraw is due.
    Shown = active;
}

void TeamState::SetLevelLabel(LevelLabel& label, const std::string& key, int level, int activeLevel) {
    const float alpha = level == activeLevel ? 1.0f : kFaded;
    SetAlpha(label.Image.Get(), alpha);
    if (Engine::WorldText* text = label.Text.Get()) {
        text->SetText(BW::I18n::T(key));
        text->color.a = alpha;
    }
}

// ---- what the pages show

std::array<const MentalStateChangeLog*, 3> LastChanges(const MentalState& mind) {
    // All slots start as null, and null is what tells DrawPastRelationChange to hide a slot.
    std::array<const MentalStateChangeLog*, 3> slots{};
    const int n = static_cast<int>(mind.ChangeLogs.size());
    for (int k = 0; k < 3; ++k) {
        // With 3 logs, slot 0 gets log 2, slot 1 gets log 1, and slot 2 would get log 0, which the
        // test below rejects. With no log or a single one, all three slots stay null.
        const int index = n - k - 1;
        if (n > 1 && index > 0)
            slots[static_cast<std::size_t>(k)] = &mind.ChangeLogs[static_cast<std::size_t>(index)];
    }
    return slots;
}

ChangeBalance CountChangeBalance(const MentalState& mind) {
    ChangeBalance balance;
    // Unlike the three slots of the form, this runs over the whole history. Starting at 1 also
    // covers an empty list, where the loop does not run and both counts stay 0.
    for (std::size_t i = 1; i < mind.ChangeLogs.size(); ++i) {
        const MentalStateChangeLog& log = mind.ChangeLogs[i];
        if (static_cast<int>(log.Quality) == 0) continue;
        (IsPositive(log) ? balance.Plus : balance.Minus)++;
    }
    return balance;
}

// The sign is only a prefix and the count itself is never negative: 2 with '-' gives "-2", and 0
// gives "--" whatever the sign.
std::string BalanceText(int count, char sign) {
    return count > 0 ? fmt::format("{}{}", sign, count) : "--";
}

// INVOLUTION has a label of its own here, while PersonalPhaseDrawer shows it with the start label.
// UNDEFINED leaves the switch and takes the start label.
const char* PhaseLabelKey(EvolutionPhase phase) {
    switch (phase) {
    case EvolutionPhase::INVOLUTION:
        return "DID_EVOLUTION_INVOLUTION";
    case EvolutionPhase::EVOLUTION_PERSONAL:
        return "DID_EVOLUTION_PERSONAL";
    case EvolutionPhase::EVOLUTION_SOCIAL:
        return "DID_EVOLUTION_SOCIAL";
    case EvolutionPhase::UNDEFINED:
        break;
    }
    return "PERSONAL_START";
}

const char* SelfEsteemKey(int level) {
    // Level -3 reads key 0, level 0 reads key 3, and a level of 5 is read as +3, key 6.
    return kEsteemKeys[static_cast<std::size_t>(std::clamp(level, -3, 3) + 3)];
}

// The name is put together from the state's own name, so the image catalogue needs an entry
// "Love_" plus that name for each state other than IMPOSSIBLE.
std::string LoveIconName(LoveRelationship love) {
    if (love == LoveRelationship::IMPOSSIBLE) return {};
    return "Love_" + std::string(LoveRelationshipName(love));
}

std::string PortraitOf(const NPC& npc, const std::string& field) {
    const auto& portraits = npc.Asset().Portraits;
    // The requested field is tried first, then the avatar. An entry that exists but is empty
    // counts as missing, and when both fail the caller gets "" and so clears its picture.
    for (const std::string& name : {field, std::string("FrontFace_ReadyIcon_Plain")})
        if (auto it = portraits.find(name); it != portraits.end() && !it->second.empty()) return it->second;
    return {};
}

// ---- the manager

void MentalStateManager::Awake() {
    // The first manager stays the one that I() returns. The later one marks itself before asking
    // for its destruction, so that its Start, Update and OnDestroy do nothing if they still run;
    // above all it must not release a clock hold it never took.
    if (instance_ && instance_.Get() != this) {
        Engine::Log::Info("MentalStateManager DUPLICATED!");
        duplicate_ = true;
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void MentalStateManager::Start() {
    if (duplicate_) return;
    SetShown(Panel.Get(), false);
    SetText(OpenButtonText, BW::I18n::T("MENTAL_STATE"));
    // Draws the bar's meter for the first time and sets its Shown level, which the check in Update
    // relies on.
    OverallTeamStateOnBar.Setup();
}

void MentalStateManager::Update() {
    if (duplicate_) return;
    UpdateTeamStateMeter();
}

void MentalStateManager::OnDestroy() {
    // A panel closed by a scene change gives its hold on the story clock back.
    if (!duplicate_ && showing)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
}

void MentalStateManager::UpdateTeamStateMeter() {
    const StoryOutcomeServices* score = StoryOutcomeServices::I();
    // Clamped before the comparison because Shown holds a clamped level: a raw score of 8 compared
    // with a shown 6 would redraw at every frame.
    const int level = score ? std::clamp(score->GetLevelNormalized_0_6(), 0, 6) : 3;
    if (level != OverallTeamStateOnBar.Shown) OverallTeamStateOnBar.Setup();
}

// The change may run before this returns or some time later. Callers therefore set their flags
// first, and what they pass in must still work if the manager has gone by then.
void MentalStateManager::BehindBlack(std::function<void()> change) {
    TransitionManager* t = TransitionManager::I();
    if (!t) {
        change();
        return;
    }
    // The scene's HUD stays: the panel covers it, and the inventory's list of quests that the
    // score explanation opens lives there.
    t->ShowAfterBlack(std::move(change), false, TransitionManager::BackgroundObject::NOTHING, true, kOverlay);
}

void MentalStateManager::ShowMentalStates() {
    // All refusals come before the first change of state, so a refused opening leaves no flag set,
    // no muffled music and no hold on the story clock.
    if (showing || Shell().Transitioning()) return;
    if (const SettingsManager* settings = SettingsManager::I(); settings && settings->InhibitSettings) return;
    // One modal panel at a time: the HUD's button stays clickable beside another panel (the inventory).
    if (const TransitionManager* t = TransitionManager::I(); t && t->NumberOfNoTickOpenPanels > 0) return;
    // Set at once and not behind the overlay, so a second click during the fade is refused and the
    // clock hold below is taken only once.
    showing = true;
    ShowingExpl = false;
    DetailShown.clear();
    BW::TT::MusicMuffled();
    // Closing hides only Panel and leaves its pages as they were, so each opening has to put the
    // coach page back in front.
    SetShown(CoachStatePanel.Get(), true);
    Shell().PlayAudio("OPENING", false);
    SetShown(TeamStatePanel.Get(), false);
    SetShown(DetailPanel.Get(), false);
    const StoryOutcomeServices* score = StoryOutcomeServices::I();
    // Without a score service the page reads "0/0".
    const int hits = score ? score->Hits() : 0;
    const int opps = score ? score->Opportunities() : 0;
    SetText(CoachScore, fmt::format("{}/{}", hits, opps));
    SetText(CoachScoreDesc, BW::I18n::T("COACH_SCORE_DESC", hits, opps));
    SetText(WhatButtonText, BW::I18n::T("COACH_SCORE_WHAT"));
    if (SpriteButton* what = WhatButton.Get()) {
        what->gameObject().SetActive(static_cast<bool>(OpenAllQuests));
        what->EnableOrDisable(static_cast<bool>(OpenAllQuests));
    }
    // Taken once for each opening and given back once, by CloseMentalStates or, if the panel is
    // still open, by OnDestroy. A path that cleared showing without the decrease would leave the
    // hold in place.
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsAdd();
    SetText(CoachStateTitle, BW::I18n::T("COACH_STATE_TITLE"));
    SetText(CoachStateSubTitle, BW::I18n::T("COACH_STATE_SUBTITLE"));
    SetText(TeamStateTitle, BW::I18n::T("TEAM_STATE_TITLE"));
    SetText(TeamStateSubTitle, BW::I18n::T("TEAM_STATE_SUBTITLE"));
    SetText(ToTeamButtonText, BW::I18n::T("TEAM_STATE_GOCHECK"));
    OverallTeamState.Setup();
    OverallTeamStateOnBar.Setup();
    // The callback keeps its own reference to the panel object, so it does not need the manager
    // when it runs.
    Engine::Ref<Engine::GameObject> panel = Panel;
    BehindBlack([panel] { SetShown(panel.Get(), true); });
}

void MentalStateManager::CloseMentalStates() {
    if (!showing) return;
    // Cleared before the overlay starts: a second close then does nothing, and a skater change
    // still waiting for its delay is refused by OpenDetailPanel.
    showing = false;
    ShowingExpl = false;
    DetailShown.clear();
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
    BW::TT::MusicDefault();
    Engine::Ref<Engine::GameObject> panel = Panel;
    BehindBlack([panel] { SetShown(panel.Get(), false); });
}

void MentalStateManager::ShowScoreExplanation() {
    // ShowingExpl blocks a second opening of the quest list until the first one reports back.
    if (!showing || ShowingExpl || !OpenAllQuests) return;
    ShowingExpl = true;
    SetShown(CoachStatePanel.Get(), false);
    Engine::Ref<MentalStateManager> self = this;
    OpenAllQuests([self] {
        MentalStateManager* me = self.Get();
        if (!me) return;
        me->ShowingExpl = false;
        // The panel may have been closed while the list was open; the coach page comes back only
        // if it is still showing.
        if (me->showing) SetShown(me->CoachStatePanel.Get(), true);
    });
}

void MentalStateManager::ShowTeamStates() {
    if (!showing) return;
    ShowingExpl = false;
    SetShown(CoachStatePanel.Get(), false);
    SetText(TeamStatePanelTitle, BW::I18n::T("MENTAL_STATE"));
    SetText(LegendaText, BW::I18n::T("RELATIONSHIP_LEGENDA"));
    static constexpr std::array<const char*, 7> kExplanations = {
        "REL_EXPL_M3", "REL_EXPL_M2", "REL_EXPL_M1", "REL_EXPL_0", "REL_EXPL_1", "REL_EXPL_2", "REL_EXPL_3"};
    for (std::size_t k = 0; k < RelationshipExplanationTexts.size(); ++k)
        SetText(RelationshipExplanationTexts[k], BW::I18n::T(kExplanations[k]));
    // Form k belongs to skater k of kTeam. A skater who is not found has her form hidden, and the
    // others keep their places.
    for (std::size_t k = 0; k < kTeam.size(); ++k) {
        NPC* npc = Skater(kTeam[k]);
        SetShown(MentalForms[k].Root.Get(), npc != nullptr);
        if (npc) UpdateMentalForm(*npc, static_cast<int>(k));
    }
    // Shown last, after all forms are filled, because this page appears at once and without an
    // overlay.
    SetShown(TeamStatePanel.Get(), true);
}

void MentalStateManager::CloseTeamStates() {
    SetShown(CoachStatePanel.Get(), true);
    Shell().PlayAudio("OPENING", false);
    SetShown(TeamStatePanel.Get(), false);
}

void MentalStateManager::UpdateMentalForm(NPC& npc, int formIndex) {
    if (formIndex < 0 || formIndex >= static_cast<int>(MentalForms.size())) return;
    MentalStatePanel& form = MentalForms[static_cast<std::size_t>(formIndex)];
    SetText(form.Name, npc.ShortNameText());
    SetText(form.Nick, TextOf(npc.Asset().Nick, ""));
    form.SelfEsteemerInstance.Setup(npc);
    // Without Vido the drawer gets null and hides both of its pictures.
    form.RelWithVidoInstance.Setup(NPC::Vido() ? npc.Mind.RelWith(*NPC::Vido(), false) : nullptr, Quality);
    SetText(form.SelfEsteemLabel, BW::I18n::T("SelfEsteem"));
    SetText(form.RelWithVidoLabel, BW::I18n::T("RelVido"));
    SetText(form.RelationshipEpisodesLabel, BW::I18n::T("RelationshipLabel"));
    SetText(form.MoreButtonLabel, BW::I18n::T("MoreLabel"));
    // During a match the skaters are pictured in sports clothes, elsewhere in plain ones;
    // PortraitOf falls back to the avatar in both cases.
    if (Engine::SpriteRenderer* portrait = form.Character.Get())
        portrait->sprite =
            PortraitOf(npc, Shell().ActiveSceneName() == "Match" ? "FrontFaceAndShoulders_Sport"
                                                                 : "FrontFaceAndShoulders_Plain_Small");
    if (Engine::SpriteRenderer* backdrop = form.CharacterBackdrop.Get()) {
        // Only the sign counts here: -1 and -3 give the same negative backdrop.
        const int esteem = Clamped(npc.Mind.SelfEsteem);
        backdrop->sprite = Image(esteem < 0 ? "BACKDROP_NEG" : esteem > 0 ? "BACKDROP_POS" : "BACKDROP_BASE");
    }
    SetText(form.PhaseLabel, BW::I18n::T(PhaseLabelKey(npc.Mind.Phase)));
    for (int k = 0; k < 3; ++k)
        DrawPastRelationChange(npc, form, k);
    if (SpriteButton* more = form.More.Get()) {
        // The handler keeps the id and not the character, and looks her up again when clicked, so
        // it does not depend on this NPC object still existing.
        const std::string id = npc.ID();
        Engine::Ref<MentalStateManager> self = this;
        more->onClick = [self, id] {
            if (MentalStateManager* me = self.Get()) me->OpenDetailPanel(id);
        };
    }
}

void MentalStateManager::DrawPastRelationChange(const NPC& npc, MentalStatePanel& form, int fromLast) {
    if (fromLast < 0 || fromLast >= static_cast<int>(form.Relations.size())) return;
    MentalStatePanel::ChangeSlot& slot = form.Relations[static_cast<std::size_t>(fromLast)];
    // The list is worked out anew for each slot, so slot and log always agree with the mind as it
    // is now.
    const MentalStateChangeLog* log = LastChanges(npc.Mind)[static_cast<std::size_t>(fromLast)];
    // An empty slot stays empty rather than showing a change of another time.
    SetShown(slot.Root.Get(), log != nullptr);
    if (!log) return;
    if (Engine::SpriteRenderer* portrait = slot.Portrait.Get()) {
        // A self-esteem change concerns the skater alone, so her own portrait is shown; other
        // changes show the character they were with.
        const NPC* who =
            log->Type == ChangeType::SELF_ESTEEM ? &npc : NPC::FindNPCFromName(log->WithID, true);
        portrait->sprite = who ? PortraitOf(*who, "FrontFaceAndShoulders_Plain_Small") : std::string();
    }
    if (Engine::SpriteRenderer* arrow = slot.Arrow.Get()) {
        const bool better = IsPositive(*log);
        arrow->gameObject().SetActive(false);
        arrow->color = better ? kGood : kBad;
        // One arrow picture serves both directions: it is turned upside down for a change for the
        // worse.
        arrow->flipY = !better;
        arrow->gameObject().SetActive(true);
    }
}

void MentalStateManager::OpenDetailPanel(const std::string& npcName) {
    if (!showing) return;
    NPC* npc = NPC::FindNPCFromName(npcName, false);
    // Returns before anything is touched, so an unknown name leaves the page that is showing as it
    // was.
    if (!npc) {
        Engine::Log::Error("MentalStateManager: no enabled character " + npcName + " for the detail page");
        return;
    }
    if (Engine::SpriteRenderer* icon = DetailFocusedIcon.Get())
        icon->sprite = PortraitOf(*npc, "FrontFaceAndShoulders_Plain");
    SetText(DetailFocusedNick, TextOf(npc->Asset().Nick, ""));
    // The two fallbacks differ: a missing nick leaves its line empty, but the name line always has
    // at least the short name to use.
    SetText(DetailFocusedName, TextOf(npc->Asset().FullNameAndNick, npc->ShortNameText()));
    SetText(DetailSelfEsteemLabel, BW::I18n::T("SelfEsteem"));
    SetText(DetailRelationsLabel, BW::I18n::T("RelationshipLabel"));
    const ChangeBalance balance = CountChangeBalance(npc->Mind);
    SetText(DetailRelationsBalanceMinus, BalanceText(balance.Minus, '-'));
    SetText(DetailRelationsBalancePlus, BalanceText(balance.Plus, '+'));
    // A side without changes reads "--" and is dimmed to half, so the side that has some stands
    // out.
    if (Engine::WorldText* minus = DetailRelationsBalanceMinus.Get())
        minus->color.a = balance.Minus ? 1 : 0.5f;
    if (Engine::WorldText* plus = DetailRelationsBalancePlus.Get()) plus->color.a = balance.Plus ? 1 : 0.5f;
    DetailSelfEsteemer.Setup(*npc);
    DetailPersonalPhaseDrawer.Setup(*npc);

    // Vido comes first, then the team without the focused skater. For VIRA with everybody found,
    // the rows are Vido, DERA, ZAREZU, ZIDEVIZE and DUVODO.
    std::vector<NPC*> others;
    if (NPC::Vido()) others.push_back(NPC::Vido());
    for (const char* id : kTeam)
        if (NPC* other = Skater(id); other && other != npc) others.push_back(other);
    for (std::size_t row = 0; row < Entries.size(); ++row) {
        DetailRow& entry = Entries[row];
        // Cleared for every row first, so a row that ends up hidden does not keep the id of an
        // earlier skater.
        entry.OtherId.clear();
        SetShown(entry.Root.Get(), row < others.size());
        if (row < others.size()) FillDetailRelation(entry, *npc, *others[row]);
    }
    // Must be read before DetailShown is overwritten. It tells a first opening, which still has to
    // swap the pages, from a change of skater on a page already visible, where refilling the parts
    // above was enough.
    const bool already = !DetailShown.empty();
    DetailShown = npc->ID();
    if (already) return;
    Engine::Ref<MentalStateManager> self = this;
    BehindBlack([self] {
        if (MentalStateManager* me = self.Get()) {
            SetShown(me->TeamStatePanel.Get(), false);
            SetShown(me->DetailPanel.Get(), true);
        }
    });
}

void MentalStateManager::FillDetailRelation(DetailRow& row, NPC& focused, NPC& other) {
    row.OtherId = other.ID();
    if (Engine::SpriteRenderer* icon = row.Icon.Get())
        icon->sprite = PortraitOf(other, "FrontFace_ReadyIcon_Plain");
    SetText(row.Name, other.ShortNameText());
    SetText(row.Label, BW::I18n::T("RelationshipLabel"));
    const Relationship* relationship = focused.Mind.RelWith(other, true);
    const bool isVido = &other == NPC::Vido();
    if (SpriteButton* button = row.Button.Get()) {
        button->gameObject().SetActive(!isVido); // Vido has no page of his own
        button->EnableOrDisable(!isVido);
        // Rows are reused for different characters, so a handler from an earlier fill must go; the
        // row that now shows Vido would otherwise still lead to a skater.
        button->onClick = nullptr;
        if (!isVido) {
            const std::string id = other.ID();
            Engine::Ref<MentalStateManager> self = this;
            button->onClick = [self, id] {
                // The click waits 0.3 s and then refills the page behind the overlay, so the new
                // skater's data does not appear in plain sight. OpenDetailPanel finds DetailShown
                // already set and starts no overlay of its own. The manager is looked up again at
                // each stage because it may disappear during the wait.
                Engine::Tweens().DelayedCall(kOverlay, [self, id] {
                    MentalStateManager* me = self.Get();
                    if (!me) return;
                    me->BehindBlack([self, id] {
                        if (MentalStateManager* m = self.Get()) m->OpenDetailPanel(id);
                    });
                });
            };
        }
    }
    row.Relation.Setup(relationship, Quality);
    if (Engine::SpriteRenderer* love = row.Love.Get()) {
        const std::string name = LoveIconName(relationship->TypeLove);
        // Switched both ways, since a reused row may have hidden its icon for an earlier pair.
        love->gameObject().SetActive(!name.empty());
        if (!name.empty()) love->sprite = Image(name);
    }
}

void MentalStateManager::CloseDetailPanel() {
    // An empty DetailShown means the page is closed or already closing, so a second click during
    // the fade starts no second overlay.
    if (DetailShown.empty()) return;
    DetailShown.clear();
    Engine::Ref<MentalStateManager> self = this;
    BehindBlack([self] {
        if (MentalStateManager* me = self.Get()) {
            SetShown(me->DetailPanel.Get(), false);
            // The team page returns with the forms as ShowTeamStates filled them; they are not
            // refreshed here.
            SetShown(me->TeamStatePanel.Get(), true);
        }
    });
}

} // namespace SF
