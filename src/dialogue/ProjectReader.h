// Turns the project's JSON files into records: the index, the variables, the actors, the
// references resource and the dialogue files. A key that is missing keeps the record's default,
// unknown keys are ignored, a value of the wrong kind keeps the default with a warning, an index
// entry without a usable GUID and name is left out with an error, and text that is not JSON fails
// the file with an error that says where (line and column). A "\u" escape that is half of a
// surrogate pair without its other half is read as U+FFFD with a warning, the rest of the file
// as written. The readers touch no engine state
// and may run on any thread (the loader reads dialogue files ahead on worker threads).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Actor.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/ProjectFiles.h"
#include "dialogue/ProjectIndex.h"

namespace KX::Loquent::ProjectReader {

struct Problems {
    std::vector<std::string> warnings; // the file was read; these values were left at defaults
    std::vector<std::string> errors;   // the file was read; these entries of it were left out
    std::string error;                 // the file could not be read at all
};

// Each returns false (with problems.error set) when the file is not usable. `file` names it in
// the messages.
bool ReadIndex(const ProjectFiles::FileBuffer& text, std::string_view file, ProjectIndex& out,
               Problems& problems);
bool ReadVars(const ProjectFiles::FileBuffer& text, std::string_view file, LoquentVars& out,
              Problems& problems);
bool ReadActors(const ProjectFiles::FileBuffer& text, std::string_view file, std::vector<Actor>& out,
                Problems& problems);
bool ReadReferences(const ProjectFiles::FileBuffer& text, std::string_view file, ProjectReferences& out,
                    Problems& problems);
bool ReadDialogue(const ProjectFiles::FileBuffer& text, std::string_view file, DialogueDraft& out,
                  Problems& problems);

} // namespace KX::Loquent::ProjectReader
