/*
 * Passes the end of loading back to the controller unless held back.
 */
#include "StartupFixtures.h"

#include "startup/GameLoading.h"

namespace KestovaTest {

void RecordingGraphics::OnLoadingFinished()
{
    if (finishNow && controller)
        controller->OnLoadingFinished();
}

} // namespace KestovaTest
