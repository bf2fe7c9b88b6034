/*
 * Turns a tag from a script into its effects on the story: objects change hands or places,
 * variables are set, scene objects are shown or hidden, and esteem, diary and message feed are
 * updated. FireEvent is the way in. Plain object changes are data in Beats(), written by Apply;
 * the chain of branches adds what a table cannot express, and a tag without a branch falls through
 * to its table rows. The code also runs outside the house scene, so scene objects and managers are
 * tested before use. Delayed steps look their objects up again when they fire, because the scene
 * may have changed meanwhile.
 */
#include "world/StorySpecialEvents.h"

#include <algorithm>

#include <fmt/format.h>

#include <functional>
#include <map>

#include "app/settings/SettingsManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/input/InputCollectRaise.h"
#include "story/Dramaturg.h"
#include "story/EmotionalChange.h"
#include "story/InventoryObject.h"
#include "story/LeagueTeam.h"
#include "story/LogCollectorDrawer.h"
#include "story/MatchResults.h"
#include "story/MentalStateChanger.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryRun.h"
#include "story/StoryShell.h"
#include "world/CharacterManager.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"
#include "world/WorldState.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using L = WorldLocationName;
using Change = StorySpecialEvents::ObjectChange;

namespace {

// An owner of kNobody takes the object from whoever holds it, while an empty optional {} leaves
// the owner as it is. The two must not be swapped in the table.
constexpr std::string_view kNobody = "";

// The cat and its double both lie in the basement, free.
const std::vector<Change> kBothCatsInBasement = {
    {"CAT", true, kNobody, L::HOUSE_BASEMENT, false, {}},
    {"FAKE_CAT", true, kNobody, L::HOUSE_BASEMENT, false, {}},
};

// Built on the first call and kept for the run. The keys are views, so they must refer to text
// that lives as long, as the literals here do. A new row works without touching FireEvent unless
// its tag has a branch there; that branch must then call objects() itself.
const std::map<std::string_view, std::vector<Change>>& Beats() {
    static const std::map<std::string_view, std::vector<Change>> beats = {
        {"CAT_BOTH_BASEMENT", kBothCatsInBasement},
        {"CAT_HIDE", {{"CAT", false, {}, {}, {}, {}}}},
        {"CAT_FORCE_REMOVE", {{"CAT", true, kNobody, L::HOUSE_ZAREZU, {}, {}}}},
        {"CAT_DIED", {{"CAT", {}, {}, L::COLISEUM_ARENA, {}, L::COLISEUM_ARENA}}},
        {"CAT_EMBALMED", {{"CAT", true, kNobody, L::HOUSE_ZAREZU, true, L::HOUSE_ZAREZU}}},
        {"ZAREZU_GRABS_CAT", {{"CAT", {}, kNobody, L::HOUSE_ZAREZU, true, {}}}},
        {"DROP_CAT_ZAREZU", {{"CAT", {}, kNobody, L::HOUSE_ZAREZU, {}, {}}}},
        {"VIDO_GETS_CAT", {{"CAT", true, "VIDO", L::NONE, {}, {}}}},
        {"FAKE_CAT_HIDE", {{"FAKE_CAT", false, kNobody, {}, {}, {}}}},
        {"RESET_FAKE_CAT_TO_BOBBY",
         {{"CAT", {}, kNobody, {}, {}, {}}, {"FAKE_CAT", false, kNobody, {}, true, {}}}},
        {"USE_CODE_BASEMENT", {{"WINNING_CODE", false, kNobody, {}, {}, {}}}},
        {"RESET_CODE_BASEMENT", {{"WINNING_CODE", true, kNobody, L::HOUSE_BASEMENT, true, {}}}},
        {"TRAITOR_CONTRACT", {{"TRAITOR_CONTRACT", true, kNobody, L::HOUSE_LIVING, true, {}}}},
        {"TRAITOR_CONTRACT_KILLED", {{"TRAITOR_CONTRACT", false, kNobody, {}, {}, {}}}},
        {"ZAREZU_GOT_ORB", {{"ORB", true, "ZAREZU", L::HOUSE_ZAREZU, {}, {}}}},
        {"CREATE_EXTINGUISHER",
         {{"FIRE_EXTINGUISHER", true, kNobody, L::HOUSE_BASEMENT, true, {}},
          {"CAT", false, kNobody, {}, {}, {}},
          {"FAKE_CAT", false, kNobody, {}, {}, {}}}},
        {"REMOVE_EXTINGUISHER", {{"FIRE_EXTINGUISHER", false, {}, {}, {}, {}}}},
        {"ENABLE_ANNES_TABLET", {{"ANNESTABLET", true, kNobody, L::HOUSE_DERA, true, {}}}},
        {"ZAREZU_GETS_SKATES", {{"SKATES", {}, "ZAREZU", L::HOUSE_ZAREZU, {}, {}}}},
        {"DERA_GETS_SKATES", {{"SKATES", true, "DERA", L::HOUSE_DERA, true, {}}}},
        {"ALL_CARDS",
         {{"SOFT_RIVALS", {}, "VIDO", {}, {}, {}},
          {"MAGIC_MILK", {}, "VIDO", {}, {}, {}},
          {"INVINCIBLE_30", {}, "VIDO", {}, {}, {}},
          {"FRIENDLY_REFEREE", {}, "VIDO", {}, {}, {}},
          {"ENERGY_BONUS", {}, "VIDO", {}, {}, {}}}},
    };
    return beats;
}

// The three texts are used differently: Object is an inventory id, Image is passed on as it
// stands, and Text is a translation key.
struct Card {
    const char *Object, *Image, *Text;
};
// Looked up by FireEvent after the branches above it. A new card needs its tag in KnownTags too,
// or each win logs a warning.
const std::map<std::string_view, Card> kCardsWon = {
    {"MATCH_WON_ENERGY_BONUS", {"ENERGY_BONUS", "ENERGY_BONUS_CARD", "ENERGY_BONUS_CARD_WON"}},
    {"MATCH_WON_MAGIC_MILK", {"MAGIC_MILK", "MAGIC_MILK_CARD", "MAGIC_MILK_CARD_WON"}},
    {"MATCH_WON_SOFT_RIVALS", {"SOFT_RIVALS", "SOFT_RIVALS_CARD", "SOFT_RIVALS_CARD_WON"}},
    {"MATCH_WON_FRIENDLY_REFEREE",
     {"FRIENDLY_REFEREE", "FRIENDLY_REFEREE_CARD", "FRIENDLY_REFEREE_CARD_WON"}},
    {"MATCH_WON_INVINCIBLE_30", {"INVINCIBLE_30", "INVINCIBLE_30_CARD", "INVINCIBLE_30_CARD_WON"}},
};

// The WorldState's object is used when there is one, else that of the current story run, which
// must then exist. The result is a reference, so what callers write changes the story itself.
InventoryObject& StoryObject(const char* id) {
    return WorldState::I() ? WorldState::I()->Get(id) : StoryRun::Current()->GetObject(id);
}

// Callers run this after their object changes, so that it works on the new owner and place.
// Without a WorldModel it does nothing.
void Align() {
    if (WorldModel* world = WorldModel::I()) world->AlignWorldAndLoquentVars();
}

// An empty or expired reference is skipped, which lets beats that touch scene objects run where
// those objects are absent.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// The feed is looked up when the delay ends, not when it is set, so a feed replaced or closed in
// between does no harm.
void ForceFeedStepLater(float seconds) {
    Engine::Tweens().DelayedCall(seconds, [] {
        if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) feed->ForceOneStep();
    });
}

