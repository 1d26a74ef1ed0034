#pragma once

namespace Kestova {

// What a reward view reports to: a view marks its holder dirty when its reward's hidden state
// may have changed, and the holder re-checks at its next opportunity.
class IRewardHolder {
public:
    virtual ~IRewardHolder() = default;
    virtual bool IsDirty() const = 0;
    virtual void MarkAsDirty() = 0;
};

} // namespace Kestova
