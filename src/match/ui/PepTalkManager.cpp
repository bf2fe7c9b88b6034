// See PepTalkManager.h.
//
//   life cycle     Awake (the table), Start
//   the question   Show, Hide
//   composing      ShowGenerator, Picked, MoveInPepTalk
//   the reaction   ShowReaction, Judge, ApplyOutcome, the two reveals, EndPep
#include "match/ui/PepTalkManager.h"

#include <exception>

#include "app/audio/SFAudioManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/Hooks.h"
#include "match/sim/MatchManager.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "story/DialogueParser.h"
#include "story/MatchResults.h"
#include "story/Quest.h"
#include "story/StoryOutcomeManager.h"
#include "world/SceneSingleton.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
namespace S = MatchStyle;
using E = BW::InputTypeEvent;

// The one slot that I(), Awake and OnDestroy share. It is a local static, so it exists from the
// first call, whichever of them comes first.
Engine::Ref<PepTalkManager>& Instance() {
    static Engine::Ref<PepTalkManager> instance;
    return instance;
}

// Null when there is no match root, so callers test the result before they read a score or build a
// World.
MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

// The coach's score and diary; a training match leaves them alone, as it leaves the league.
StoryOutcomeManager* Scoring() {
    const MatchRoot* root = MatchRoot::I();
    return root && root->IsTraining ? nullptr : StoryOutcomeManager::I();
}

