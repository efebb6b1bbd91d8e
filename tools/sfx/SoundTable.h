#pragma once

#include <span>
#include <string_view>

#include "Buffer.h"

namespace Sfx {

// One generated sound: its file name without ".wav", whether it is a seamless loop, and the
// function that synthesises it (deterministically: the same bytes on every run).
struct SoundDef {
    std::string_view name;
    bool loop;
    Buffer (*make)();
};

// Every sound the game plays, in the order of its sound and music name lists.
std::span<const SoundDef> AllSounds();

// The sound of that name, or nullptr.
const SoundDef* FindSound(std::string_view name);

}  // namespace Sfx
