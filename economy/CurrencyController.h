#pragma once
// The process-wide wallet: a keyed store of integer balances with change notification. Created
// by the "Currencies" module once the save controller has loaded; every static operation works
// on that one instance and, without it, logs the not-initialised error and returns a neutral
// value. Nothing clamps or checks funds: callers test HasAmount before Substract.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "economy/Currency.h"
#include "economy/CurrencyDatabase.h"

namespace Kestova {

class CurrencyController {
public:
    explicit CurrencyController(std::shared_ptr<CurrencyDatabase> currenciesDatabase);
    ~CurrencyController();
    CurrencyController(const CurrencyController&) = delete;
    CurrencyController& operator=(const CurrencyController&) = delete;

    // Drops every handler of every currency and gives up the instance; balances stay saved.
    void Unload();

    static bool IsInitialized() { return instance != nullptr; }
    // False for a second controller, which only warned.
    bool IsLive() const { return ownsInstance; }
    static const std::vector<std::shared_ptr<Currency>>* Currencies();
    static Currency* GetCurrency(CurrencyType type);
    static std::int32_t Get(CurrencyType type);
    static bool HasAmount(CurrencyType type, std::int32_t amount);
    static void Set(CurrencyType type, std::int32_t amount);
    static void Add(CurrencyType type, std::int32_t amount, std::string_view analyticsEvent = {});
    static void Substract(CurrencyType type, std::int32_t amount, std::string_view analyticsEvent = {});

    // One handler on every currency's OnCurrencyChanged; it checks the currency's type itself.
    template <class T>
    static void SubscribeGlobalCallback(T* owner, void (T::*method)(Currency&, std::int32_t))
    {
        if (!CheckInitialized())
            return;
        for (const auto& currency : instance->currencies->currencies)
            currency->OnCurrencyChanged.Add(owner, method);
    }
    template <class T>
    static void UnsubscribeGlobalCallback(T* owner, void (T::*method)(Currency&, std::int32_t))
    {
        if (!CheckInitialized())
            return;
        for (const auto& currency : instance->currencies->currencies)
            currency->OnCurrencyChanged.Remove(owner, method);
    }

private:
    static bool CheckInitialized();
    static Currency* Find(CurrencyType type);
    static void Change(Currency& currency, std::int32_t newAmount, std::int32_t difference);

    static inline CurrencyController* instance = nullptr;

    std::shared_ptr<CurrencyDatabase> currencies;
    std::map<CurrencyType, std::size_t> currenciesLink;
    // Balances that could not be bound to a save record live here, so the game can still run.
    std::vector<std::unique_ptr<Currency::Save>> detachedSaves;
    bool ownsInstance = false;
};

} // namespace Kestova
