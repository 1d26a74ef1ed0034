#pragma once
#include "persistence/SimpleValueSave.h"

namespace Kestova {

// One stored 32-bit signed integer, default 0.
class SimpleIntSave : public SimpleValueSave<std::int32_t> {
public:
    static constexpr const char* SaveTypeName = "Kestova.SimpleIntSave";
};

} // namespace Kestova
