#pragma once
// Builds a level scene from its course file: the terrain (heights, paint, collider), the start
// and finish points, the placed prefabs (decorative ones under the "Props" root) and the level
// scene controller, which then bakes start, finish and chunks as the authoring tools would.
namespace Platform {
class Scene;
}

namespace Kestova {

class LevelSceneController;
struct CourseFile;

// Call from a scene's builder; returns the level's controller.
LevelSceneController* BuildLevelScene(Platform::Scene& scene, const CourseFile& course);

} // namespace Kestova
