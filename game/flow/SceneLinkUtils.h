#pragma once
// Binds one component to a scene: finds the single active component of a type among the scene's
// roots and their children and reports a missing or duplicated one on the engine log.
#include <string>
#include <type_traits>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Kestova {

class SceneLinkUtils {
public:
    // The last counted component, or nullptr. A component counts when it is not a behaviour, or
    // when it is enabled and its object is active in the hierarchy.
    template <class T>
    static T* FindSingleActive(Platform::Scene& scene, const std::string& label)
    {
        T* candidate = nullptr;
        int count = 0;
        for (Platform::GameObject* root : scene.GetRootGameObjects()) {
            if (!root)
                continue;
            for (T* component : root->GetComponentsInChildren<T>(true)) {
                if (!Counts(component))
                    continue;
                candidate = component;
                ++count;
            }
        }
        if (count == 0)
            ReportMissing(scene, label);
        else if (count > 1)
            ReportMultiple(scene, label);
        return candidate;
    }

    static void ReportMissing(const Platform::Scene& scene, const std::string& label);
    static void ReportMultiple(const Platform::Scene& scene, const std::string& label);

private:
    template <class T>
    static bool Counts(T* component)
    {
        // Interfaces reach the behaviour part through a cross cast.
        const auto* behaviour = dynamic_cast<const Platform::Behaviour*>(component);
        if (!behaviour)
            return true;
        return behaviour->enabled() && behaviour->gameObject().activeInHierarchy();
    }
};

} // namespace Kestova
