/*
 * Runs the aiming page: it fades in on show, closes without a fade on hide, and turns the pull
 * tension into a gauge fill and a percentage. Init has to come before the first show, as it binds
 * the fade to this object.
 */
#include "ui/pages/UILaunch.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/services/SoundService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"
#include "ui/SafeAreaAdapter.h"

namespace Kestova {

void UILaunch::Init()
{
    fadeAnimation = Platform::UIFadeAnimation(gameObject());
    SafeAreaAdapter::RegisterRectTransform(safeAreaRectTransform.Get());
    if (Platform::Button* back = backButton.Get())
        back->onClick.Add(this, &UILaunch::OnBackClicked);
}

void UILaunch::OnBackClicked()
{
    Platform::SoundService::PlaySound("button_sound");
    OnBackPressed.Invoke();
}

void UILaunch::SetPullIndicatorActive(bool active)
{
    if (Platform::GameObject* indicator = pullIndicator.Get())
        indicator->SetActive(active);
    // Reset on showing and on hiding alike, so an old pull never reappears with the indicator.
    SetPull(0.0f);
}

void UILaunch::SetPull(float tension01)
{
    // NaN is tested separately because std::clamp would pass it through. With the default
    // pullFillMax a tension of 0.5 fills 0.25 and reads 50%.
    const float t = std::isnan(tension01) ? 0.0f : std::clamp(tension01, 0.0f, 1.0f);
    if (Platform::Image* fill = pullFill.Get())
        fill->SetFillAmount(pullFillMax * t);
    if (Platform::Text* text = pullText.Get())
        text->SetText(fmt::format("{}%", Platform::Mathf::RoundToInt(static_cast<double>(t) * 100.0)));
}

void UILaunch::SetChromeVisible(bool visible)
{
    if (Platform::Button* back = backButton.Get())
        back->gameObject().SetActive(visible);
}

void UILaunch::OnShow()
{
    Checkpoint::Log("Launch opened");
    // Brings back a back button that SetChromeVisible(false) switched off earlier.
    SetChromeVisible(true);
    // The fade runs from the current alpha, and a hide leaves it fully shown: start from nothing.
    fadeAnimation.SetShown(false);
    fadeAnimation.Show(FadeDuration, [this] { NotifyOpened(); });
}

void UILaunch::OnHide()
{
    // The run starts at once behind it: no fade-out, the page is simply switched off.
    fadeAnimation.SetShown(true);
    // Reported directly rather than from a fade callback, so the close is handled before OnHide
    // returns.
    NotifyClosed();
}

} // namespace Kestova
