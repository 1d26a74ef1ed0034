#pragma once
// The game's clips, made at start by the synthesiser: one recipe per clip name of the content
// (docs/sounds.md says how each is made). Nothing is loaded from files and nothing was recorded.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/audio/AudioClip.h"

namespace Platform::Desktop {

class SynthesizedClips {
public:
    // Makes every clip at the rate: about 0.1 s of work and 5 MB at 48 kHz.
    explicit SynthesizedClips(int sampleRate = 48000);

    // Null for a name without a recipe.
    const AudioClip* Find(std::string_view name) const;
    // Every name with a recipe, sorted.
    static std::vector<std::string> Names();
    std::size_t Bytes() const;

private:
    std::map<std::string, AudioClip, std::less<>> clips;
};

} // namespace Platform::Desktop
