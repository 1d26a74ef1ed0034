#pragma once
// The page after the finish line: distance, time, top speed, coins picked up and the reward. The
// double button stays visible; it is made non-interactable when it is not offered.
#include <string>

#include "game/flow/GamePages.h"
#include "ui/pages/UIResultPageBase.h"

namespace Kestova {

class UILevelComplete : public UIResultPageBase, public ILevelCompletePage {
public:
    // Authored.
    Platform::Ref<Platform::Text> timeText, topSpeedText, coinsText;

    // distance m, time s, topSpeed m/s.
    void SetResult(float distance, float time, float topSpeed, int coins, int reward) override;
    void ShowDoubledReward(int doubledReward) override { ApplyDoubledReward(doubledReward); }

    // "m:ss", truncated to whole seconds (59.6 s gives "0:59"); negative or NaN reads 0.
    static std::string FormatDuration(float seconds);

protected:
    const char* CheckpointLabel() const override { return "Level complete opened"; }
    void SetDoubleOffered(bool offered) override;
    void RaiseDouble() override { OnDoublePressed.Invoke(); }
    void RaiseContinue() override { OnContinuePressed.Invoke(); }
};

} // namespace Kestova
