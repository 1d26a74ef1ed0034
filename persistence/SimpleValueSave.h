#pragma once
// Base of the single-value records: one stored field `value`, a new record holds the type's
// zero value (an absent text for strings), OnBeforeSave does nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "persistence/ISaveObject.h"

namespace Kestova {

template <class V>
class SimpleValueSave : public ISaveObject {
public:
    virtual V Value() const { return value; }
    virtual void SetValue(V newValue) { value = std::move(newValue); }

    V value{};
    KESTOVA_SAVE_FIELDS(value)
};

} // namespace Kestova
