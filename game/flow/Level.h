#pragma once
#include <memory>
#include <string>

#include "game/flow/SceneObject.h"

namespace Kestova {

struct Character;
struct LevelSetup;

struct Level {
    std::string id; // saved as the selected level and used in per-level save keys
    SceneObject scene;
    std::shared_ptr<Character> character;
    std::shared_ptr<LevelSetup> setupOverride; // optional
    std::string music;                          // clip name; empty brings back the general music

    // The override, else the game's default set-up; nullptr without either.
    const LevelSetup* Setup() const;
};

} // namespace Kestova
