/*
 * Passes the run's result to the shared page logic and shows or hides the double button's whole
 * object.
 */
#include "ui/pages/UIRunResult.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Kestova {

void UIRunResult::SetResult(float distance, int reward) { ApplyResult(distance, reward); }

void UIRunResult::SetDoubleOffered(bool offered)
{
    if (Platform::Button* twice = doubleButton.Get())
        twice->gameObject().SetActive(offered);
}

} // namespace Kestova
