#pragma once
// Synthesised sound clips, one per sound name the game plays. Each clip is rendered on first request and
// kept for the process. Rendering is deterministic: noise comes from a fixed-seed generator of this file,
// never from the shared Random, so asking for a sound does not change the game's random sequence.
//   One-shots start and end in silence (short attack, faded tail) and peak near 0.5.
//   "SoundBG" is an 8 s loop whose end runs seamlessly into its start; it starts on a zero crossing.
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace Sounds {

// The clip for a sound name, or null for a name this kit does not make (logged once per name).
// The clip lives as long as the process.
AudioClip* Get(const std::string& name);

// A fresh rendering of a sound that is not cached (tools, benchmarks); an empty clip for an unknown name.
AudioClip Render(const std::string& name);

// Every sound name Get knows, in a fixed order.
const std::vector<std::string>& Names();

}  // namespace Sounds
