// See ScenePresentation.h.
#include "match/ui/ScenePresentation.h"

#include <exception>

#include "app/audio/AudioConfiguration.h"
#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "engine/Log.h"
#include "engine/audio/AudioManager.h"
#include "framework/input/InputCollectRaise.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AnimatorAndEffectsManager.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/InfosManager.h"
#include "match/ui/Lights.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDebugManager.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"
#include "match/ui/MatchUIState.h"
#include "match/ui/TrackView.h"

namespace SF {

namespace {

// The catalogue's record of an id, or null (logged) when there is none.
const Engine::AudioClipRecord* Record(std::string_view id) {
    // A missing root or catalogue gives null without a log line; only a failed lookup is logged.
    SFManager* root = SFManager::I();
    if (!root || !root->Audios) return nullptr;
    try {
        return root->Audios->GetAudioByName(id, root->AudioPlayed);
    } catch (const std::exception& e) {
        // The exception ends here, so an unknown id costs one sound and does not reach the caller.
        Engine::Log::Warning(std::string("match audio: ") + e.what());
        return nullptr;
    }
}

} // namespace

// Works on a copy, because the record belongs to the catalogue and a changed pitch would stay for
// later plays. The factor multiplies the record's own pitch: 1.2 in the catalogue and 1.5 asked
// give 1.8.
void PlayPitchedClip(std::string_view id, float pitch) {
    if (const Engine::AudioClipRecord* r = Record(id)) {
        Engine::AudioClipRecord pitched = *r;
        pitched.pitch *= pitch;
        Engine::TheAudio().Play(pitched, false);
    }
}

// The debug manager is told first, and also when the scene has no effects manager.
void ScenePresentation::Effect(Fx fx, int who, float arg, bool flag) {
    MatchDebugManager::Effect(fx, who);
    if (AnimatorAndEffectsManager* m = AnimatorAndEffectsManager::I()) m->Effect(fx, who, arg, flag);
}

// Like the other forwards here, it looks its target up at each call and drops the call when the
// scene has none, so the caller need not know which views exist.
void ScenePresentation::Move(int who, RS cell, float seconds, Engine::Ease ease) {
    if (TrackView* t = TrackView::I()) t->Move(who, cell, seconds, ease);
}

void ScenePresentation::MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) {
    if (TrackView* t = TrackView::I()) t->MoveOutside(who, row, innerLane, seconds, ease);
}

void ScenePresentation::MoveToRefereeLane(int who, int row, float seconds) {
    if (TrackView* t = TrackView::I()) t->MoveToRefereeLane(who, row, seconds);
}

void ScenePresentation::Turn(int who, RS cell, float seconds) {
    if (TrackView* t = TrackView::I()) t->Turn(who, cell, seconds);
}

// With isKey the text is looked up through MatchText; otherwise it is shown as it was passed, for
// text that is already final.
void ScenePresentation::SpecialMessage(int who, std::string_view text, bool isKey, float seconds) {
    if (TrackView* t = TrackView::I())
        t->SpecialMessage(who, isKey ? MatchText::T(text) : std::string(text), seconds);
}

// An empty param selects the lookup without an argument, so an empty string cannot be passed as a
// real parameter.
void ScenePresentation::GlobalMessage(std::string_view key, std::string_view param, bool clearBefore) {
    MatchControls* c = MatchControls::I();
    if (!c) return;
    c->GlobalMessage(param.empty() ? MatchText::T(key) : MatchText::T(key, std::string(param)), clearBefore);
}

void ScenePresentation::Enqueue(Commentary type, int about, float delaySeconds, float energyBonus) {
    if (MatchMessages* m = MatchMessages::I()) m->FromSimulation(type, about, delaySeconds, energyBonus);
}

void ScenePresentation::CheckMessage() {
    if (MatchMessages* m = MatchMessages::I()) m->CheckMessage();
}

void ScenePresentation::UpdateStats() {
    if (MatchUIState* s = MatchUIState::I()) s->UpdateStats();
}

void ScenePresentation::UpdateSymbols(int leadJammer) {
    if (MatchUIState* s = MatchUIState::I()) s->UpdateSymbols(leadJammer);
}

