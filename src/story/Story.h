// The story in the game: what the program calls once at start-up so that the shell makes the real
// story director and score keeper, and books a finished match through the story.
#pragma once

namespace SF {

// Fills the shell's story hooks: MakeStory (the title scene makes the persistent Dramaturg and
// StoryOutcomeManager) and MatchEnded (DramaturgTypes.MatchResult.MatchEnded on the story's teams);
// in development builds also the story's debug panel in every game scene and its speed-up.
void UseStory();

// What MakeStory does: the director and the score keeper on persistent objects of their own,
// unless the run has them already.
void MakeStory();

} // namespace SF
