// The match scene's named pictures (config/match_images.json): the commentator's faces, the
// pictures commentary scripts name, the roles, the coach. A name is looked up ignoring case; a
// name the catalogue lacks is logged as an error and shows the fallback picture, so a script's
// typo never stops a jam.
#pragma once

#include <string>
#include <string_view>

namespace SF::MatchImages {

// The image id of a name.
std::string Get(std::string_view name);
// Forgets the loaded catalogue (tests).
void Reset();

} // namespace SF::MatchImages