// Calls SetActive only on a real change, so showing a panel that is already on does nothing. It
// compares the object's own flag, not its parents' state, and a reference whose object is gone is
// skipped.
void Shown(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (Engine::GameObject* g = o.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void Write(const Engine::Ref<Engine::WorldText>& label, const std::string& text) {
    if (Engine::WorldText* t = label.Get()) t->SetText(text);
}

// `then` is handed to the typing as its continuation. The reaction is chained this way: coach's
// sentence, then reply, then end button.
void Type(const Engine::Ref<Engine::WorldText>& label, const std::string& text, std::function<void()> then) {
    MatchText::TypeSlow(label.Get(), text, std::move(then));
}

} // namespace

PepTalkManager* PepTalkManager::I() {
    return Instance().Get();
}

// ---- life cycle

void PepTalkManager::Awake() {
    // The component that loses the claim is only marked. It loads no table, so loaded_ stays
    // false, and Start leaves at once.
    if (!ClaimSceneSingleton(Instance(), this, "PepTalkManager")) {
        duplicate_ = true;
        return;
    }
    try {
        // Assigns the PepTalkConfig part of this object alone; the widgets and the state declared
        // in PepTalkManager are not touched.
        static_cast<PepTalkConfig&>(*this) = Engine::LoadConfig<PepTalkConfig>("pep_talk");
        // One empty column is enough to refuse the table, because a talk needs a phrase of each
        // type before Go can be enabled.
        loaded_ = PhrasesOf(PepType::DIRECTION) > 0 && PhrasesOf(PepType::EMPATHY) > 0 &&
                  PhrasesOf(PepType::MEANING) > 0;
        if (!loaded_)
            Engine::Log::Error("pep talk: config/pep_talk.json needs a phrase in each column; the match day "
                               "goes on without pep talks");
    } catch (const std::exception& e) {
        // loaded_ is still false here, and Show reads that as "skip the question and move the
        // break on".
        Engine::Log::Error(std::string("pep talk: ") + e.what() +
                           "; the match day goes on without pep talks");
    }
}

void PepTalkManager::Start() {
    if (duplicate_) return;
    HideAll();
}

// The slot is emptied only by its holder, so destroying a duplicate does not unregister the
// working panel.
void PepTalkManager::OnDestroy() {
    if (Instance().Get() == this) Instance() = {};
}

void PepTalkManager::HideAll() {
    Shown(ChoicePanel, false);
    Shown(GeneratePanel, false);
    Shown(ReactionPanel, false);
    Shown(BG, false);
}

// Tests the panels from the last stage back to the first, so if two were on, the later stage would
// be reported.
std::string PepTalkManager::ShownPanel() const {
    auto on = [](const Engine::Ref<Engine::GameObject>& o) { return o.Get() && o->activeSelf(); };
    if (on(ReactionPanel)) return "REACTION";
    if (on(GeneratePanel)) return "GENERATE";
    if (on(ChoicePanel)) return "CHOICE";
    return {};
}

void PepTalkManager::AdvanceFlow() {
    InfosManager* flow = InfosManager::I();
    if (!flow) return;
    // An answer given before the page's delay ran out would be dropped, and the break would stop.
    const float wait = flow->delayAdvanceUntil - Engine::Time::time();
    // With delayAdvanceUntil at 12.0 and the clock at 10.5, wait is 1.5 and the step is advanced
    // after 1.51; the extra 0.01 puts the call past the limit rather than on it. At 12.0 or later
    // the step advances at once.
    if (wait <= 0) {
        flow->AdvanceStep();
        return;
    }
    // The delayed call holds a reference, not the raw pointer, since the flow object may be
    // destroyed during the wait.
    Engine::Ref<InfosManager> f(flow);
    Engine::Tweens()
        .DelayedCall(wait + 0.01f,
                     [f] {
                         if (InfosManager* m = f.Get()) m->AdvanceStep();
                     })
        .SetTarget(InstanceId());
}

// ---- the question

void PepTalkManager::Show() {
    // Without a usable table the question never appears, and the break must still be advanced here
    // or it would wait for an answer nobody can give.
    if (!loaded_) {
        AdvanceFlow();
        return;
    }
    Write(ChoiceTitle, MatchText::T("PEP_TITLE"));
    Write(ChoiceDescription, MatchText::T("PEP_TITLE_DESC"));
    Write(YesLabel, MatchText::T("PEP_YES"));
    Write(NoLabel, MatchText::T("PEP_NO"));
    // Home score first, then away. Without a match the hint keeps the text it had.
    if (MatchManager* mm = MM())
        Write(StateHint, MatchText::Str(mm->Home.Score) + " : " + MatchText::Str(mm->Away.Score));
    Shown(GeneratePanel, false);
    Shown(ReactionPanel, false);
    Shown(ChoicePanel, true);
    Shown(BG, true);
}

// Both No and Close end here. DidPepTalk is left as it is; only EndPep sets it.
void PepTalkManager::Hide() {
    HideAll();
    AdvanceFlow();
}

// ---- composing

void PepTalkManager::ShowGenerator() {
    Write(GenerateTitle, MatchText::T("PEP_GENERATE_TITLE"));
    SFAudioManager::Crossfade("PEPTALK", true, 0.5f);
    // Hides the three preview slots and puts "..." in them, so no phrase of an earlier talk shows
    // before Picked fills the slot again.
    for (std::size_t c = 0; c < 3; ++c) {
        Shown(PreviewObj[c], false);
        Write(Preview[c], "...");
    }
    Write(PreviewTitle, MatchText::T("PEP_PREVIEW_TITLE"));
    Write(ColumnTitles[static_cast<std::size_t>(PepType::EMPATHY)], MatchText::T("PEP_EMPATHY_TITLE"));
    Write(ColumnTitles[static_cast<std::size_t>(PepType::DIRECTION)], MatchText::T("PEP_DIRECTION_TITLE"));
    Write(ColumnTitles[static_cast<std::size_t>(PepType::MEANING)], MatchText::T("PEP_MEANING_TITLE"));
    Write(GoLabel, MatchText::T("PEP_GO"));
    Write(CloseLabel, MatchText::T("PEP_CLOSE"));
    // A talk asked again at a later break starts blank.
    directionChosen = empathyChosen = meaningChosen = nullptr;
    Shown(ChoicePanel, false);
    Shown(GeneratePanel, true);

    // next[c] counts the phrases met so far in column c, so the table may mix its types:
    // DIRECTION, EMPATHY, DIRECTION gives k = 0, 0, 1, and the second direction phrase lands on
    // button 1 of its own row.
    std::array<std::size_t, 3> next{};
    Engine::Ref<PepTalkManager> self(this);
    for (const PepTalkEntry& e : Entries) {
        const auto c = static_cast<std::size_t>(e.Type);
        const std::size_t k = next[c]++;
        if (k >= Choices[c].size()) continue; // the table is held to the buttons when it is read
        Write(ChoiceTexts[c][k], MatchText::T(e.ID));
        if (SpriteButton* b = Choices[c][k].Get()) {
            // Undoes what Picked did in an earlier talk, colour and pressed state both, then hides
            // the button until its turn in the staggered reveal.
            b->SetDefaultColor(S::PanelShade);
            b->RadioUnPressed();
            b->gameObject().SetActive(false);
            Engine::Ref<SpriteButton> button(b);
            Engine::Tweens()
                .DelayedCall(delay,
                             [button] {
                                 if (SpriteButton* s = button.Get()) s->gameObject().SetActive(true);
                             })
                .SetTarget(InstanceId());
        }
        // Nothing sets delay back to zero. With nine phrases the first talk reveals them at 0,
        // 0.05 and so on to 0.40 and leaves delay at 0.45, where the second talk starts.
        delay += 0.05f;
    }
    // Hides the buttons the table has no phrase for: with two phrases in a column next[c] is 2, so
    // button 2 goes off.
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t k = next[c]; k < Choices[c].size(); ++k)
            if (SpriteButton* b = Choices[c][k].Get()) b->gameObject().SetActive(false);
    // Go stays disabled until Picked finds a phrase chosen in all three columns.
    if (SpriteButton* go = Go.Get()) go->EnableOrDisable(false);
    // The first phrase shows after no delay only at the first talk: focus it once it is there.
    Engine::Tweens()
        .DelayedCall(delay,
                     [self] {
                         // (0, 2) is the first direction phrase. ButtonAt passes over inactive
                         // buttons, so this runs one stagger step after the last reveal.
                         if (PepTalkManager* p = self.Get()) p->Focus(p->ButtonAt(0, 2));
                     })
        .SetTarget(InstanceId());
}

