// Rich-text components. `Text` holds what every text has (string, size, colour, the visible-
// character limit, the layout read-outs); `WorldText` is a text drawn in the world among sprites,
// `UIText` (engine/ui/Graphic.h) a text on a canvas. They are distinct kinds: tree fades touch
// world texts only. Query either with GetComponent<Text>.
//
// The layout is lazy: it runs when a read-out is asked for after a change (or at once with
// ForceMeshUpdate). Changing the visible-character limit or the colour never lays out again, so
// effects that animate per-character scales keep them while a typewriter reveals the text.
#pragma once

#include <limits>
#include <string>

#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace Engine {

class Text {
  public:
    // A limit this large shows every character (the typewriter's 9999 and 99999 both do).
    static constexpr int kAllCharacters = 99999;

    virtual ~Text() = default;

    // The component this text is, for its enabled flag and its object.
    virtual Component& component() = 0;
    const Component& component() const { return const_cast<Text*>(this)->component(); }

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    bool richText() const { return settings_.richText; }
    void SetRichText(bool on);
    bool wordWrapping() const { return settings_.wordWrapping; }
    void SetWordWrapping(bool on);
    TextAlignment alignment() const { return settings_.alignment; }
    void SetAlignment(TextAlignment alignment);

    // Tints every character; a <color> tag replaces the tint's colour but keeps its alpha.
    Color color = Color::White();

    // Characters of the rendered list whose index is below the limit are shown: 0 shows none,
    // n shows the first n (white space counts), and kAllCharacters (the default) or more shows all.
    // A negative limit counts as 0.
    int maxVisibleCharacters() const { return maxVisible_; }
    void SetMaxVisibleCharacters(int limit) { maxVisible_ = limit < 0 ? 0 : limit; }

    // Lays out now. Per-character scales go back to 1.
    void ForceMeshUpdate();
    // The layout, run first when stale.
    const TextLayout& textInfo() const;
    int characterCount() const { return textInfo().characterCount(); }
    // Visible (has a glyph) and within the limit.
    bool IsCharacterShown(int index) const;
    Color CharacterColor(int index) const;
    void SetCharacterScale(int index, Vec3 scale);
    Vec3 CharacterScale(int index) const;

    // Measured block in local space: centre and size (z 0). Independent of the visible limit, so a
    // text can be measured while it types. An empty text measures zero.
    Bounds textBounds() const;

  protected:
    // Width to wrap at; 0 or below means no wrapping.
    virtual float LayoutWidth() const = 0;

  private:
    void MarkDirty() { dirty_ = true; }

    std::string text_;
    TextLayoutSettings settings_{};
    int maxVisible_ = kAllCharacters;
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
    mutable float laidOutWidth_ = 0;
    mutable int laidOutGeneration_ = -1;
};

// A text in the world: sorted and culled like a sprite.
class WorldText final : public Renderer, public Text {
  public:
    Component& component() override { return *this; }
    // Wrap width in local units; 0 for none.
    float width = 0;

    Bounds bounds() const override;

  protected:
    float LayoutWidth() const override { return width; }
};

} // namespace Engine
