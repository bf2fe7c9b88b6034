/*
 * Opens, fills and closes the inventory panel, and handles drops and remarks. Both Show functions
 * end in DoShow, which stores the drop place in focusedLocation; DrawInventory reads it to enable
 * the drop buttons, and DropObject puts the object there. DrawInventory also binds each widget to
 * an object, and DoChat relies on that binding. An open panel counts as one hold in
 * TransitionManager, and the showing flag pairs that hold with a single release, in Close or in
 * OnDestroy.
 */
#include "world/VidoInventory.h"

#include "app/Hooks.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/Actor.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "story/DialogueParser.h"
#include "story/Dramaturg.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/News.h"
#include "story/StoryAssets.h"
#include "story/StoryRun.h"
#include "story/StoryShell.h"
#include "world/RoomExplorer.h"
#include "world/SceneSingleton.h"
#include "world/WorldLocation.h"
#include "world/WorldState.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

namespace {
// A text reference's text, or `fallback` when it cannot be read.
std::string TextOf(const std::string& reference, const std::string& fallback) {
    // Assignments in the text are ignored here, since drawing a label is not a step of the story.
    KX::Loquent::DialogueReference ref = DialogueByName(reference);
    return KX::Loquent::NodeTexts::GetNodeText(ref, KX::Loquent::StringParserMode::IgnoreAssignments, false)
        .value_or(fallback);
}
} // namespace

void VidoInventoryManager::Awake() {
    duplicate_ = !ClaimSceneSingleton(instance_, this, "VidoInventoryManager");
}

void VidoInventoryManager::OnDestroy() {
    // A panel closed by a scene change gives its hold on the story clock back.
    if (!duplicate_ && showing)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
}

bool VidoInventoryManager::HasCard(const char* id) {
    StoryRun* run = StoryRun::Current();
    InventoryObject* card = run ? run->FindObject(id) : nullptr;
    // The check that Vido exists matters: without it, a card nobody holds would compare null with
    // null and count as hers.
    return card && NPC::Vido() && card->GetInPossessionOf() == NPC::Vido();
}

bool VidoInventoryManager::DropAllowedAt(std::optional<WorldLocationName> where) {
    if (!where) return false;
    const WorldLocation* place = WorldLocations::Get().FindLocation(*where);
    if (!place || place->LocationSize != WorldLocation::Size::ROOM) return false;
    const NPC* owner = place->Owner();
    // LatestVisited stands for where the owner is. If the owner's last visited place is this very
    // room, the drop is refused; once it is another place, the drop is allowed.
    return !owner || owner == NPC::Vido() || owner->LatestVisited != *where;
}

void VidoInventoryManager::ShowWithDrop() {
    std::optional<WorldLocationName> target;
    // Outside the WORLD scene the target stays empty, so the panel still opens but offers no drop.
    const DramaturgServices* director = DramaturgServices::I();
    if (director && director->CurrentFocusedScene == DramaturgTypes::FocusedScene::WORLD && NPC::Vido())
        target = NPC::Vido()->LatestVisited;
    if (Shell().Transitioning()) return;
    DoShow(target);
}

void VidoInventoryManager::ShowNoDrop() {
    if (Shell().Transitioning()) return;
    DoShow(std::nullopt);
}

