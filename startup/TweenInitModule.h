#pragma once
#include <memory>

#include "startup/InitModule.h"

namespace Platform {
class TweenService;
}

namespace Kestova {

// Starts the tween service and steps it once per frame, after the updates and routines.
class TweenInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Tween", true, 800};

    TweenInitModule();
    ~TweenInitModule() override;
    std::string ModuleName() const override { return "Tween"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

private:
    struct Stepper;
    std::unique_ptr<Platform::TweenService> service;
    std::unique_ptr<Stepper> stepper;
};

} // namespace Kestova
