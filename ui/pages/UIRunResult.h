#pragma once
// The page after a run that ended short of the finish: distance and the counted-up reward, with
// an offer to double it. The double button is hidden when it is not offered.
#include "game/flow/GamePages.h"
#include "ui/pages/UIResultPageBase.h"

namespace Kestova {

class UIRunResult : public UIResultPageBase, public IRunResultPage {
public:
    void SetResult(float distance, int reward) override;
    void ShowDoubledReward(int doubledReward) override { ApplyDoubledReward(doubledReward); }

protected:
    const char* CheckpointLabel() const override { return "Run result opened"; }
    void SetDoubleOffered(bool offered) override;
    void RaiseDouble() override { OnDoublePressed.Invoke(); }
    void RaiseContinue() override { OnContinuePressed.Invoke(); }
};

} // namespace Kestova