void VidoInventoryManager::DoShow(std::optional<WorldLocationName> whereToDrop) {
    // A second call while the panel is open must stop before the hold is added, or one Close would
    // leave a hold behind.
    if (showing) return;
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsAdd();
    showing = true;
    focusedLocation = whereToDrop;
    if (Engine::WorldText* d = Description.Get()) d->SetText(TextOf(Label, ""));
    if (Engine::WorldText* t = ItemsTitle.Get()) t->SetText(BW::I18n::T("INVENTORY_ITEMS"));
    if (Engine::WorldText* t = CardsTitle.Get()) t->SetText(BW::I18n::T("INVENTORY_CARDS"));
    if (Engine::WorldText* t = QuestTitle.Get()) t->SetText(BW::I18n::T("INVENTORY_QUESTS"));
    if (Engine::WorldText* t = ItemsExplain.Get()) t->SetText(BW::I18n::T("INVENTORY_ITEMS_EXPLAIN"));
    for (const Item& item : InventoryItems)
        if (Engine::WorldText* drop = item.DropLabel.Get()) drop->SetText(BW::I18n::T("INVENTORY_DROP"));
    PrepareAllQuestsButton();
    Shell().PlayAudio("OPENING", false);
    // Drawing comes after focusedLocation is set, because the drop buttons depend on it, and
    // before the panel is activated, so it appears already filled.
    DrawInventory();
    if (Engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
}

void VidoInventoryManager::DrawInventory() {
    // Clearing this lets DoChat answer again after a redraw, even if a remark was still up.
    answering = false;
    HideAllQuests();
    for (std::size_t i = 0; i < InventoryItems.size(); ++i) {
        Item& item = InventoryItems[i];
        item.Object = nullptr;
        if (Engine::GameObject* remark = item.Remark.Get() ? &item.Remark->gameObject() : nullptr)
            remark->SetActive(false);
        // The news widget keeps its root and button as they are, since no held object ever fills
        // it.
        if (static_cast<int>(i) == kNewsWidget) continue;
        if (Engine::GameObject* root = item.Root.Get()) root->SetActive(false);
        // Out of the focus ring too, and no drop bound to an object from an earlier draw.
        if (SpriteButton* button = item.Button.Get()) button->EnableOrDisable(false);
        if (SpriteButton* drop = item.Drop.Get()) {
            drop->EnableOrDisable(false);
            drop->onClick = nullptr;
        }
    }
    const bool dropAllowed = DropAllowedAt(focusedLocation);
    if (Engine::WorldText* explain = ItemsExplain.Get()) explain->gameObject().SetActive(!dropAllowed);
    bool inRoom = false;
    if (focusedLocation)
        if (const WorldLocation* place = WorldLocations::Get().FindLocation(*focusedLocation))
            inRoom = place->LocationSize == WorldLocation::Size::ROOM;
    // True with no place at all, or in a room that refuses the drop. A place that is not a room
    // gives false, even though dropAllowed is false there too.
    LoqVar::INVENTORY_LOCATION_DISABLED.Set(!focusedLocation || (inRoom && !dropAllowed));

    if (static_cast<int>(InventoryItems.size()) > kNewsWidget)
        if (Engine::WorldText* news = InventoryItems[kNewsWidget].Name.Get())
            news->SetText(BW::I18n::T("NEWS"));

    std::size_t widget = 0;
    const std::vector<InventoryObject*> held =
        NPC::Vido() ? NPC::Vido()->Inventory() : std::vector<InventoryObject*>{};
    for (InventoryObject* object : held) {
        // The news widget is skipped before the bounds check. With five widgets, four objects land
        // in 0, 1, 3 and 4; a fifth finds the counter at 5 and is not drawn.
        if (static_cast<int>(widget) == kNewsWidget) ++widget;
        if (widget >= InventoryItems.size()) break;
        Item& item = InventoryItems[widget++];
        item.Object = object;
        // The object's ID is shown when its display name cannot be read.
        if (Engine::WorldText* name = item.Name.Get())
            name->SetText(TextOf(object->Asset().DisplayName, object->ID()));
        if (SpriteButton* button = item.Button.Get())
            if (Engine::SpriteRenderer* picture = button->Sprite.Get())
                picture->sprite = object->Asset().SpriteForInventoryPanel;
        if (SpriteButton* drop = item.Drop.Get()) {
            drop->gameObject().SetActive(dropAllowed);
            drop->EnableOrDisable(dropAllowed);
            // The handler keeps a bare pointer to the object, which is why each draw clears it
            // before binding anew.
            drop->onClick = [this, object] { DropObject(*object); };
        }
        if (SpriteButton* button = item.Button.Get()) button->EnableOrDisable(true);
        if (Engine::GameObject* root = item.Root.Get()) root->SetActive(true);
    }
    DrawCards();

    // The newest quests that have a title and a picture.
    for (const auto& placeholder : QuestPlaceholders)
        if (Engine::WorldText* text = placeholder.Get()) text->gameObject().SetActive(false);
    const DramaturgServices* director = DramaturgServices::I();
    std::size_t shown = 0;
    // Walks from the back of the list. A quest lacking a description or image uses up no
    // placeholder: if the last entry has no image, the one before it takes placeholder 0.
    if (director)
        for (auto it = director->Achievements.rbegin();
             it != director->Achievements.rend() && shown < QuestPlaceholders.size(); ++it) {
            if (it->Description.empty()) {
                KX::Debugging::Qologger::LogWarning("QUESTS", "Quest without description!!!");
                continue;
            }
            if (it->Image.empty()) continue;
            if (Engine::WorldText* text = QuestPlaceholders[shown++].Get()) {
                text->SetText(it->Description);
                text->gameObject().SetActive(true);
            }
        }
}

void VidoInventoryManager::Close() {
    // Makes a repeated Close harmless to the panel count. Clearing showing also stops OnDestroy
    // from releasing the hold a second time.
    if (!showing) return;
    showing = false;
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
    if (Engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void VidoInventoryManager::DropObject(InventoryObject& object) {
    if (!focusedLocation) return;
    // Owner, visibility and place are all changed before the explorer and the world model are
    // called, so both work on the object's new state.
    object.SetInPossessionOf(nullptr);
    object.Hidden = false;
    object.CurrentLocation = *focusedLocation;
    object.LatestSetInSlot = -1;
    LocationExplorer::Dropped(object);
    if (WorldModel* world = WorldModel::I()) world->AlignWorldAndLoquentVars();
    // The panel is closed rather than redrawn; the next opening draws the remaining objects.
    Close();
}

std::vector<std::string> VidoInventoryManager::AskItem(const std::string& itemId) {
    // Must be set before the parse, because the reactions dialogue picks its remark by this
    // variable. It keeps the value afterwards.
    LoqVar::INVENTORY_ID.Set(itemId);
    std::vector<std::string> lines;
    KX::Loquent::DialogueReference reference = DialogueByName(ItemReactions);
    const std::optional<ParsedDialogue> said = DialogueParser::Parse(reference);
    if (!said) return lines;
    // Only lines spoken by SYSTEM are kept; entries with no actor are skipped. A failed parse has
    // already returned an empty list.
    for (const auto& [actor, texts] : said->ActorTexts)
        if (actor && actor->name == "SYSTEM") lines.insert(lines.end(), texts.begin(), texts.end());
    return lines;
}

void VidoInventoryManager::DoChat(int index) {
    // Handled before the answering check, so the news opens even while a remark is showing.
    if (index == kNewsWidget) {
        if (NewsManager* news = NewsManager::I()) news->Show();
        return;
    }
    if (answering || index < 0 || index >= static_cast<int>(InventoryItems.size())) return;
    Item& item = InventoryItems[static_cast<std::size_t>(index)];
    if (!item.Object) return;
    // Blocks further remarks until the delayed call below, or a new draw, clears it.
    answering = true;
    std::string text;
    // Lines are joined with a break between them and none at the start: "A" and "B" become "A", a
    // line break, then "B".
    for (const std::string& line : AskItem(item.Object->ID()))
        text += (text.empty() ? "" : "\n") + line;
    Engine::WorldText* remark = item.Remark.Get();
    if (remark) {
        remark->SetText(text);
        remark->gameObject().SetActive(true);
    }
    Engine::Ref<Engine::WorldText> balloon = item.Remark;
    Engine::Ref<VidoInventoryManager> self = this;
    // Scheduled even when the widget has no balloon, since otherwise answering would stay set
    // until the next draw. Balloon and manager are checked separately because either may be gone
    // when the two seconds are over.
    Engine::Tweens().DelayedCall(kRemarkHidesAfter, [self, balloon] {
        if (Engine::WorldText* r = balloon.Get()) r->gameObject().SetActive(false);
        if (VidoInventoryManager* me = self.Get()) me->answering = false;
    });
}

} // namespace SF
