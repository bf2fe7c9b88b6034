// See MatchPages.h.
#include "match/ui/MatchPages.h"

#include <algorithm>
#include <cctype>

#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "match/ui/SkaterSheet.h"
#include "story/Quest.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
namespace S = MatchStyle;

// The slot shared by I(), Awake and OnDestroy, built at its first use.
Engine::Ref<MatchPages>& Instance() {
    static Engine::Ref<MatchPages> instance;
    return instance;
}

// Null while there is no match root. The pages check for this and then skip the texts that need a
// match, but still open.
MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

// An index past the page's texts or a label that is gone is passed over, so a page may be laid out
// with fewer texts than its Show writes. A text that has not changed is not set again.
void SetText(const MatchPages::Page& page, std::size_t i, const std::string& text) {
    if (i >= page.texts.size()) return;
    if (Engine::WorldText* t = page.texts[i].Get(); t && t->text() != text) t->SetText(text);
}

// Null for an index past the end as well as for a picture that is gone, so callers need just one
// test.
Engine::SpriteRenderer* PictureOf(const MatchPages::Page& page, std::size_t i) {
    return i < page.pictures.size() ? page.pictures[i].Get() : nullptr;
}

// SetActive is called only on a real change, so showing a page that is already shown does nothing.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// A skater without a CharacterID gets the general blocker picture, and VIRA borrows the picture of
// zaze. Other ids are put in lower case, so "ABC" gives "avatars/abc".
std::string AvatarOf(const SlidingEntity& s) {
    if (s.CharacterID.empty()) return "match/home_blocker_skating";
    std::string id = s.CharacterID == "VIRA" ? "zaze" : s.CharacterID;
    // The character goes in as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "avatars/" + id;
}

std::string Score(int home, int away) {
    return MatchText::Str(home) + " : " + MatchText::Str(away);
}

std::string NameOf(const Team& t) {
    return t.Data ? t.Data->Name : "";
}

// A named colour of the UI settings, or the match's own when there are none.
Engine::Color Named(Engine::Color GlobalUISettings::*colour, Engine::Color fallback) {
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? (*root->UISettings).*colour : fallback;
}

void SetColour(const MatchPages::Page& page, std::size_t i, Engine::Color colour) {
    if (i < page.texts.size())
        if (Engine::WorldText* t = page.texts[i].Get()) t->color = colour;
}

// A skater as the presentation lists her: her name, her nickname when it differs, her role.
std::string RosterLine(const SlidingEntity& s) {
    // A skater without a story character has only her nickname (her Name is an object id).
    const std::string& name = s.ShortName;
    // Nick wins over Nickname. With name A and nickname B the line begins A  "B"; without a name
    // the two leading spaces are dropped, and a nickname equal to the name is not repeated.
    const std::string nick = s.Nick.empty() ? s.Nickname : s.Nick;
    std::string line = name;
    if (!nick.empty() && nick != name) line += (line.empty() ? "\"" : "  \"") + nick + "\"";
    return line + "  -  " + PlayerStatSheet::RoleOf(s);
}

} // namespace

MatchPages* MatchPages::I() {
    return Instance().Get();
}

void MatchPages::Awake() {
    // The first instance keeps the slot; a later one does not replace it while the first lives.
    if (!Instance()) Instance() = this;
}

void MatchPages::OnDestroy() {
    // Only the holder empties the slot, so destroying a second instance leaves I() pointing at the
    // first.
    if (Instance().Get() == this) Instance() = {};
}

// The labels are written again on each call rather than once, so a label picks up the strings as
// they stand when its page opens.
void MatchPages::TranslateLabels() {
    for (const Layout::KeyedLabel& k : KeyedLabels)
        if (Engine::WorldText* t = k.label.Get()) t->SetText(MatchText::T(k.key));
}

