/*
 * Builds the modifier controller at start-up and, if it is live, makes sure the owner carries an
 * expiry behaviour to drive it. Unload takes the controller down but leaves that behaviour on the
 * owner.
 */
#include "game/boosters/PreRunModifierInitModule.h"

#include "game/boosters/PreRunModifierController.h"
#include "game/boosters/PreRunModifierExpiryBehavior.h"
#include "platform/core/GameObject.h"

namespace Kestova {

// Defined here because the unique_ptr member needs the complete controller type to destroy it.
PreRunModifierInitModule::PreRunModifierInitModule() = default;
PreRunModifierInitModule::~PreRunModifierInitModule() = default;

Platform::Routine PreRunModifierInitModule::InitAsync(Platform::GameObject& owner)
{
    // A second construction only warns; the first controller stays in force.
    auto controller = std::make_unique<PreRunModifierController>(modifierDatabase);
    // A controller that is not live is simply dropped, leaving any earlier modifierController
    // untouched.
    if (controller->IsLive()) {
        modifierController = std::move(controller);
        if (!owner.GetComponent<PreRunModifierExpiryBehavior>())
            owner.AddComponent<PreRunModifierExpiryBehavior>();
    }
    co_return;
}

void PreRunModifierInitModule::Unload()
{
    if (modifierController)
        modifierController->Unload();
    modifierController.reset();
}

} // namespace Kestova
