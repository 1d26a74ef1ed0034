#pragma once
#include "persistence/SimpleValueSave.h"

namespace Kestova {

// One stored 32-bit float, default 0.
class SimpleFloatSave : public SimpleValueSave<float> {
public:
    static constexpr const char* SaveTypeName = "Kestova.SimpleFloatSave";
};

} // namespace Kestova
