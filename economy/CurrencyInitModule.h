#pragma once
// The "Currencies" start-up module: creates the wallet from the authored database. It reads
// saved balances, so it stands after "Save Controller" in the module list.
#include <memory>
#include <string>

#include "startup/InitModule.h"

namespace Kestova {

class CurrencyController;
struct CurrencyDatabase;

class CurrencyInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Currencies", false, 0};

    std::shared_ptr<CurrencyDatabase> currenciesDatabase;

    CurrencyInitModule();
    ~CurrencyInitModule() override;
    std::string ModuleName() const override { return "Currencies"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

    const std::shared_ptr<CurrencyDatabase>& Database() const { return currenciesDatabase; }

private:
    std::unique_ptr<CurrencyController> currencyController;
};

} // namespace Kestova