// The common last step of the pages that the flow closes; callers fill their texts first so that
// the page appears complete. The flow holds one close at a time, and this assignment replaces the
// one before it.
void MatchPages::Open(InfosManager& flow, Page& page) {
    TranslateLabels();
    SetShown(page.root, true);
    // The close keeps a Ref to the root, not the page or this component, so it can run after the
    // object is gone and then does nothing.
    Engine::Ref<Engine::GameObject> root = page.root;
    flow.CallbackOnClose = [root] {
        if (Engine::GameObject* o = root.Get()) o->SetActive(false);
    };
}

// It is the button's parent that is switched, which takes everything beside the button along with
// it. The labels are translated only when the button goes from hidden to shown, so repeated calls
// cost little.
void MatchPages::ShowOk(bool shown) {
    if (SpriteButton* ok = OkButton.Get())
        if (Engine::GameObject* host = ok->gameObject().Parent(); host && host->activeSelf() != shown) {
            if (shown) TranslateLabels();
            host->SetActive(shown);
        }
}

void MatchPages::ShowSettingsButton(bool shown) {
    if (SpriteButton* b = OpenSettingsButton.Get())
        if (Engine::GameObject* host = b->gameObject().Parent(); host && host->activeSelf() != shown)
            host->SetActive(shown);
}

// ---- pages

void MatchPages::ShowTrip(InfosManager& flow, const std::string& balloon) {
    SetText(Trip, 0, balloon);
    if (Engine::SpriteRenderer* badge = PictureOf(Trip, 1)) badge->color = S::Away;
    Open(flow, Trip);
}

// This shows the next button and sets the close, but no rules page: ShowTutorialPage has to be
// called for that. It does not go through Open because the rules are several pages, not one root.
void MatchPages::ShowTutorial(InfosManager& flow) {
    TranslateLabels();
    if (SpriteButton* next = TutorialNextButton.Get())
        if (Engine::GameObject* host = next->gameObject().Parent()) host->SetActive(true);
    Engine::Ref<MatchPages> self(this);
    flow.CallbackOnClose = [self] {
        if (MatchPages* p = self.Get()) p->HideTutorial();
        // The tutorial's close gives the flow its next button back.
        if (MatchPages* p = self.Get()) p->ShowOk(true);
    };
}

// A number outside the steps matches none of them and hides them all, which is how HideTutorial
// uses it with -1.
void MatchPages::ShowTutorialPage(int page) {
    for (int k = 0; k < static_cast<int>(TutorialSteps.size()); ++k)
        SetShown(TutorialSteps[static_cast<std::size_t>(k)].root, k == page);
}

void MatchPages::HideTutorial() {
    ShowTutorialPage(-1);
    if (SpriteButton* next = TutorialNextButton.Get())
        if (Engine::GameObject* host = next->gameObject().Parent()) host->SetActive(false);
}

// Texts 1 to 7 are the names, "vs", the skill, the bonus line and the two team lines; the rosters
// follow from 8. Without a match only "vs" and the bonus line are written, and the rest keep what
// they had.
void MatchPages::ShowPresentation(InfosManager& flow) {
    MatchManager* mm = MM();
    if (mm) {
        SetText(Presentation, 1, NameOf(mm->Home));
        SetText(Presentation, 2, NameOf(mm->Away));
        // The story's own skill for this match wins over the difficulty's.
        const int skill =
            LoqVar::QUEST_MATCH_AI.Get() > 0 ? LoqVar::QUEST_MATCH_AI.Get() : mm->Params.AI_SMARTNESS;
        SetText(Presentation, 4, MatchText::T("SKILL_LEVEL", MatchText::Str(skill)));
        const Team* teams[] = {&mm->Home, &mm->Away};
        for (std::size_t side = 0; side < 2; ++side) {
            const Team& team = *teams[side];
            // The badge in the team's own colour (the palette's side colour when it has none).
            Engine::Color colour = side == 0 ? S::Home : S::Away;
            if (team.Data && !team.Data->TeamBaseColor.empty())
                ParseHexColor(team.Data->TeamBaseColor, colour);
            if (Engine::SpriteRenderer* badge = PictureOf(Presentation, side)) badge->color = colour;
            SetText(Presentation, 6 + side,
                    team.Data ? MatchText::T("TEAM_PRESENTATION", team.Data->Name, team.Data->CoachFullName)
                              : "");
            const auto skaters = RosterOrder(team);
            // The loop runs over the lines, not the skaters: spare lines are emptied so that no
            // earlier team's names stay, and skaters past the fifth are not listed. The away
            // team's third line is text 8 + 1 * 5 + 2 = 15.
            for (std::size_t k = 0; k < static_cast<std::size_t>(kRosterLines); ++k)
                SetText(Presentation, 8 + side * kRosterLines + k,
                        k < skaters.size() && skaters[k] ? RosterLine(*skaters[k]) : "");
        }
    }
    SetText(Presentation, 3, "vs");
    SetText(Presentation, 5,
            LoqVar::MATCH_LOW_HIGH_ENERGY_CONSUMPTION.Get() ? MatchText::T("MATCH_GOOD_COACH_BONUS") : "");
    Open(flow, Presentation);
}

