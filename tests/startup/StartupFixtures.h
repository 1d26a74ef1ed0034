#pragma once
// Small modules and pieces for start-up tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "startup/ILoadingGraphics.h"
#include "startup/ILoadingStep.h"
#include "startup/InitModule.h"
#include "startup/IPreInitializable.h"

namespace KestovaTest {

// A module that takes a number of frames and notes when it starts and ends.
class FramesModule : public Kestova::InitModule {
public:
    FramesModule(std::string moduleName, int moduleFrames, std::vector<std::string>* journal)
        : name(std::move(moduleName)), frames(moduleFrames), log(journal) {}
    std::string ModuleName() const override { return name; }
    Platform::Routine InitAsync(Platform::GameObject&) override
    {
        log->push_back(name + " begins@" + std::to_string(Platform::Time::frameCount()));
        for (int i = 0; i < frames; ++i)
            co_await Platform::WaitForNextFrame();
        log->push_back(name + " ends@" + std::to_string(Platform::Time::frameCount()));
    }
    void Unload() override { log->push_back(name + " unloaded"); }

private:
    std::string name;
    int frames;
    std::vector<std::string>* log;
};

class OtherModule : public FramesModule {
public:
    using FramesModule::FramesModule;
};

struct CountingPreInit : Platform::Behaviour, Kestova::IPreInitializable {
    int calls = 0;
    void PreInit() override { ++calls; }
};

// Records what the loading screen was told.
struct RecordingGraphics : Platform::Behaviour, Kestova::ILoadingGraphics {
    struct State {
        float progress;
        std::string message;
        double realtime;
    };
    Kestova::GameLoading* controller = nullptr;
    // Shared so the record outlives the loading screen, which destroys itself at the end.
    std::shared_ptr<std::vector<State>> states = std::make_shared<std::vector<State>>();
    std::vector<std::string> errors;
    int hides = 0;
    bool finishNow = true;
    void Init(Kestova::GameLoading& g) override { controller = &g; }
    void SetLoadingState(float p, const std::string& m) override { states->push_back({p, m, Platform::Time::realtimeSinceStartupAsDouble()}); }
    void ShowErrorMessage(const std::string& m) override { errors.push_back(m); }
    void HideErrorMessage() override { ++hides; }
    void OnLoadingFinished() override;
};

// A loading step that fails a given number of times before it succeeds.
struct FlakyStep : Platform::Behaviour, Kestova::ILoadingStep {
    int failuresLeft = 0;
    int runs = 0;
    std::string LoadingMessage() const override { return "Checking connection.."; }
    std::string ErrorMessage() const override { return "No connection"; }
    Platform::Routine Execute(Kestova::Initializer&, std::function<void(bool)> done) override
    {
        ++runs;
        co_await Platform::WaitForNextFrame();
        done(failuresLeft-- <= 0);
    }
};

} // namespace KestovaTest
