#pragma once
#include "platform/core/Behaviour.h"

namespace Kestova {

// Base of an SDK adapter on the SDK root (cloud saves, advertising).
class SDKBehavior : public Platform::Behaviour {
public:
    virtual void Init() {}
    virtual void OnUserConsentReceived() = 0;
};

} // namespace Kestova
