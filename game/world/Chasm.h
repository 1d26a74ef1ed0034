#pragma once
// A gap in the course: a vehicle that cannot fly and falls in fails its run.
#include "platform/core/Behaviour.h"

namespace Kestova {

class Chasm : public Platform::Behaviour {
public:
    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Kestova
