#pragma once

namespace Kestova {

// Called when a scene is prepared for shipping (by the authoring tools, or by the level builder
// that stands in for them), so a component can bake what it would otherwise search at run time.
class ISceneSavingReceiver {
public:
    virtual ~ISceneSavingReceiver() = default;
    virtual void OnSceneSaving() = 0;
};

} // namespace Kestova