void MatchPages::ShowSkaterSheets(InfosManager& flow, const std::string& team, const std::string& subtitle) {
    SetText(Sheets, 0, team);
    SetText(Sheets, 1, subtitle);
    // The sheets are hidden before the page opens, otherwise those left from an earlier opening
    // would show at once and not come in one by one.
    for (const auto& sheet : SkaterSheets)
        if (PlayerStatSheet* p = sheet.Get()) p->gameObject().SetActive(false);
    Open(flow, Sheets);
    // The sheets come in one after another.
    float delay = 0;
    for (const auto& sheet : SkaterSheets) {
        // Each sheet is filled straight away and only its appearance waits: the first has delay 0,
        // the second 0.03, the fourth 0.09.
        if (PlayerStatSheet* p = sheet.Get()) p->FillUp();
        // The delayed call runs after this method has returned, so it holds its own Ref and checks
        // that the sheet is still there.
        Engine::Ref<PlayerStatSheet> ref = sheet;
        Engine::Tweens()
            .DelayedCall(delay,
                         [ref] {
                             if (PlayerStatSheet* p = ref.Get()) p->gameObject().SetActive(true);
                         })
            .SetTarget(InstanceId());
        delay += 0.03f;
    }
}

std::string MatchPages::ComicCommentary(const std::string& theme) {
    // The theme must be set before the walk starts, because the runner is given only the script
    // and the theme reaches it through this variable.
    LoqVar::MATCH_MESSAGE_COMMAND.Set(theme);
    std::shared_ptr<const KX::Loquent::Dialogue> script =
        LogicDialogue::Named("Match Comic Commentary").Get();
    if (!script) {
        Engine::Log::Warning("match pages: the dialogue \"Match Comic Commentary\" is not loaded");
        return {};
    }
    // A failing script is logged and gives an empty text, so the commentator's page still opens.
    // The result is also empty when the walk does not start, or when its first content has no
    // text.
    try {
        KX::Loquent::DialogueRunner walk(script);
        if (!walk.Start()) return {};
        const auto& contents = walk.parsedContents();
        return !contents.empty() && contents.front().parsedText ? *contents.front().parsedText
                                                                : std::string();
    } catch (const std::exception& e) {
        Engine::Log::Error("match pages: the comic commentary stopped on " + theme + ": " + e.what());
        return {};
    }
}

