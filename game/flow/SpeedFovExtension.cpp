/*
 * Adds the shared field-of-view offset to the camera state in the Finalize stage and leaves other
 * stages untouched.
 */
#include "game/flow/SpeedFovExtension.h"

namespace Kestova {

void SpeedFovExtension::PostPipelineStageCallback(Platform::VirtualCamera&, Platform::CameraStage stage,
                                                  Platform::CameraStateData& state, float)
{
    if (stage == Platform::CameraStage::Finalize)
        state.lens.fieldOfView += offset;
}

} // namespace Kestova
