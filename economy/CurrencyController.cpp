/*
 * Holds the process-wide wallet. Construction takes over the static instance, indexes the
 * database's currencies by type and binds each to its save record, so balances are edited directly
 * in those records. The static operations look the currency up through that index, and Set, Add
 * and Substract all end in Change, which stores the amount, flags the save and then notifies
 * handlers. Unload detaches the handlers and frees the instance for a later controller.
 */
#include "economy/CurrencyController.h"

#include <string>

#include "persistence/SaveController.h"
#include "platform/log/Log.h"

namespace Kestova {

using Platform::Debug::LogError;
using Platform::Debug::LogWarning;

CurrencyController::CurrencyController(std::shared_ptr<CurrencyDatabase> currenciesDatabase)
{
    // A second controller returns here with ownsInstance still false and no database, so its
    // destructor leaves the live wallet alone.
    if (instance) {
        LogWarning("[CurrencyController]: Already initialized.");
        return;
    }
    instance = this;
    ownsInstance = true;
    currencies = currenciesDatabase ? std::move(currenciesDatabase) : std::make_shared<CurrencyDatabase>();

    for (const auto& currency : currencies->currencies)
        currency->Init();

    for (std::size_t i = 0; i < currencies->currencies.size(); ++i) {
        Currency& currency = *currencies->currencies[i];
        // The first entry of a type wins every lookup. A repeated one stays in the list and still
        // gets a balance bound below.
        if (currenciesLink.count(currency.currencyType))
            LogError("[CurrencyController]: Currency with type " + CurrencyTypeName(currency.currencyType) +
                     " added to database twice!");
        else
            currenciesLink.emplace(currency.currencyType, i);

        const std::string key = "currency:" + std::to_string(static_cast<std::int32_t>(currency.currencyType));
        Currency::Save* save = SaveController::GetSaveObject<Currency::Save>(key);
        if (!save) {
            // No save controller, or the key holds a record of another kind: keep playing on a
            // balance of our own, and leave whatever is stored untouched.
            LogError("[CurrencyController]: No save record for '" + key + "'; the " +
                     CurrencyTypeName(currency.currencyType) + " balance of this session will not be kept.");
            detachedSaves.push_back(std::make_unique<Currency::Save>());
            save = detachedSaves.back().get();
        }
        // An amount of -1 means not yet set: with a defaultAmount of 50 the record becomes 50,
        // while a stored 0 is a real balance and stays 0.
        if (save->amount == -1)
            save->amount = currency.defaultAmount;
        currency.SetSave(save);
    }
}

CurrencyController::~CurrencyController()
{
    if (ownsInstance && instance == this)
        Unload();
}

void CurrencyController::Unload()
{
    // Covers a repeated call as well as a rejected controller, whose currencies pointer is null
    // and must not be followed below.
    if (!ownsInstance)
        return;
    // The database is shared and can outlive this controller, so handlers left on its currencies
    // would stay attached after the wallet is gone.
    for (const auto& currency : currencies->currencies)
        currency->ClearListeners();
    // Detached balances die with the controller; nothing may keep pointing at them.
    if (!detachedSaves.empty())
        for (const auto& currency : currencies->currencies)
            for (const auto& detached : detachedSaves)
                if (currency->GetSave() == detached.get())
                    currency->SetSave(nullptr);
    if (instance == this)
        instance = nullptr;
    ownsInstance = false;
}

bool CurrencyController::CheckInitialized()
{
    if (instance)
        return true;
    LogError("[CurrencyController]: Not initialized. Add CurrencyInitModule to the ProjectInitSettings modules list.");
    return false;
}

const std::vector<std::shared_ptr<Currency>>* CurrencyController::Currencies()
{
    return CheckInitialized() ? &instance->currencies->currencies : nullptr;
}

Currency* CurrencyController::Find(CurrencyType type)
{
    // Callers must have checked the instance first. The index stores positions, so the currency
    // list must not be reordered or shortened while the controller lives.
    auto it = instance->currenciesLink.find(type);
    if (it == instance->currenciesLink.end()) {
        LogError("[CurrencyController]: Currency with type " + CurrencyTypeName(type) + " isn't in the database.");
        return nullptr;
    }
    return instance->currencies->currencies[it->second].get();
}

Currency* CurrencyController::GetCurrency(CurrencyType type)
{
    return CheckInitialized() ? Find(type) : nullptr;
}

std::int32_t CurrencyController::Get(CurrencyType type)
{
    Currency* currency = GetCurrency(type);
    return currency ? currency->Amount() : 0;
}

bool CurrencyController::HasAmount(CurrencyType type, std::int32_t amount)
{
    Currency* currency = GetCurrency(type);
    // A missing currency fails even for an amount of 0, although Get reports 0 for it.
    return currency && currency->Amount() >= amount;
}

void CurrencyController::Change(Currency& currency, std::int32_t newAmount, std::int32_t difference)
{
    currency.SetAmount(newAmount);
    // Marked before the handlers run, so a handler that saves sees the new balance.
    SaveController::MarkAsSaveIsRequired();
    currency.InvokeChangeEvent(difference);
}

// Wrapping arithmetic: the wallet does not guard against overflow, and signed overflow must not
// be undefined behaviour.
static std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

void CurrencyController::Set(CurrencyType type, std::int32_t amount)
{
    // Handlers get a difference of 0 however far the balance moves, so they must read the new
    // amount from the currency.
    if (Currency* currency = GetCurrency(type))
        Change(*currency, amount, 0);
}

void CurrencyController::Add(CurrencyType type, std::int32_t amount, std::string_view)
{
    // The sum is formed in 64 bits and then cut to 32: 2147483647 plus 1 becomes -2147483648.
    if (Currency* currency = GetCurrency(type))
        Change(*currency, Wrap(static_cast<std::int64_t>(currency->Amount()) + amount), amount);
}

void CurrencyController::Substract(CurrencyType type, std::int32_t amount, std::string_view)
{
    // Handlers see a spend as a negative difference: taking 30 from 100 stores 70 and reports -30.
    // The negation is done in 64 bits because the lowest 32-bit value has no positive counterpart.
    if (Currency* currency = GetCurrency(type))
        Change(*currency, Wrap(static_cast<std::int64_t>(currency->Amount()) - amount),
               Wrap(-static_cast<std::int64_t>(amount)));
}

} // namespace Kestova