// Two views show the box, and each is tested by itself, so one still updates when the other is
// absent.
void ScenePresentation::UpdateInBox(int who, bool isAway) {
    if (MatchUIState* s = MatchUIState::I()) s->UpdateInBox(who, isAway);
    if (TrackView* t = TrackView::I()) t->ShowInBox(who);
}

// The figures are refreshed each time the board is shown; hiding it needs no refresh.
void ScenePresentation::ShowScoreboard(bool shown) {
    if (MatchUIState* s = MatchUIState::I()) {
        s->Show(shown);
        if (shown) s->UpdateStats();
    }
}

void ScenePresentation::Camera(CameraCall call, int who, float seconds) {
    if (MatchDirector* d = MatchDirector::I()) d->FromSimulation(call, who, seconds);
}

void ScenePresentation::Lights(int jammer, bool dim) {
    if (LightDirector* l = LightDirector::I()) l->JammerLights(jammer, dim);
}

// Pausing, resuming and stopping need the catalogue record, so an unknown id does nothing beyond
// the warning logged by Record.
void ScenePresentation::Audio(AudioCall call, std::string_view id, float pitch) {
    switch (call) {
    case AudioCall::Play:
        SFAudioManager::Play(id, false);
        return;
    case AudioCall::PlayLooped:
        // A looped clip of the Music group is crossfaded in. Any other loop, and an id without a
        // record, goes to the plain looped Play.
        if (const Engine::AudioClipRecord* r = Record(id); r && r->group == Engine::AudioGroup::Music)
            SFAudioManager::Crossfade(id, true, kMusicCrossfadeSeconds);
        else
            SFAudioManager::Play(id, true);
        return;
    case AudioCall::PlayPitched:
        PlayPitchedClip(id, pitch);
        return;
    case AudioCall::StopClip:
        if (const Engine::AudioClipRecord* r = Record(id)) Engine::TheAudio().StopClip(*r);
        return;
    case AudioCall::PauseClip:
        if (const Engine::AudioClipRecord* r = Record(id)) Engine::TheAudio().PauseClip(*r);
        return;
    case AudioCall::ResumeClip:
        if (const Engine::AudioClipRecord* r = Record(id)) Engine::TheAudio().ResumeClip(*r);
        return;
    // The enumerator that closes the list is not a call; it is named so that the switch covers the
    // whole enum.
    case AudioCall::Count:
        return;
    }
}

// MatchControls takes an index: 0 for SideJump, 1 for any other button.
void ScenePresentation::FlashButton(ControlButton button) {
    if (MatchControls* c = MatchControls::I()) c->FlashButton(button == ControlButton::SideJump ? 0 : 1);
}

void ScenePresentation::Vibrate(float seconds) {
    if (BW::InputCollectRaise* input = BW::InputCollectRaise::I()) input->Vibrate(seconds);
}

// Showing also sets up the controller, after the controls are on; hiding only takes them away.
void ScenePresentation::ShowControls(bool shown) {
    MatchControls* c = MatchControls::I();
    if (!c) return;
    if (shown) {
        c->ShowCurrentControls();
        c->SetupController();
    } else {
        c->HideAllControls();
    }
}

// The tick number is not used: both receivers read the current state for themselves.
void ScenePresentation::TickDone(int) {
    if (MatchControls* c = MatchControls::I()) MCSS::UpdateArcadeUIOnTick(*c);
    if (MatchDebugManager* d = MatchDebugManager::I()) d->DebugUpdate();
}

void ScenePresentation::EndJam() {
    if (InfosManager* f = InfosManager::I()) f->EndJam();
}

void ScenePresentation::EnteredField() {
    if (InfosManager* f = InfosManager::I()) f->EnteredField();
}

void ScenePresentation::StartTutorial() {
    // When the tour exists this returns without submitting TutorialDone; the order below is only
    // for a scene that has no tour to wait for.
    if (ControlsTutorial* tutorial = ControlsTutorial::I()) {
        tutorial->ShowAndChange(ControlsTutorial::TestingButton::NONE);
        return;
    }
    // A scene without the tour: the jam goes on at once.
    if (MatchRoot* root = MatchRoot::I()) root->Submit({Order::Kind::TutorialDone, -1, 0});
}

void ScenePresentation::Debug(std::string_view theme, std::string_view sender, std::string_view text) {
    MatchDebugManager::Log(theme, sender, text);
}

} // namespace SF
