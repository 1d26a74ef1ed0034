#pragma once
// Runs the authored start-up the way the game does, frame by frame, until the game scene is
// ready or ten seconds of frames have passed; the caller checks which.
#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "startup/GameLoading.h"

namespace KestovaTest {

inline void RunUntilGameScene(Platform::Engine& engine)
{
    for (int frames = 0; frames < 60 * 10; ++frames) {
        engine.Tick(1.0 / 60.0);
        if (!Kestova::GameLoading::Live() && engine.Scenes().GetActiveScene()->GetName() == Kestova::GameContent::SCENE_GAME)
            return;
    }
}

} // namespace KestovaTest
