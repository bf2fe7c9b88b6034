// Materials: named float properties ("_Size", "_Cutoff", ...), a colour and a main texture (an image
// id). A renderer shares its material until code asks for its own instance, which is then a copy
// that only this renderer uses (so a tint on one figure does not tint them all).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Material {
  public:
    explicit Material(std::string name = "Default") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // A property that was never set reads 0 (a missing property is not an error for a shader).
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    Color color = Color::White();
    std::string mainTexture; // image id, empty for none

    // The process-wide material of this name, made on first use; "shared" materials are how one
    // blur strength reaches every panel that uses it.
    static std::shared_ptr<Material> Shared(std::string_view name);

  private:
    std::string name_;
    std::vector<std::pair<std::string, float>> floats_;
};

namespace Presentation {
void ResetMaterials();
}

} // namespace Engine