bool HouseRuns() {
    return WorldManager::I() != nullptr;
}

// Changes only the story's record and moves no figure in the house. Null entries are skipped, so
// callers can pass the NPC lookups straight in.
void SetLastVisited(std::initializer_list<NPC*> who, L where) {
    for (NPC* npc : who)
        if (npc) npc->LatestVisited = where;
}

} // namespace

// An unknown tag gets a shared empty list, so callers can loop over the result without a test.
const std::vector<Change>& StorySpecialEvents::ObjectBeats(std::string_view tag) {
    static const std::vector<Change> none;
    const auto it = Beats().find(tag);
    return it == Beats().end() ? none : it->second;
}

// Writes just the fields that are given. A row of ALL_CARDS gives an owner and nothing else, so
// the card goes to VIDO while its existence, places and hidden state stay. An owner's name must
// belong to an NPC, since the lookup result is used as a reference.
void StorySpecialEvents::Apply(const ObjectChange& change) {
    InventoryObject& object = StoryObject(change.Id);
    if (change.Exists) object.Exists = *change.Exists;
    if (change.Owner)
        object.SetInPossessionOf(change.Owner->empty() ? nullptr : &NPC::GetNPCFromName(*change.Owner, true));
    if (change.Initial) object.InitialLocation = *change.Initial;
    // Written after the owner, so a place given in the change is the last word on where the object
    // is.
    if (change.Location) object.CurrentLocation = *change.Location;
    if (change.Hidden) object.Hidden = *change.Hidden;
}

