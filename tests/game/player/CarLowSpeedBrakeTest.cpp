// The low-speed brake: a car rolling slowly on a slope that just balances its rolling resistance
// comes to rest within seconds instead of crawling on, and a fast car does not feel it.
#include <cmath>

#include "tests/game/player/CarFixture.h"

using namespace CarTest;
using Kestova::CharacterState;

namespace {

constexpr float Deg = 3.14159265358979f / 180.0f;
constexpr float Resistance = 0.5f; // m/s^2

struct BrakeCase {
    const char* name;
    float brake;    // m/s^2
    bool balanced;  // on a slope whose pull equals the rolling resistance, else on the flat
    float speed;    // m/s at the launch, along the ground
    float seconds;  // then measured
    float minSpeed, maxSpeed;
};

class CarLowSpeedBrakeTest : public CarWorld, public testing::WithParamInterface<BrakeCase> {};

TEST_P(CarLowSpeedBrakeTest, BrakesOnlyTheLastFewMetresPerSecond)
{
    const BrakeCase& c = GetParam();
    const float slope = c.balanced ? std::asin(Resistance / 9.81f) : 0.0f;
    const Quaternion tilt = glm::angleAxis(slope, Vector3(1.0f, 0.0f, 0.0f)); // falls towards +Z
    auto* ground = Platform::GameObject::Create("Ground");
    ground->transform().SetRotation(tilt);
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<Platform::BoxCollider>()->SetSize({40.0f, 1.0f, 400.0f});
    car->rollingResistance = Resistance;
    car->drag = 0.0f;
    car->settings.lowSpeedBrake = c.brake;
    car->settings.lowSpeedBrakeSpeed = 2.5f;
    SpawnCar();
    Launch(tilt * Vector3(0.0f, 0.0f, c.speed), {0.0f, 0.3f, 0.0f}, tilt);
    Steps(static_cast<int>(c.seconds * 50.0f));
    const float speed = glm::length(body->velocity());
    EXPECT_GE(speed, c.minSpeed);
    EXPECT_LE(speed, c.maxSpeed);
    if (c.maxSpeed < 0.3f) {
        EXPECT_NE(player->State(), CharacterState::Launched) << "the run ends at rest";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CarLowSpeedBrakeTest,
                         testing::Values(BrakeCase{"crawlsWithoutIt", 0.0f, true, 3.0f, 6.0f, 2.0f, 4.0f},
                                         BrakeCase{"stopsTheCrawl", 1.5f, true, 3.0f, 4.0f, 0.0f, 0.29f},
                                         BrakeCase{"fadesAboveItsSpeed", 1.5f, true, 5.5f, 4.0f, 4.5f, 6.5f},
                                         // The same narrow band with and without the brake.
                                         BrakeCase{"fastWithout", 0.0f, false, 12.0f, 1.0f, 10.95f, 11.15f},
                                         BrakeCase{"fastWith", 1.5f, false, 12.0f, 1.0f, 10.95f, 11.15f}),
                         [](const testing::TestParamInfo<BrakeCase>& info) { return std::string(info.param.name); });

} // namespace
