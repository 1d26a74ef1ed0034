/*
 * Ties one rectangle to the live safe-area adapter: Awake finds or adds it, enabling registers it
 * and disabling removes it.
 */
#include "ui/SafeAreaElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/SafeAreaAdapter.h"

namespace Kestova {

using namespace Platform;

void SafeAreaElement::Awake()
{
    rect = &RectTransform::GetOrAdd(gameObject());
}

void SafeAreaElement::OnEnable()
{
    // Checked first because the adapter's static calls log a warning when none is live.
    if (SafeAreaAdapter::Instance())
        SafeAreaAdapter::RegisterRectTransform(rect.Get());
}

void SafeAreaElement::OnDisable()
{
    if (SafeAreaAdapter::Instance())
        SafeAreaAdapter::UnregisterRectTransform(rect.Get());
}

void SafeAreaElement::OnPageStateChanged(bool state)
{
    SafeAreaAdapter* adapter = SafeAreaAdapter::Instance();
    if (!state || !adapter)
        return;
    // The active check keeps a disabled element from being registered again after OnDisable
    // removed it.
    if (isActiveAndEnabled() && !adapter->IsRegistered(rect.Get()))
        SafeAreaAdapter::RegisterRectTransform(rect.Get()); // refreshes
    else
        SafeAreaAdapter::Refresh(true);
}

} // namespace Kestova