// Returns a reference so that Picked can assign through it. DIRECTION leaves the switch and takes
// the final return, which also gives the function a value on every path.
PepTalkConfig::PepTalkEntry*& PepTalkManager::ChosenOf(PepType type) {
    switch (type) {
    case PepType::EMPATHY:
        return empathyChosen;
    case PepType::MEANING:
        return meaningChosen;
    case PepType::DIRECTION:
        break;
    }
    return directionChosen;
}

void PepTalkManager::Picked(PepType type, int i) {
    // A button index with no phrase behind it changes nothing: no choice, no colour, no focus
    // move.
    PepTalkEntry* phrase = Phrase(type, i);
    if (!phrase) return;
    ChosenOf(type) = phrase;
    const auto c = static_cast<std::size_t>(type);
    // The row works as a radio group: button i is pressed and accented, its neighbours are
    // released. Picking again in the same row simply replaces the choice.
    for (std::size_t k = 0; k < Choices[c].size(); ++k)
        if (SpriteButton* b = Choices[c][k].Get()) {
            const bool pressed = static_cast<int>(k) == i;
            if (pressed)
                b->RadioPressed();
            else
                b->RadioUnPressed();
            b->SetDefaultColor(pressed ? S::Accent : S::PanelShade);
        }
    Shown(PreviewObj[c], true);
    Type(Preview[c], MatchText::T(phrase->ID), nullptr);
    // Tested after every pick, so the rows may be filled in any order.
    const bool all = directionChosen && empathyChosen && meaningChosen;
    if (SpriteButton* go = Go.Get()) go->EnableOrDisable(all);
    // Leads the focus down the grid after a pick: direction (y = 2) to the first empathy phrase (y
    // = 1), empathy to the first meaning phrase (y = 0), meaning to Go.
    switch (type) {
    case PepType::DIRECTION:
        Focus(ButtonAt(0, 1));
        break;
    case PepType::EMPATHY:
        Focus(ButtonAt(0, 0));
        break;
    case PepType::MEANING:
        Focus(Go.Get());
        break;
    }
}

// A button hidden itself or through a parent counts as absent, so the focus cannot land on a
// phrase still waiting for its reveal or on an unused one. Null means no such target.
SpriteButton* PepTalkManager::ButtonAt(int x, int y) const {
    for (const PepButtonPosition& p : AllButtons)
        if (p.X == x && p.Y == y)
            if (SpriteButton* b = p.Button.Get(); b && b->gameObject().activeInHierarchy()) return b;
    return nullptr;
}

// Null for Close and Go: the layout puts only phrases in AllButtons, which is why MoveInPepTalk
// deals with those two first.
const PepTalkManager::PepButtonPosition* PepTalkManager::PositionOf(const SpriteButton* b) const {
    for (const PepButtonPosition& p : AllButtons)
        if (p.Button.Get() == b) return &p;
    return nullptr;
}

// Takes null, so callers can pass a failed ButtonAt straight in; the focus then stays where it is.
// A button outside the composing context is ignored too.
void PepTalkManager::Focus(SpriteButton* b) {
    BW::InputReactionConfig* context = GenerateController.Get();
    if (b && context && context->ContainsButton(b)) context->SetFocused(b);
}