// A second copy returns before SpecialEvents::Awake. It may still be started before it is gone,
// which is why Start tests duplicate_ as well.
void StorySpecialEvents::Awake() {
    if (SpecialEvents::I() && SpecialEvents::I() != this) {
        duplicate_ = true;
        Engine::Log::Info("StorySpecialEvents DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    SpecialEvents::Awake();
}

// Both props begin hidden; FIRE_AT_ZAREZU and ADD_MOUSTACHE bring them out.
void StorySpecialEvents::Start() {
    if (duplicate_) return;
    Show(FireAtZarezu, false);
    Show(MoustacheVido, false);
}

// Takes both objects from whoever holds them and gives each a fixed place again, so a beat that
// calls this does not depend on what the player did with them.
void StorySpecialEvents::RemoveOrbAndSkates() {
    Apply({"ORB", false, kNobody, L::HOUSE_ZAREZU, {}, {}});
    Apply({"SKATES", false, kNobody, L::HOUSE_DERA, {}, {}});
}

// One key yields two texts: "CAT_GIFTED" gives the title and "CAT_GIFTED_PLOT" the plot, so a new
// entry needs both translations. The entry goes through AddIfMissing, as the same beat can be
// fired more than once.
void StorySpecialEvents::Diary(const char* key, const char* image, DramaturgTypes::SFAchievementType type) {
    DramaturgTypes::AddIfMissing(BW::I18n::T(key), image, BW::I18n::T(std::string(key) + "_PLOT"), true, type,
                                 {});
}

// For MATCH_WON_MAGIC_MILK, MAGIC_MILK goes to Vido, the image variable gets "MAGIC_MILK_CARD",
// and the text variable gets the translation of "MAGIC_MILK_CARD_WON". The message itself is not
// shown from here.
void StorySpecialEvents::CardWon(const char* object, const char* image, const char* text) {
    StoryObject(object).SetInPossessionOf(NPC::Vido());
    LoqVar::MESSAGE_IMAGE_IMAGE.Set(image);
    LoqVar::MESSAGE_IMAGE_TEXT.Set(BW::I18n::T(text));
}

// Serves just the spelling check in FireEvent. A tag left out still has its effect but logs a
// warning, so a new beat must be added here as well as to the table or the branches.
const std::vector<std::string_view>& StorySpecialEvents::KnownTags() {
    static const std::vector<std::string_view> tags = {"CAT_BOTH_BASEMENT",
                                                       "CAT_BOTH_BASEMENT_CHECK",
                                                       "CAT_HIDE",
                                                       "CAT_FORCE_REMOVE",
                                                       "CAT_DIED",
                                                       "CAT_EMBALMED",
                                                       "ZAREZU_GRABS_CAT",
                                                       "DROP_CAT_ZAREZU",
                                                       "DROP_CAT_DERA",
                                                       "VIDO_GETS_CAT",
                                                       "FAKE_CAT_HIDE",
                                                       "RESET_FAKE_CAT_TO_BOBBY",
                                                       "FOUND_DEAD_CAT",
                                                       "USE_CODE_BASEMENT",
                                                       "RESET_CODE_BASEMENT",
                                                       "TRAITOR_CONTRACT",
                                                       "TRAITOR_CONTRACT_KILLED",
                                                       "ZAREZU_GOT_ORB",
                                                       "FIRE_AT_ZAREZU",
                                                       "CREATE_EXTINGUISHER",
                                                       "REMOVE_EXTINGUISHER",
                                                       "ENABLE_ANNES_TABLET",
                                                       "ZAREZU_GETS_SKATES",
                                                       "DERA_GETS_SKATES",
                                                       "ALL_CARDS",
                                                       "MATCH_WON_ENERGY_BONUS",
                                                       "MATCH_WON_MAGIC_MILK",
                                                       "MATCH_WON_SOFT_RIVALS",
                                                       "MATCH_WON_FRIENDLY_REFEREE",
                                                       "MATCH_WON_INVINCIBLE_30",
                                                       "GIRLS_IN_ROOMS",
                                                       "GIRLS_NOT_IN_ROOMS",
                                                       "SET_VIDO_LOCATION",
                                                       "VIDO_BECOMES_INACTIVE",
                                                       "VIDO_BECOMES_ACTIVE",
                                                       "OPEN_LAUNDRY",
                                                       "CLOSE_LAUNDRY",
                                                       "HOUSE_READ_ONLY",
                                                       "ADD_MOUSTACHE",
                                                       "SET_TEAM_NAME",
                                                       "GOOD_COACH_ATTEMPT",
                                                       "GOOD_COACH",
                                                       "GOOD_COACH_FEEDBACK",
                                                       "MATCH_LOST_TEAM",
                                                       "MATCH_LOST_EXHAUSTED",
                                                       "MATCH_WON_MVP",
                                                       "LOST_TEAM_RESPECT",
                                                       "FRANK_JOKE",
                                                       "UNWANTED_LOVE"};
    return tags;
}

// Runs one beat from start to end: record the tag, check it, apply its effects, refresh the item
// box. An empty tag gives no warning and changes no object, but still passes through the lookups
// and the refresh.
void StorySpecialEvents::FireEvent(const std::string& tag) {
    LatestSpecialEvent = tag;
    // A misspelt tag in a script would otherwise pass unseen.
    if (!tag.empty() && std::find(KnownTags().begin(), KnownTags().end(), tag) == KnownTags().end())
        Engine::Log::Warning("StorySpecialEvents: no beat for the tag " + tag);
    // Looked up for every event, so a story without them fails at once whatever the tag.
    for (const char* id : {"CAT", "FAKE_CAT", "TRAITOR_CONTRACT", "WINNING_CODE"})
        (void)StoryObject(id);

    // Applies the table rows of this tag, in order. Each branch calls it where its side effects
    // need it, before or after them; it captures the tag by reference and must not outlive this
    // call.
    const auto objects = [&tag] {
        for (const Change& change : ObjectBeats(tag))
            Apply(change);
    };
    if (tag == "CAT_BOTH_BASEMENT") {
        RemoveOrbAndSkates();
        objects();
    } else if (tag == "CAT_BOTH_BASEMENT_CHECK") {
        // Acts only while FAKE_CAT does not exist, so a later check leaves alone what the story
        // has moved since. The list is named directly because this tag has no table row and
        // objects() would do nothing.
        if (!StoryObject("FAKE_CAT").Exists) {
            RemoveOrbAndSkates();
            StoryObject("FIRE_EXTINGUISHER").Exists = false;
            for (const Change& change : kBothCatsInBasement)
                Apply(change);
        }
    } else if (tag == "CAT_DIED") {
        // With an empty name the house staging skips this row of the cast, both when placing and
        // when walking, so the dead cat is not brought back as an actor.
        LoqVar::ACTOR_3.Set("");
        Show(CatSprite, false);
        Show(CatLight, false);
        Show(CatDark, true);
        // A disabled NPC is passed over when the set-up sends characters to their rooms.
        if (CharacterManager* cat = CatCharacter.Get())
            if (NPC* npc = cat->Me()) npc->Enabled = false;
        objects();
    } else if (tag == "CAT_EMBALMED") {
        objects();
        auto hint = std::make_shared<QuestBark>();
        // The plain id stands in when the NPC cannot be found, so the hint is posted either way.
        hint->ID = NPC::Shrink() ? NPC::Shrink()->ID() : "SHRINK";
        hint->Bark = BW::I18n::T("WHO_HAS_CAT_HINT");
        hint->Type = MessageType::NARRATOR_ACTOR;
        hint->Delay = kCatHintDelay; // waits in the feed's queue, which a scene change keeps
        MessageFeed::Post(std::move(hint));
        ForceFeedStepLater(kFeedStepAfter);
    } else if (tag == "ZAREZU_GRABS_CAT") {
        objects();
        Align();
    } else if (tag == "DROP_CAT_ZAREZU") {
        objects();
        Align();
    } else if (tag == "DROP_CAT_DERA") {
        InventoryObject& cat = StoryObject("CAT");
        // Vido is tested first: without him, a cat that nobody holds would compare null with null
        // and count as his. After the drop nobody holds it, so firing the tag again changes
        // nothing and adds no second entry.
        if (NPC::Vido() && cat.GetInPossessionOf() == NPC::Vido()) {
            cat.CurrentLocation = L::HOUSE_DERA;
            cat.SetInPossessionOf(nullptr);
            Align();
            LoqVar::QUEST_PARAM1.Set("DROPPED_CAT_DERA");
            Diary("CAT_GIFTED", "CatIcon", DramaturgTypes::SFAchievementType::SPECIAL);
        }
    } else if (tag == "FOUND_DEAD_CAT") {
        Diary("CAT_DEAD_FOUND", "DeadCatIcon", DramaturgTypes::SFAchievementType::SPECIAL);
    } else if (tag == "RESET_CODE_BASEMENT") {
        objects();
        // The figure is moved now, and the variable repeats the place for the next set-up, which
        // would otherwise put the first actor elsewhere. Outside the house both are skipped.
        if (HouseRuns()) {
            if (CharacterManager* boy = WorldManager::I()->FindCharacterByName("PRETTYBOY"))
                boy->SetAtLocation(L::COLISEUM_OUTSIDE_POLICE);
            LoqVar::LOCATION_ACTOR_1_SETUP.Set("COLISEUM_OUTSIDE_POLICE");
        }
    } else if (tag == "FIRE_AT_ZAREZU") {
        Show(FireAtZarezu, true);
        RemoveOrbAndSkates();
    } else if (tag == "CREATE_EXTINGUISHER") {
        objects();
        LoqVar::QUEST_PARAM2.Set("NO_ESTINGUISHER");
        RemoveOrbAndSkates();
    } else if (tag == "REMOVE_EXTINGUISHER") {
        Show(FireAtZarezu, false);
        objects();
    } else if (tag == "ZAREZU_GETS_SKATES") {
        objects();
        // The same variable tells whether the skates are taken in the tick callback of
        // InstallSkatesCallbacks; here it goes back to "false".
        LoqVar::QUEST_PARAM4.Set("false");
    } else if (tag == "DERA_GETS_SKATES") {
        objects();
        InstallSkatesCallbacks();
        // The callbacks are code and are not part of the objects' state. From the kept tag alone,
        // Reinstall can set them again without moving the skates a second time.
        if (Dramaturg* director = Dramaturg::I()) director->KeepPendingEvent(tag);
    } else if (const auto card = kCardsWon.find(tag); card != kCardsWon.end()) {
        CardWon(card->second.Object, card->second.Image, card->second.Text);
    } else if (tag == "GIRLS_IN_ROOMS") {
        SetLastVisited({NPC::Dera()}, L::HOUSE_DERA);
        SetLastVisited({NPC::Duvodo()}, L::HOUSE_DUVODO);
        SetLastVisited({NPC::Vira()}, L::HOUSE_ZAZE);
        SetLastVisited({NPC::Zidevize()}, L::HOUSE_ZIDEVIZE);
    } else if (tag == "GIRLS_NOT_IN_ROOMS") {
        // With NONE on record, a set-up that names no place for one of them does not move her to a
        // last visited spot.
        SetLastVisited({NPC::Dera(), NPC::Duvodo(), NPC::Vira(), NPC::Zidevize()}, L::NONE);
    } else if (tag == "SET_VIDO_LOCATION") {
        // His own room is the default. With "HOUSE_DERA" in the variable he goes there, and the
        // variable is emptied so that the next set-up does not use it again. A name that is no
        // place throws before he is moved and before the variable is cleared.
        L where = L::HOUSE_VIDO;
        if (const std::string setup = LoqVar::LOCATION_VIDO_SETUP.Get(); !setup.empty()) {
            const std::optional<L> parsed = ParseWorldLocationName(setup);
            if (!parsed) throw StoryError("No location with name " + setup);
            where = *parsed;
            LoqVar::LOCATION_VIDO_SETUP.Set("");
        }
        // The record is enough when no house is running. In the house, PlaceVido also stops the
        // avatar and moves it.
        SetLastVisited({NPC::Vido()}, where);
        if (HouseRuns())
            if (HouseStaging* house = HouseStaging::I()) house->PlaceVido(where);
    } else if (tag == "VIDO_BECOMES_INACTIVE") {
        // No sound is played here; the name is kept so that VidoBecomesActive knows which one to
        // fade out.
        if (WorldDirector* director = WorldDirector::I()) director->HouseSound = "HOUSE_BRIDGE";
        SetLastVisited({NPC::Vido()}, L::NONE);
    } else if (tag == "VIDO_BECOMES_ACTIVE") {
        VidoBecomesActive();
    } else if (tag == "OPEN_LAUNDRY" || tag == "CLOSE_LAUNDRY") {
        const LocationLockState lock =
            tag == "OPEN_LAUNDRY" ? LocationLockState::OPEN : LocationLockState::LOCKED;
        if (WorldModel* world = WorldModel::I()) world->SetLockState(L::HOUSE_LAUNDRY, lock);
    } else if (tag == "HOUSE_READ_ONLY") {
        Show(SettingsButton, false);
    } else if (tag == "ADD_MOUSTACHE") {
        Shell().PlayAudio("REVEALOBJ", false);
        // The delayed call takes its own copy of the reference and not `this`, so it does nothing
        // if the scene has gone before the delay ends.
        Engine::Ref<Engine::GameObject> moustache = MoustacheVido;
        Engine::Tweens().DelayedCall(kMoustacheAfter, [moustache] { Show(moustache, true); });
    } else if (tag == "SET_TEAM_NAME") {
        // The new name arrives in QUEST_PARAM1 and is consumed: the variable is cleared once the
        // team has it. A missing HOME team throws before either is touched.
        LeagueTeam* home = LeagueTeam::GetTeamByID("HOME");
        if (!home) throw StoryError("No team HOME");
        home->Name = LoqVar::QUEST_PARAM1.Get();
        LoqVar::QUEST_PARAM1.Set("");
    } else if (tag == "GOOD_COACH_ATTEMPT") {
        // Offers the chance that GOOD_COACH and GOOD_COACH_FEEDBACK later report as hit, with the
        // same event and the same 2; the calls should be changed together.
        if (StoryOutcomeManager* score = StoryOutcomeManager::I())
            score->CreateOpportunity(OpportuniyHitEvent::MATCH_MANAGEMENT, 2);
    } else if (tag == "GOOD_COACH" || tag == "GOOD_COACH_FEEDBACK") {
        if (StoryOutcomeManager* score = StoryOutcomeManager::I())
            score->DidHit(OpportuniyHitEvent::MATCH_MANAGEMENT, 2);
        if (tag == "GOOD_COACH")
            Diary("GOOD_COACH_ACHIEVEMENT", "GOOD_COACH", DramaturgTypes::SFAchievementType::MATCH);
        else
            Diary("GOOD_COACH_FEEDBACK", "GOOD_COACH_FEEDBACK", DramaturgTypes::SFAchievementType::MATCH);
    } else if (tag == "MATCH_LOST_TEAM") {
        MentalStateChanger::Esteem("ZAREZU", -1);
    } else if (tag == "MATCH_LOST_EXHAUSTED") {
        // The match leaves the character's name in the variable, so who loses esteem is decided by
        // the result, unlike the fixed name in the branch above.
        MentalStateChanger::Esteem(LoqVar::MATCH_RESULT_EXHAUSTED.Get(), -1);
    } else if (tag == "MATCH_WON_MVP") {
        MentalStateChanger::Esteem(LoqVar::MATCH_RESULT_MVP.Get(), +1);
    } else if (tag == "LOST_TEAM_RESPECT") {
        LostTeamRespect();
    } else if (tag == "FRANK_JOKE") {
        Diary("FRANK_JOKE_ACHIEVEMENT", "KitchenIcon", DramaturgTypes::SFAchievementType::SPECIAL);
    } else if (tag == "UNWANTED_LOVE") {
        Diary("UNWANTED_LOVE_ACHIEVEMENT", "BobbyIcon", DramaturgTypes::SFAchievementType::SPECIAL);
    } else {
        // Reached by tags that are only table rows, and by empty or unknown ones, for which the
        // list is empty and nothing changes.
        objects();
    }
    // Run after whichever branch was taken, since many of them change what Vido holds. A beat that
    // throws does not get here.
    if (StoryPanels* panels = StoryPanels::I()) panels->UpdateItemsInBox();
}

void StorySpecialEvents::LostTeamRespect() {
    // Every mind changes now, so a scene change cannot leave the team half offended; only the
    // cards are staggered.
    float after = 0;
    // With all five present, the cards come at 0, 1, 2, 3 and 4 times kRespectEvery. A missing NPC
    // takes no turn: without Dera, Zarezu's card is the one raised at once.
    for (NPC* npc : {NPC::Dera(), NPC::Zarezu(), NPC::Duvodo(), NPC::Zidevize(), NPC::Vira()}) {
        if (!npc) continue;
        npc->Mind.HadRelationalEpisodeWithVido(-1, "LOST_TEAM_RESPECT", true, false);
        // The delayed call keeps the id and not the pointer, and finds the NPC again when it
        // fires; if there is none by then, the card is dropped.
        const std::string id = npc->ID();
        if (after == 0) {
            EmotionEmitter::Raise(EmotionalChange::Relation(*npc, -1));
        } else {
            Engine::Tweens().DelayedCall(after, [id] {
                if (NPC* who = NPC::FindNPCFromName(id, true))
                    EmotionEmitter::Raise(EmotionalChange::Relation(*who, -1));
            });
        }
        after += kRespectEvery;
    }
}

// Setting the callbacks again replaces the former ones, so a repeated call does not double the
// bark. They capture nothing and look everything up when they run.
void StorySpecialEvents::InstallSkatesCallbacks() {
    Dramaturg* director = Dramaturg::I();
    if (!director) return;
    director->CallbacksOnReveal["SKATES"] = [] {
        Engine::Tweens().DelayedCall(kSkatesBarkAfter, [] {
            auto bark = std::make_shared<QuestBark>();
            bark->ID = NPC::Vido() ? NPC::Vido()->ID() : "VIDO";
            bark->Bark = BW::I18n::T("FOUND_STOLEN_SKATES");
            bark->Type = MessageType::BARK_CHARACTER_IN_PANEL;
            MessageFeed::Post(std::move(bark));
            ForceFeedStepLater(kFeedStepAfter);
        });
    };
    // Without a current quest only the reveal callback is set. With one, each run of this callback
    // overwrites QUEST_PARAM1, 2 and 4 from the objects, so other values written there last only
    // until the next run.
    if (Quest* quest = director->CurrentQuest)
        quest->RefillCallbackOnTick = [] {
            const InventoryObject& skates = StoryObject("SKATES");
            NPC* vido = NPC::Vido();
            LoqVar::QUEST_PARAM1.Set(skates.Hidden ? "false" : "true");
            // Skates lying at HOUSE_DERA and not held by Vido give "false". It turns "true" when
            // he holds them, even if their place still reads HOUSE_DERA, or when they are anywhere
            // else.
            const bool taken =
                (vido && skates.GetInPossessionOf() == vido) || skates.CurrentLocation != L::HOUSE_DERA;
            LoqVar::QUEST_PARAM4.Set(taken ? "true" : "false");
            LoqVar::QUEST_PARAM2.Set(vido && StoryObject("ORB").GetInPossessionOf() == vido ? "true"
                                                                                            : "false");
        };
}

// DERA_GETS_SKATES is the one tag here that leaves callbacks behind; for others there is nothing
// to restore.
void StorySpecialEvents::Reinstall(const std::string& tag) {
    if (tag == "DERA_GETS_SKATES") InstallSkatesCallbacks();
}

// Undoes what earlier steps locked: the button hidden by HOUSE_READ_ONLY and the settings
// inhibited by an episode set-up without an interactable Vido.
void StorySpecialEvents::VidoBecomesActive() {
    BW::InputCollectRaise::DoubleClickSpeedsUp = true;
    Show(SettingsButton, true);
    if (SettingsManager* settings = SettingsManager::I()) settings->InhibitSettings = false;
    if (WorldDirector* director = WorldDirector::I()) {
        // The old sound is faded before its name is overwritten; in the other order the new name
        // would be faded and the old sound left playing.
        Shell().FadeOutAudio(director->HouseSound);
        director->HouseSound = "HOUSE_1";
    }
    Shell().PlayAudio("HOUSE_INTRO_FX", false);
    Shell().PlayAudio("HOUSE_1_1", false);
    // In the house the staging has put the avatar where the story wants it; moving it or restoring
    // every figure here cuts its stepping out and leaves it half drawn.
    if (!VidoInWorld::I()) SetLastVisited({NPC::Vido()}, L::HOUSE_VIDO);
    Show(SceneFrameWiden, true);
}

} // namespace SF
