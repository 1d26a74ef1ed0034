#pragma once
// One currency as authored in the database, plus its run-time state: the save record holding
// the balance and the change event. Balances change through CurrencyController, which asks for
// a save and raises the event; writing Amount directly does neither.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/CurrencyType.h"
#include "persistence/ISaveObject.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

class Currency;
class CurrencyRewardPreviewSettings;

// Handlers take the changed currency and the signed change (0 for Set). A handler added as
// (owner, member function) is removed by the same pair.
using CurrencyChangedEvent = Platform::Event<Currency&, std::int32_t>;

// An extra authored record; nothing in the game reads its flag.
struct CurrencyData {
    bool displayAlways = false;
    void Init(Currency&) {}
};

class Currency {
public:
    // The persisted balance. -1 marks a balance that was never stored.
    struct Save final : ISaveObject {
        static constexpr const char* SaveTypeName = "Kestova.Currency+Save";
        std::int32_t amount = -1;
        KESTOVA_SAVE_FIELDS(amount)

        std::int32_t Amount() const { return amount; }
        void SetAmount(std::int32_t value) { amount = value; }
    };

    // How this currency takes part in the currency cloud.
    struct FloatingCloudCase {
        bool addToCloud = false;
        Platform::Prefab specialPrefab; // flying element; empty: the icon is used
        std::string appearAudioClip;    // may be empty
        std::string collectAudioClip;   // may be empty

        bool AddToCloud() const { return addToCloud; }
        const Platform::Prefab& SpecialPrefab() const { return specialPrefab; }
        const std::string& AppearAudioClip() const { return appearAudioClip; }
        const std::string& CollectAudioClip() const { return collectAudioClip; }
    };

    // Authored fields.
    CurrencyType currencyType = CurrencyType::Coins;
    std::int32_t defaultAmount = 0; // the balance a new player starts with
    Platform::Sprite icon;
    CurrencyData data;
    FloatingCloudCase floatingCloud;
    std::shared_ptr<CurrencyRewardPreviewSettings> previewSettings; // may be empty

    Currency();
    ~Currency();
    Currency(const Currency&) = delete;
    Currency& operator=(const Currency&) = delete;

    CurrencyType Type() const { return currencyType; }
    std::int32_t DefaultAmount() const { return defaultAmount; }
    const Platform::Sprite& Icon() const { return icon; }
    const CurrencyData& Data() const { return data; }
    const FloatingCloudCase& CurrencyCloud() const { return floatingCloud; }
    CurrencyRewardPreviewSettings* PreviewSettings() const { return previewSettings.get(); }

    // The stored balance; 0 before a save record is bound.
    std::int32_t Amount() const { return save ? save->amount : 0; }
    void SetAmount(std::int32_t value);
    std::string AmountFormatted() const;

    void Init();
    void SetSave(Save* record) { save = record; }
    Save* GetSave() const { return save; }

    CurrencyChangedEvent OnCurrencyChanged;
    void InvokeChangeEvent(std::int32_t difference);
    void ClearListeners() { OnCurrencyChanged.Clear(); }

private:
    Save* save = nullptr; // owned by the save file
};

} // namespace Kestova