bool PepTalkManager::MoveInPepTalk(BW::InputTypeEvent direction) {
    BW::InputReactionConfig* context = GenerateController.Get();
    BW::InputCollectRaise* input = BW::InputCollectRaise::I();
    if (!context || !input || input->GetCurrentConfig() != context) return false;
    const BW::EventsReaction* focused = context->GetFocused();
    // From here on the answer is true even when nothing moves: the composing panel is current, so
    // the arrow belongs to it.
    if (!focused) return true;
    const auto* at = dynamic_cast<const SpriteButton*>(focused->LaunchedSpriteButton.Get());
    // Any direction leads from Close to the first direction phrase.
    if (at && at == Close.Get()) {
        Focus(ButtonAt(0, 2));
        return true;
    }
    // The layout builds three phrases a row, so x = 5, 4 and 3 find nothing and the search stops
    // at x = 2, or further left if that phrase is hidden.
    if (at && at == Go.Get()) {
        // Back to the bottom row: its sixth phrase, or the last one of a shorter row.
        for (int x = 5; x >= 0; --x)
            if (SpriteButton* b = ButtonAt(x, 0)) {
                Focus(b);
                break;
            }
        return true;
    }
    const PepButtonPosition* p = PositionOf(at);
    if (!p) return true;
    // Turns a disabled button into null, so a move towards it leaves the focus in place.
    auto usable = [](SpriteButton* b) { return b && !b->Disabled() ? b : nullptr; };
    SpriteButton* target = nullptr;
    switch (direction) {
    case E::UP:
        // From (1, 0) up goes to (1, 1), then (1, 2), then Close, since y = 2 is the top row.
        target = p->Y > 1 ? Close.Get() : ButtonAt(p->X, p->Y + 1);
        break;
    case E::LEFT:
        target = p->X <= 0 ? Close.Get() : usable(ButtonAt(p->X - 1, p->Y));
        break;
    case E::DOWN:
        // Down from the bottom row reaches Go only once it is enabled; before that the focus stays
        // on the phrase.
        target = usable(p->Y <= 0 ? Go.Get() : ButtonAt(p->X, p->Y - 1));
        break;
    case E::RIGHT:
        target = usable(p->X < 8 ? ButtonAt(p->X + 1, p->Y) : Go.Get());
        break;
    default:
        break;
    }
    if (target) Focus(target);
    return true;
}

// ---- the reaction

void PepTalkManager::ShowReaction() {
    // Judge and RevealCoach dereference the three choices without testing them, so this check has
    // to come before both.
    if (!directionChosen || !empathyChosen || !meaningChosen) return;
    if (SpriteButton* end = EndReaction.Get()) end->EnableOrDisable(false);
    Write(ReactionTitle, MatchText::T("PEP_REACTION_TITLE"));
    Write(EndLabel, MatchText::T("PEP_END"));
    // Clears the sentence and reply of the previous talk before the panel comes on; both are typed
    // in later.
    Write(PepText, "");
    Write(ReactionText, "");
    Shown(GeneratePanel, false);
    Shown(ReactionBalloon, false);
    Shown(ReactionPanel, true);
    // Judging comes before the reveals because it fills last_.reply, which RevealReply types out.
    Judge();
    endPepEnabled = false;
    RevealCoach();
}

// Scores the talk as W + X - R: how well the phrases fit the state of the match, how they go
// together, and how often they were used before. The story variables must be set before
// ApplyOutcome, which runs the reaction script.
void PepTalkManager::Judge() {
    const std::array<PepTalkEntry*, 3> talk = {directionChosen, empathyChosen, meaningChosen};
    last_ = {};
    // R is summed before the counters go up, so a phrase costs nothing the first time. Phrases
    // used 0, 1 and 2 times before give R = 3, and their counters become 1, 2 and 3.
    for (PepTalkEntry* p : talk)
        last_.R += p->NumberOfTimesPicked;
    for (PepTalkEntry* p : talk)
        ++p->NumberOfTimesPicked;
    LoqVar::CMD_PARAM3.Set(-last_.R);
    const MatchManager* mm = MM();
    // Without a match the phrases are judged against a default World.
    const World world = mm ? World::Of(*mm) : World{};
    for (const PepTalkEntry* p : talk)
        last_.W += ComputeWorldStateCompatibilityFor(*p, world);
    last_.X = PairTerm({talk[0], talk[1], talk[2]});
    LoqVar::CMD_PARAM1.Set(last_.W);
    LoqVar::CMD_PARAM2.Set(last_.X);
    // The energy line stays hidden while the two texts are typed; RevealReply brings it back.
    Shown(BonusMalus, false);
    if (StoryOutcomeManager* score = Scoring())
        score->CreateOpportunity(OpportuniyHitEvent::MATCH_MANAGEMENT, 1);
    // With W = 2, X = 1 and R = 3 the total passed to OutcomeOf is 0.
    last_.outcome = OutcomeOf(last_.W + last_.X - last_.R);
    ApplyOutcome(last_.outcome);
}

