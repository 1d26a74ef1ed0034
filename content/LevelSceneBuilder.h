#pragma once
// Builds a level scene from its course file: the terrain (heights, paint, collider), the start
// and finish points, the placed prefabs (decorative ones under the "Props" root) and the level
// scene controller, which then bakes start, finish and chunks as the authoring tools would.
#include <memory>

namespace Platform {
class Scene;
}

namespace Kestova {

class LevelSceneController;
class SurfaceDatabase;
struct CourseFile;

// Call from a scene's builder; returns the level's controller.
LevelSceneController* BuildLevelScene(Platform::Scene& scene, const CourseFile& course);
// The component that hands the surfaces' track look to the scene's terrains; call from the same
// builder, after BuildLevelScene. Nothing without a database.
void AddTerrainTrackLook(std::shared_ptr<SurfaceDatabase> surfaces);

} // namespace Kestova
