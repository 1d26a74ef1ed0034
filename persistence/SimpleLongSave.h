#pragma once
#include "persistence/SimpleValueSave.h"

namespace Kestova {

// One stored 64-bit signed integer, default 0.
class SimpleLongSave : public SimpleValueSave<std::int64_t> {
public:
    static constexpr const char* SaveTypeName = "Kestova.SimpleLongSave";
};

} // namespace Kestova