void PepTalkManager::ApplyOutcome(Outcome outcome) {
    LoqVar::CMD.Set(std::string(CommandOf(outcome)));
    MatchRoot* root = MatchRoot::I();
    switch (outcome) {
    case Outcome::GOOD:
        // The energy changes are the simulation's: an order, applied at its next step.
        if (root) root->Submit({Order::Kind::EnergyBonus, -1, GoodTalkBonus});
        Write(BonusMalusText, MatchText::T("ENERGY_BONUS_EACH_PLAYER_%%", GoodTalkBonus));
        DramaturgTypes::AddIfMissing(MatchText::T("PEP_GOOD_DID"), "PepIcon",
                                     MatchText::T("PEP_GOOD_DID_PLOT"), true,
                                     DramaturgTypes::SFAchievementType::SPECIAL, "");
        if (StoryOutcomeManager* score = StoryOutcomeManager::I())
            score->DidHit(OpportuniyHitEvent::MATCH_MANAGEMENT, 1);
        break;
    case Outcome::SOSO:
        // No order is submitted for this outcome; only the line of text changes.
        Write(BonusMalusText, MatchText::T("ENERGY_BONUS_NO"));
        break;
    case Outcome::BAD:
        // The order carries the malus negated, while the text below gets the plain number.
        if (root) root->Submit({Order::Kind::EnergyBonus, -1, -BadTalkMalus});
        Write(BonusMalusText, MatchText::T("ENERGY_MALUS_EACH_PLAYER_%%", BadTalkMalus));
        break;
    }
    // The team's reply: the script's first line, its commands applied on the way.
    std::shared_ptr<const KX::Loquent::Dialogue> script = LogicDialogue::Named(ReactionGenText).Get();
    // Judge has just reset last_, so the reply stays empty here and also when Parse returns
    // nothing. The outcome and its energy order already stand.
    if (!script) {
        Engine::Log::Warning("pep talk: the reaction script \"" + ReactionGenText +
                             "\" is not loaded; the team says nothing");
        return;
    }
    if (const std::optional<ParsedDialogue> said = DialogueParser::Parse(script))
        last_.reply = said->GetParsedText();
}

// Joins the phrases as direction, empathy, meaning, whatever order they were picked in.
void PepTalkManager::RevealCoach() {
    const std::string sentence = MatchText::T(directionChosen->ID) + " " + MatchText::T(empathyChosen->ID) +
                                 " " + MatchText::T(meaningChosen->ID);
    Shown(PepBalloon, true);
    Engine::Ref<PepTalkManager> self(this);
    Type(PepText, sentence, [self] {
        if (PepTalkManager* p = self.Get()) p->RevealReply();
    });
}

void PepTalkManager::RevealReply() {
    Shown(ReactionBalloon, true);
    Engine::Ref<PepTalkManager> self(this);
    Type(ReactionText, last_.reply, [self] {
        PepTalkManager* p = self.Get();
        if (!p) return;
        const Engine::WorldText* bonus = p->BonusMalusText.Get();
        // Shown only if ApplyOutcome left some text in it, so an empty bar never appears.
        if (bonus && !bonus->text().empty()) Shown(p->BonusMalus, true);
        // The flag is what EndPep tests and the button is what the player sees; they are unlocked
        // together once the reply is written out.
        p->endPepEnabled = true;
        if (SpriteButton* end = p->EndReaction.Get()) end->EnableOrDisable(true);
    });
}

void PepTalkManager::EndPep() {
    if (!endPepEnabled) return;
    endPepEnabled = false; // one end per talk
    Shown(BG, false);
    Shown(ReactionPanel, false);
    // Set before AdvanceFlow, which may advance the step within the call.
    if (InfosManager* flow = InfosManager::I()) flow->DidPepTalk = true;
    AdvanceFlow();
    SFAudioManager::Crossfade("MATCH_INTRO_3", true, 2);
}

void UsePepTalkInput() {
    // Looks the panel up at each event instead of capturing it, so the hook outlives any one match
    // scene. Without a panel it answers false, as for an event that is not the panel's.
    BW::Hooks().MoveInPepTalk = [](BW::InputTypeEvent e) {
        PepTalkManager* p = PepTalkManager::I();
        return p && p->MoveInPepTalk(e);
    };
}

} // namespace SF