void MatchPages::ShowCommentator(InfosManager& flow, const std::string& theme, bool preJam) {
    SetText(Commentator, 0, ComicCommentary(theme));
    MatchManager* mm = MM();
    // Text 1 stands for the whole score group: its parent is switched, so without a match the
    // names, scores and jam number placed under it disappear together instead of showing old
    // values.
    if (Commentator.texts.size() > 1)
        if (Engine::WorldText* t = Commentator.texts[1].Get())
            if (Engine::GameObject* scores = t->gameObject().Parent()) scores->SetActive(mm != nullptr);
    if (mm) {
        SetText(Commentator, 1, NameOf(mm->Home));
        SetText(Commentator, 2, MatchText::Str(mm->Home.Score));
        SetText(Commentator, 3, NameOf(mm->Away));
        SetText(Commentator, 4, MatchText::Str(mm->Away.Score));
        // The jam about to be played, or the one just played; never past the match's last.
        const int n = std::clamp(preJam ? mm->NumberOfJamsCompleted + 1 : mm->NumberOfJamsCompleted, 1,
                                 std::max(1, mm->Params.TOT_JAMS_IN_MATCH));
        SetText(Commentator, 5, MatchText::T("JAM_JAM") + " " + MatchText::Str(n));
    }
    // The surprised face appears only after a jam with the home team behind in the match; a draw
    // counts as happy.
    if (Engine::SpriteRenderer* face = PictureOf(Commentator, 0))
        face->sprite = preJam || !mm || mm->Home.Score >= mm->Away.Score ? "match/commentator_happy"
                                                                         : "match/commentator_surprised";
    Open(flow, Commentator);
}

void MatchPages::ShowControlsExplain(InfosManager& flow) {
    Open(flow, Controls);
}

void MatchPages::ShowAdvert(InfosManager& flow, const std::string& text) {
    SetText(Advert, 0, text);
    Open(flow, Advert);
}

// The flow's stored close is left in place; running it later only switches off a page that is
// already hidden.
void MatchPages::HideAdvert() {
    SetShown(Advert.root, false);
}

void MatchPages::ShowJamOver(InfosManager& flow) {
    MatchManager* mm = MM();
    // After a loss by exhaustion the headline is emptied rather than left alone, as the label may
    // still hold the text of an earlier jam.
    SetText(JamOver, 0, mm && mm->LostByExhaustion ? "" : MatchText::T("JAM_IS_OVER"));
    // The jam's own points, home first.
    std::string scores;
    // PartialScores is keyed from 0, so after three completed jams the last one is under key 2.
    // The completed count must therefore already include this jam; when no entry is found the line
    // stays empty.
    if (mm)
        if (auto it = mm->PartialScores.find(mm->NumberOfJamsCompleted - 1); it != mm->PartialScores.end())
            scores = NameOf(mm->Home) + "  " + Score(it->second[0], it->second[1]) + "  " + NameOf(mm->Away);
    SetText(JamOver, 1, scores);
    Open(flow, JamOver);
}

