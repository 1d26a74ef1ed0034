/*
 * Projects world points to pixels and back to rays, and checks which camera counts as the main one
 * as cameras are enabled, retagged and destroyed. The fixture fixes the screen at 200 by 100,
 * which gives the round pixel values in the expected results. Cameras come from Make, which
 * creates them on new objects under the fixture's engine. Main camera lookups take effect without
 * a tick, except after a deferred destroy.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionMath.h"

namespace {

using namespace Platform;

// The resolution is static state that outlives a fixture, so the destructor sets 1080 by 1920 for
// whatever runs next.
struct CameraScene : ::testing::Test {
    CameraScene() { Screen::SetResolution(200, 100); }
    ~CameraScene() override { Screen::SetResolution(1080, 1920); }

    // The tag is set before the camera is added, so the component already finds it when it is
    // enabled.
    Camera* Make(const char* name, const char* tag = Camera::MainCameraTag)
    {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    }

    Engine engine;
};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraScene, ProjectsWorldPointsToPixelsAndDepth)
{
    // 90 degrees vertical on a 2:1 screen: at depth d the view is 4d wide and 2d high.
    struct Case {
        const char* what;
        Vector3 position, eulerDegrees, world, screen;
    } cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {100, 50, 10}},
        {"top-right corner", {0, 0, 0}, {0, 0, 0}, {20, 10, 10}, {200, 100, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-10, -5, 5}, {0, 0, 5}},
        // Yawed 90 degrees the camera looks along +X and its right is -Z.
        {"yawed and moved", {1, 2, 3}, {0, 90, 0}, {11, 2, -2}, {125, 50, 10}},
        // Pitched down 90 degrees it looks along -Y with its up along +Z.
        {"looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {100, 75, 10}},
        {"behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {100, 50, -10}},
    };
    Camera* camera = Make("Camera");
    camera->fieldOfView = 90.0f;
    // Yawed case: the point is 10 along +X and 5 along -Z from the camera, so depth 10 and 5 to
    // the right. Half the view is 20 wide there, giving 100 + 100 x 5/20 = 125. Looking down: 5 up
    // of a half height of 10 gives 50 + 25 = 75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().SetPosition(c.position);
        camera->transform().SetRotation(QuaternionMath::Euler(c.eulerDegrees));
        // The previous case left a non-uniform scale on the camera, so it is put back to 1 first.
        camera->transform().SetLocalScale(Vector3(1.0f));
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The view ignores the object's scale.
        camera->transform().SetLocalScale(Vector3(3.0f, 0.5f, 2.0f));
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        const Vector3 viewport = camera->WorldToViewportPoint(c.world);
        ExpectNear(viewport, Vector3(c.screen.x / 200.0f, c.screen.y / 100.0f, c.screen.z));

        // The ray through the pixel starts on the near plane and passes through the point.
        if (c.screen.z > 0.0f) {
            // The point behind the camera is left out because a ray runs forward and cannot pass
            // through it.
            const Ray ray = camera->ScreenPointToRay(c.screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The origin is measured along the view direction, since off-centre rays start farther
            // from the camera than the near distance.
            EXPECT_NEAR(glm::dot(ray.origin - c.position, camera->transform().forward()), camera->nearClipPlane, 1e-4f);
            const Vector3 toPoint = glm::normalize(c.world - ray.origin);
            EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
        }
    }
}

// At depth 0 the perspective division would divide by zero. The result must be finite, keep depth
// 0, and still lie on the correct side: a point to the right lands beyond the right edge at 200.
TEST_F(CameraScene, PointOnTheCameraPlaneStaysFinite)
{
    Camera* camera = Make("Camera");
    const Vector3 p = camera->WorldToScreenPoint(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_GT(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST_F(CameraScene, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = Make("Untagged", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = Make("First");
    Camera* second = Make("Second");
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true); // enabled again, it now comes after the second
    EXPECT_EQ(Camera::main(), second);

    // Deactivating the object takes its camera out just as disabling the component does.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    // Tags count as they are at the time of the call; no camera has to be enabled again for a new
    // tag to show.
    first->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    untagged->gameObject().SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::main(), untagged);

    Object::Destroy(&untagged->gameObject());
    // Destroy takes effect at the end of a frame, so one tick is needed before the camera is gone.
    engine.Tick(0.02);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
