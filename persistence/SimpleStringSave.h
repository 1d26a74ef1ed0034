#pragma once
#include "persistence/SimpleValueSave.h"

namespace Kestova {

// One stored text, absent (null) by default.
class SimpleStringSave : public SimpleValueSave<std::optional<std::string>> {
public:
    static constexpr const char* SaveTypeName = "Kestova.SimpleStringSave";
};

} // namespace Kestova
