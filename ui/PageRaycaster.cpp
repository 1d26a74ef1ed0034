#include "ui/PageRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/ui/GraphicRaycaster.h"

namespace Kestova {

using namespace Platform;

Behaviour* FindGraphicRaycaster(const GameObject& object)
{
    return object.GetComponent<GraphicRaycaster>();
}

Behaviour* AddGraphicRaycaster(GameObject& object)
{
    // A canvas brings its own when it wakes; only a canvas still asleep needs one added.
    if (auto* existing = object.GetComponent<GraphicRaycaster>())
        return existing;
    return object.AddComponent<GraphicRaycaster>();
}

} // namespace Kestova
