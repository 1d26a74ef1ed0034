/*
 * Writes the log messages for FindSingleActive, kept out of the template header so that it need
 * not include the log. Duplicates are only a warning because a component is still returned.
 */
#include "game/flow/SceneLinkUtils.h"

#include "platform/log/Log.h"

namespace Kestova {

void SceneLinkUtils::ReportMissing(const Platform::Scene& scene, const std::string& label)
{
    Platform::Debug::LogError("No active " + label + " found in scene '" + scene.GetName() + "'.");
}

void SceneLinkUtils::ReportMultiple(const Platform::Scene& scene, const std::string& label)
{
    Platform::Debug::LogWarning("Multiple active " + label + " components found in scene '" + scene.GetName() +
                                "' \u2014 using the last one found. Disable all but one.");
}

} // namespace Kestova
