// One card of the message feed (a copy made from its kind's template, MessageCardLayout.cpp): its
// texts and pictures, the typewriter that writes its message, and the quest resume it can show.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "story/QuestBark.h"

namespace SF {

class MessageCard : public Engine::Component {
  public:
    static constexpr float kResumeHideAfter = 2.0f;

    Engine::Ref<Engine::ParticleEffect> PSOnAwake; // shown PSOnAwakeDelay seconds after the card starts
    float PSOnAwakeDelay = 0;
    std::string Resume;
    MessageType Type = MessageType::NARRATOR;
    Engine::Ref<Engine::WorldText> Title, Message, Signature;
    Engine::Ref<Engine::SpriteRenderer> Background, Image, SecondImage, ThirdImage;
    // The resume's parts (text and picture under the card's resume area).
    Engine::Ref<Engine::WorldText> ResumeText;
    Engine::Ref<Engine::SpriteRenderer> ResumeImage;
    std::string CustomAudio;
    bool showing = false;
    int Slots = 1;

    // Writes `text` into Message with the typewriter at the slow speed, from an empty text.
    void TypeText(const std::string& text);
    // While not showing: writes Resume into the resume area, hidden again 2 s after it is written.
    void ShowQuestResume();
    // The card's height in world units (one slot or two).
    static float Height(int slots);

  protected:
    void Start() override;
};

} // namespace SF
