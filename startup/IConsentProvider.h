#pragma once

namespace Kestova {

// Marker for components that provide a user-consent answer (advertising, tracking).
class IConsentProvider {
public:
    virtual ~IConsentProvider() = default;
};

} // namespace Kestova
