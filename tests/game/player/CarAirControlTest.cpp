// Air control's velocity alignment: a car yawed in the air bends its flight towards where it
// points, keeping its speed, so it lands rolling instead of scrubbing sideways.
#include <cmath>

#include "tests/game/player/CarFixture.h"

using namespace CarTest;

namespace {

struct AirCase {
    const char* name;
    float align;      // 1/s
    Vector3 velocity; // the car points along +Z
    bool bent;        // the sideways part is gone after 1 s, else it is kept
};

class CarAirControlTest : public CarWorld, public testing::WithParamInterface<AirCase> {};

TEST_P(CarAirControlTest, TheFlightTurnsTowardsTheHeadingAndKeepsItsSpeed)
{
    const AirCase& c = GetParam();
    car->settings.airVelocityAlign = c.align;
    car->drag = 0.0f;
    SpawnCar();
    LaunchInVoid(c.velocity);
    Steps(50);
    const Vector3 v = body->velocity();
    if (c.bent)
        EXPECT_LT(std::abs(v.x), 0.5f);
    else
        EXPECT_NEAR(v.x, c.velocity.x, 0.1f);
    EXPECT_NEAR(glm::length(Vector3(v.x, 0.0f, v.z)), glm::length(c.velocity), 0.2f) << "the speed is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, CarAirControlTest,
                         testing::Values(AirCase{"aligned", 3.0f, {6.0f, 0.0f, 20.0f}, true},
                                         AirCase{"off", 0.0f, {6.0f, 0.0f, 20.0f}, false}),
                         [](const testing::TestParamInfo<AirCase>& info) { return std::string(info.param.name); });

} // namespace
