// The typed handles of the story-variable catalogue (LoqVar.h). A handle owns no data: every read
// and write goes to the global variable store by the variable's name, so a value a script assigns
// is seen by the game's next read, and the other way round.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/DialogueVars.h"

namespace KX::Loquent::LoqVar {

struct CatalogueEntry {
    std::string_view name;
    DialogueVarType type;
};

struct BoolVar {
    std::string_view name;
    bool Get() const { return LoquentVars::GetBool(name); }
    void Set(bool v) const { LoquentVars::SetBool(name, v); }
    operator bool() const { return Get(); }
    const BoolVar& operator=(bool v) const { return Set(v), *this; }
};

struct IntVar {
    std::string_view name;
    int Get() const { return LoquentVars::GetInt(name); }
    void Set(int v) const { LoquentVars::SetInt(name, v); }
    operator int() const { return Get(); }
    const IntVar& operator=(int v) const { return Set(v), *this; }
};

struct FloatVar {
    std::string_view name;
    float Get() const { return LoquentVars::GetFloat(name); }
    void Set(float v) const { LoquentVars::SetFloat(name, v); }
    operator float() const { return Get(); }
    const FloatVar& operator=(float v) const { return Set(v), *this; }
};

struct StringVar {
    std::string_view name;
    std::string Get() const { return LoquentVars::GetString(name); }
    void Set(std::string_view v) const { LoquentVars::SetString(name, v); }
    operator std::string() const { return Get(); }
    const StringVar& operator=(std::string_view v) const { return Set(v), *this; }
};

} // namespace KX::Loquent::LoqVar
