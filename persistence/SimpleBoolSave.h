#pragma once
#include "persistence/SimpleValueSave.h"

namespace Kestova {

// One stored boolean, default false.
class SimpleBoolSave : public SimpleValueSave<bool> {
public:
    static constexpr const char* SaveTypeName = "Kestova.SimpleBoolSave";
};

} // namespace Kestova
