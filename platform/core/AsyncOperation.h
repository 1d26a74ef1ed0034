#pragma once
#include "platform/core/Event.h"

namespace Platform {

// Progress of an asynchronous scene load or unload. Headless loads report progress in steps up
// to 0.9 while "loading", then build the scene and report 1 and done.
class AsyncOperation {
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    float progressValue = 0.0f;
    bool done = false;
};

} // namespace Platform
