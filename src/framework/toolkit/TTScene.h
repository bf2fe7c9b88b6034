// The toolkit's scene helpers: the standard tags panels find their parts by, subtree searches by
// tag and by name, and point rotation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace BW::TT {

// Standard tags of generic children; they must be in the project's tag list.
inline const std::string FirstObject = "Generic/FirstObject";
inline const std::string SecondObject = "Generic/SecondObject";
inline const std::string ThirdObject = "Generic/ThirdObject";
inline const std::string FourthObject = "Generic/FourthObject";
inline const std::string FifthObject = "Generic/FifthObject";
inline const std::string SixthObject = "Generic/SixthObject";
inline const std::string FirstText = "Generic/FirstText";
inline const std::string SecondText = "Generic/SecondText";
inline const std::string ThirdText = "Generic/ThirdText";
inline const std::string FourthText = "Generic/FourthText";
inline const std::string FirstImage = "Generic/FirstImage";
inline const std::string SecondImage = "Generic/SecondImage";
inline const std::string ThirdImage = "Generic/ThirdImage";
inline const std::string FourthImage = "Generic/FourthImage";
inline const std::string FifthImage = "Generic/FifthImage";
inline const std::string FirstMesh = "Generic/FirstMesh";
inline const std::string SecondMesh = "Generic/SecondMesh";

// The first node under parent (pre-order, inactive ones included) with the tag; never parent itself.
Engine::GameObject* FindObjectChildWithTag(const Engine::GameObject* parent, std::string_view tag);
// Every node of parent's subtree with the tag, parent included, inactive ones included, pre-order.
std::vector<Engine::GameObject*> FindObjectsChildrenWithTag(const Engine::GameObject* parent,
                                                            std::string_view tag);

// The first node named `name`, target itself first, pre-order. With alsoInactive false only the
// target's own inactive children (and their subtrees) are skipped; deeper inactive nodes are still
// searched. That asymmetry with Searches is deliberate.
Engine::Transform* Search(Engine::Transform& target, std::string_view name, bool alsoInactive = true);
// Every node named `name` in target's subtree, target included, each once, pre-order; with
// alsoInactive false inactive nodes and their subtrees are left out at every depth.
std::vector<Engine::Transform*> Searches(Engine::Transform& target, std::string_view name,
                                         bool alsoInactive = true);
void DoSearches(Engine::Transform& target, std::string_view name, bool alsoInactive,
                std::vector<Engine::Transform*>& found);

// pivot + rotation(angles) applied to (point - pivot); angles in degrees, applied z, then x, then y.
Engine::Vec3 RotatePointAroundPivot(Engine::Vec3 point, Engine::Vec3 pivot, Engine::Vec3 angles);

} // namespace BW::TT
