#pragma once
#include "startup/InitModule.h"

namespace Kestova {

// The enumeration's values are the frame rates themselves.
enum class AllowedFrameRates { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

// Fixes the screen-sleep behaviour and the target frame rate once at start.
class ScreenInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Screen Settings", false, 0};

    bool setFrameRateAutomatically = false; // follow the display's refresh rate
    AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
    int sleepTimeout = -1; // the engine's "never sleep"

    std::string ModuleName() const override { return "Screen Settings"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;

    int ResolveFrameRate() const;
};

} // namespace Kestova
