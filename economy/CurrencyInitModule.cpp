#include "economy/CurrencyInitModule.h"

#include "economy/CurrencyController.h"

namespace Kestova {

CurrencyInitModule::CurrencyInitModule() = default;
CurrencyInitModule::~CurrencyInitModule() = default;

Platform::Routine CurrencyInitModule::InitAsync(Platform::GameObject&)
{
    // A second construction only warns; the first controller stays in force.
    auto controller = std::make_unique<CurrencyController>(currenciesDatabase);
    if (controller->IsLive())
        currencyController = std::move(controller);
    co_return;
}

void CurrencyInitModule::Unload()
{
    if (currencyController)
        currencyController->Unload();
    currencyController.reset();
}

} // namespace Kestova