std::vector<const SlidingEntity*> MatchPages::RosterOrder(const Team& team) {
    std::vector<const SlidingEntity*> out;
    for (const SlidingEntity* s : team.GetAllTeam())
        if (s) out.push_back(s);
    // The jammer first, then the pivot, then the blockers as the team holds them.
    std::stable_sort(out.begin(), out.end(), [](const SlidingEntity* a, const SlidingEntity* b) {
        auto rank = [](const SlidingEntity* s) {
            return s->IsJammer() ? 0 : PlayerStatSheet::RoleOf(*s)[0] == 'P' ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    return out;
}

// With 10 jams and 4 completed, 4 - 5 / 2 = 2, so the rows show jams 3 to 7 with the coming fifth
// in the middle. At the start the result is held at 0, and near the end at 10 - 5 = 5, so the rows
// stay full.
int MatchPages::FirstJamRow(int jams, int completed) {
    if (jams <= kJamRows) return 0;
    // The jam about to be played sits in the middle rows while there are jams on both sides.
    return std::clamp(completed - kJamRows / 2, 0, jams - kJamRows);
}

// Text 0 is the title, each row then has three texts (jam, outcome, score), and the total's label
// and score come last. The layout must add them in this order.
void MatchPages::ShowMatchState(InfosManager& flow) {
    MatchManager* mm = MM();
    if (mm) {
        const int jams = mm->Params.TOT_JAMS_IN_MATCH;
        const int first = FirstJamRow(jams, mm->NumberOfJamsCompleted);
        for (int k = 0; k < kJamRows; ++k) {
            const int j = first + k;
            // Row 2, the third, starts at 1 + 3 * 2 = 7: its jam label is text 7, its outcome 8
            // and its score 9.
            const auto base = static_cast<std::size_t>(1 + 3 * k);
            Engine::WorldText* label =
                base < MatchState.texts.size() ? MatchState.texts[base].Get() : nullptr;
            Engine::GameObject* row = label ? label->gameObject().Parent() : nullptr;
            // The row is reached through its first label's parent. It is switched both ways, so a
            // row hidden for a short match comes back for a longer one.
            if (row) row->SetActive(j < jams);
            if (j >= jams) continue;
            // The jam about to be played stands out.
            if (Engine::SpriteRenderer* card = PictureOf(MatchState, static_cast<std::size_t>(k)))
                card->color = j == mm->NumberOfJamsCompleted ? S::Accent : S::PanelShade;
            SetText(MatchState, base, MatchText::T("JAM_JAM") + " " + MatchText::Str(j + 1));
            // A jam counts as played when it has an entry here, not by comparing it with the
            // completed count.
            auto it = mm->PartialScores.find(j);
            if (it == mm->PartialScores.end()) {
                SetText(MatchState, base + 1, MatchText::T("MATCH_JAM_TOBEPLAYED"));
                SetColour(MatchState, base + 1, S::Neutral);
                SetText(MatchState, base + 2, "-");
                continue;
            }
            // Home comes first in the pair, so winning and losing are told from the home team's
            // side.
            const auto [h, a] = it->second;
            SetText(MatchState, base + 1,
                    MatchText::T(h > a    ? "MATCH_PARTIAL_WINNING"
                                 : h == a ? "MATCH_PARTIAL_DRAW"
                                          : "MATCH_PARTIAL_LOSING"));
            // The outcome's colour is set in both branches, since the same row may have shown
            // another jam, or this one unplayed, at the last opening.
            SetColour(MatchState, base + 1,
                      h > a    ? Named(&GlobalUISettings::Green, S::Good)
                      : h == a ? Named(&GlobalUISettings::Pistacho, S::Good)
                               : Named(&GlobalUISettings::Red, S::Bad));
            SetText(MatchState, base + 2, Score(h, a));
        }
        SetText(MatchState, 0, MatchText::T("MATCH_STATS"));
        // The total's texts follow the last row, at 1 + 3 * 5 = 16 and 17, and move with kJamRows.
        SetText(MatchState, 1 + 3 * kJamRows, MatchText::T("MATCH_STATS_TOTAL"));
        SetText(MatchState, 2 + 3 * kJamRows, Score(mm->Home.Score, mm->Away.Score));
    }
    Open(flow, MatchState);
}

void MatchPages::ShowEndResult(InfosManager& flow) {
    MatchManager* mm = MM();
    if (mm) {
        // Exhaustion is tested first because it loses the match whatever the score, but only when
        // the exhausted skater is a home one. In other cases the final scores decide.
        const char* key = mm->LostByExhaustion && mm->ExhaustedSkater && mm->ExhaustedSkater->IsHome()
                              ? "MATCH_LOST_EXH_EXCL"
                          : mm->Home.Score > mm->Away.Score  ? "MATCH_WON_EXCL"
                          : mm->Home.Score == mm->Away.Score ? "MATCH_DRAW_EXCL"
                                                             : "MATCH_LOST_EXCL";
        SetText(EndGame, 0, MatchText::T(key));
        SetText(EndGame, 1, Score(mm->Home.Score, mm->Away.Score));
        SetText(EndGame, 2, NameOf(mm->Home) + "  -  " + NameOf(mm->Away));
    }
    SFAudioManager::Crossfade("MATCH_END_MUSIC", false, 0.5f);
    Open(flow, EndGame);
}

// This takes no flow and stores no close, so the flow's next advance does not take the cover away.
void MatchPages::ShowLeaving() {
    TranslateLabels();
    SetShown(Leaving.root, true);
}

void MatchPages::ShowFailure(const std::string& why, std::function<void()> back) {
    TranslateLabels();
    SetText(Failure, 1, why);
    // The way back is stored before the page is shown, so it is in place by the time the page can
    // be used. It replaces that of an earlier failure.
    FailureBack = std::move(back);
    SetShown(Failure.root, true);
}

// The skaters are read at each showing, so a changed line-up is picked up; hiding leaves the texts
// and pictures as they are.
void MatchPages::ShowLineUp(bool shown) {
    if (shown)
        if (MatchManager* mm = MM()) {
            // Dera, Zarezu, Zidevize, Duvodo and Vira: the jammer, the pivot, the first, second
            // and third blockers.
            const SlidingEntity* skaters[] = {mm->Home.TheJammer, &mm->Home.GetPivot(), &mm->Home.GetFirst(),
                                              &mm->Home.GetSecond(), &mm->Home.GetThird()};
            // One index serves the skater, her text and her picture, so the layout must keep the
            // order of the array above.
            for (std::size_t k = 0; k < 5; ++k) {
                const SlidingEntity& s = *skaters[k];
                // Unlike the roster lines, an empty short name falls back to Name here. The
                // nickname goes on a second line in quotes, even when it equals the name.
                const std::string shortName = s.ShortName.empty() ? s.Name : s.ShortName;
                SetText(LineUp, k, shortName + "\n\"" + (s.Nick.empty() ? s.Nickname : s.Nick) + "\"");
                if (Engine::SpriteRenderer* avatar = PictureOf(LineUp, k)) avatar->sprite = AvatarOf(s);
            }
        }
    SetShown(LineUp.root, shown);
}

// The text is written when hiding too, so a call with an empty text and false also clears the
// label.
void MatchPages::ShowJamDetails(const std::string& text, bool shown) {
    SetText(JamDetails, 0, text);
    SetShown(JamDetails.root, shown);
}

// ---- read-outs

std::string MatchPages::ShownPage() const {
    // The feedback card is not one of the pages below, so it is asked first and wins over any page
    // that is open beneath it.
    if (const JamFeedbackManager* feedback = JamFeedbackManager::I(); feedback && feedback->Shown())
        return "JamTutorial";
    // The first active page in this order is reported, by the name of its root object. The line-up
    // and the jam details are not in the list, so they do not count as the shown page.
    const Page* pages[] = {&Trip,    &Presentation, &Sheets,  &Commentator, &Controls, &Advert,
                           &JamOver, &MatchState,   &EndGame, &Leaving,     &Failure};
    for (const Page* p : pages)
        if (const Engine::GameObject* o = p->root.Get(); o && o->activeSelf()) return o->name();
    for (const Page& p : TutorialSteps)
        if (const Engine::GameObject* o = p.root.Get(); o && o->activeSelf()) return o->name();
    return {};
}

// The page is found by its root's name whether or not it is shown, so a hidden page gives the
// texts it was last filled with. Each text ends with a line break, empty ones included.
std::string MatchPages::PageText(const std::string& name) const {
    auto join = [](const Page& p) {
        std::string out;
        for (const auto& t : p.texts)
            if (const Engine::WorldText* w = t.Get()) out += w->text() + "\n";
        return out;
    };
    const Page* pages[] = {&Trip,    &Presentation, &Sheets,  &Commentator, &Controls, &Advert,
                           &JamOver, &MatchState,   &EndGame, &Leaving,     &Failure};
    for (const Page* p : pages)
        if (const Engine::GameObject* o = p->root.Get(); o && o->name() == name) return join(*p);
    for (const Page& p : TutorialSteps)
        if (const Engine::GameObject* o = p.root.Get(); o && o->name() == name) return join(p);
    return {};
}

} // namespace SF
