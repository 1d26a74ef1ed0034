#pragma once
// A headless engine with an output camera and brain, and builders for virtual cameras and
// targets. Frames are 1/60 s; the screen is square so both fields of view are equal.
#include <string>

#include <gtest/gtest.h>

#include "support/VectorExpect.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"

namespace CameraTest {

using namespace Platform;

constexpr float FrameTime = 1.0f / 60.0f;

class CameraScene : public ::testing::Test {
protected:
    CameraScene()
    {
        Screen::SetResolution(100, 100);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag(Camera::MainCameraTag);
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    ~CameraScene() override { Screen::SetResolution(1080, 1920); }

    VirtualCamera* MakeVcam(const std::string& name, Vector3 position = {}, int priority = 10)
    {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->priority = priority;
        return vcam;
    }

    Transform* MakeTarget(Vector3 position, Quaternion rotation = QuaternionMath::Identity())
    {
        Transform& t = GameObject::Create("Target")->transform();
        t.SetPositionAndRotation(position, rotation);
        return &t;
    }

    void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine.Tick(FrameTime);
    }

    // Where the point shows on the output camera: screen fractions, (0, 0) at the top-left.
    Vector2 ScreenFraction(Vector3 world) const
    {
        const Vector3 v = camera->WorldToViewportPoint(world);
        return {v.x, 1.0f - v.y};
    }

    Vector3 Output() const { return camera->transform().position(); }

    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

using Platform::Testing::ExpectNear;

} // namespace CameraTest
