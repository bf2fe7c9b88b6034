// How the commentator's pop-ups and the notice are laid out: the pop-ups in the infield of the
// track (the commentator's face, the text, and for a message about a skater or the coach a second
// picture), the notice in the bottom-right corner beside the energy panel.
#include "app/ui/Layout.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchStyle.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

// The pop-up's width and height. The band, the pictures and the text widths below are worked out
// from them, so these follow when the card is resized; the texts' own offsets are separate
// numbers.
constexpr float kWidth = 7.4f;
constexpr float kHeight = 1.3f;

// The renderer starts without a sprite. The caller keeps the returned reference's address, and the
// picture is chosen through that later.
Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, Vec2 at, float scale,
                                int order) {
    GameObject& o = Layout::Group(&parent, name, at);
    o.transform().localScale = {scale, scale, 1};
    auto* s = o.AddComponent<Engine::SpriteRenderer>();
    s->sortingOrder = order;
    return *s;
}

// Shadow, card and band take orders 10, 11 and 12 above S::kHud, so contents must use 13 or more
// to be seen over them. The band's centre is at 1.3 / 2 - 0.05 = 0.6; being 0.1 high, it ends
// level with the card's top edge at 0.65.
GameObject& Popup(GameObject& parent, const std::string& name) {
    GameObject& g = Layout::Group(&parent, name);
    Layout::Card(g, name + "Shadow", {0, -0.06f}, {kWidth, kHeight}, S::Shadow, S::kHud + 10);
    Layout::Card(g, name + "Card", {0, 0}, {kWidth, kHeight}, S::Panel, S::kHud + 11);
    Layout::Card(g, name + "Band", {0, kHeight / 2 - 0.05f}, {kWidth, 0.1f}, S::Accent, S::kHud + 12);
    return g;
}

} // namespace

// All three panels start inactive, with empty texts, and are driven through the pointers stored in
// the one MatchMessages on the root.
MatchMessages& BuildCommentator(GameObject& parent) {
    GameObject& root = Layout::Group(&parent, "Commentator", S::kCommentator);
    auto* m = root.AddComponent<MatchMessages>();

    GameObject& single = Popup(root, "CommentatorOnlyPanel");
    m->CommentatorCharacterSingleImage =
        &Picture(single, "CommentatorFace", {-kWidth / 2 + 0.62f, 0}, 1.3f, S::kHud + 13);
    // With a single picture the text may be 7.4 - 1.7 = 5.7 wide, and it is shifted right to leave
    // the face its room.
    m->SingleText = &Layout::Label(single, "CommentatorText", "", {0.55f, 0}, 0.27f, kWidth - 1.7f,
                                   TextAlignment::Left, S::kHud + 13);
    m->SingleText->color = S::Ink;
    AlphaOf(single);
    single.SetActive(false);
    m->CommentatorOnlyPanel = &single;

    GameObject& twin = Popup(root, "CommentatorAndSomethingPanel");
    m->CommentatorCharacterDoubleImage =
        &Picture(twin, "CommentatorFace", {-kWidth / 2 + 0.62f, 0}, 1.3f, S::kHud + 13);
    m->SecondImage = &Picture(twin, "SecondPicture", {kWidth / 2 - 0.62f, 0}, 1.3f, S::kHud + 13);
    // Here pictures stand at both ends, so the text is centred and narrowed to 7.4 - 2.9 = 4.5.
    m->DoubleText = &Layout::Label(twin, "CommentatorText", "", {0, 0}, 0.27f, kWidth - 2.9f,
                                   TextAlignment::Center, S::kHud + 13);
    m->DoubleText->color = S::Ink;
    AlphaOf(twin);
    twin.SetActive(false);
    m->CommentatorAndSomethingPanelFirst = &twin;

    // The notice hangs from the parent, not from the commentator's root, so S::kNotice is measured
    // from the parent and switching the root off would not hide it.
    GameObject& notice = Layout::Group(&parent, "BonusNotice", S::kNotice);
    Layout::Card(notice, "NoticeShadow", {0, -0.05f}, {2.9f, 1.12f}, S::Shadow, S::kHud + 10);
    Layout::Card(notice, "NoticeCard", {0, 0}, {2.9f, 1.12f}, S::Ink, S::kHud + 11);
    m->BonusTeamIcon = &Picture(notice, "NoticeIcon", {-1.05f, 0}, 1.0f, S::kHud + 12);
    m->BonusFirstText = &Layout::Label(notice, "NoticeFirst", "", {0.4f, 0.2f}, 0.2f, 1.9f,
                                       TextAlignment::Left, S::kHud + 12);
    m->BonusFirstText->color = S::White;
    m->BonusSecondText = &Layout::Label(notice, "NoticeSecond", "", {0.4f, -0.18f}, 0.26f, 1.9f,
                                        TextAlignment::Left, S::kHud + 12);
    m->BonusSecondText->color = S::Accent;
    AlphaOf(notice);
    notice.SetActive(false);
    m->BonusOrStopEnableMessage = &notice;
    return *m;
}

} // namespace SF
