#pragma once
// Level music over the sound service's music sources: the game's general music plays on the
// source that was active at the first call; a level with a clip of its own fades over to one
// extra source made for level music, a level without one fades back to the general music.
#include <string>

namespace Kestova {

class LevelMusicController {
public:
    static constexpr float FadeOutDuration = 0.3f; // s
    static constexpr float FadeInDuration = 0.3f;  // s
    static constexpr const char* LevelSourceName = "[LEVEL MUSIC SOURCE]";

    // An empty clip brings back the general music. The clip already playing is left alone.
    static void Play(const std::string& clip);
};

} // namespace Kestova
