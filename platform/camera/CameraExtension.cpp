/*
 * The default stage hook does nothing and leaves the state unchanged.
 */
#include "platform/camera/CameraExtension.h"

namespace Platform {

void CameraExtension::PostPipelineStageCallback(VirtualCamera&, CameraStage, CameraStateData&, float) {}

} // namespace Platform
