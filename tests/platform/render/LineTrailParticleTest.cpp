/*
 * Lines, trails and particles are checked through the data they hold, not through drawn output.
 * The line tests call the component directly and need no tick: points are stored, bounds computed
 * and bad indices refused at once. Trails and particles change as the engine advances, so their
 * tests choose rates, lifetimes and steps whose counts can be worked out by hand. The fixture's
 * engine is shared by the objects of one test.
 */
#include "platform/render/LineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/VectorExpect.h"

namespace {

using namespace Platform;

using Platform::Testing::ExpectNear;

struct EffectScene : ::testing::Test {
    template <class T> T* Make(const char* name) { return GameObject::Create(name)->AddComponent<T>(); }
    Engine engine;
};

TEST_F(EffectScene, LineRendererRewritesPointsInPlace)
{
    LineRenderer* rope = Make<LineRenderer>("Rope");
    std::vector<Vector3> band(12);
    rope->SetPositions(band);
    const Vector3* storage = rope->GetPositions().data();
    // This is the number of points held, 12, so growing back to it later needs no more room than
    // the line has already used.
    const std::size_t capacity = rope->GetPositions().size();
    // Every frame the band moves: same count, same storage.
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 12; ++i)
            band[static_cast<std::size_t>(i)] = Vector3(static_cast<float>(i), static_cast<float>(frame), 0.0f);
        rope->SetPositions(band);
        // Written after the bulk update, so point 3 keeps this value in the last frame while the
        // others follow the band.
        rope->SetPosition(3, {0, 0, 7});
        EXPECT_EQ(rope->GetPositions().data(), storage);
    }
    EXPECT_EQ(rope->positionCount(), 12);
    ExpectNear(rope->GetPosition(11), {11, 4, 0});
    ExpectNear(rope->GetPosition(3), {0, 0, 7});
    // Shrinking and growing back within what was held keeps the storage too.
    rope->SetPositionCount(4);
    // Points 4 to 11 were dropped by the shrink and come back cleared, not with their old
    // positions; point 8 shows it.
    rope->SetPositionCount(static_cast<int>(capacity));
    EXPECT_EQ(rope->GetPositions().data(), storage);
    ExpectNear(rope->GetPosition(8), {0, 0, 0}); // regrown points start at the origin
    // Feeding the line its own points (a shrinking view) is safe.
    rope->SetPositions(rope->GetPositions().subspan(2, 3));
    EXPECT_EQ(rope->positionCount(), 3);
    ExpectNear(rope->GetPosition(0), {2, 4, 0});
}

TEST_F(EffectScene, LineRendererRefusesBadIndicesAndCounts)
{
    LineRenderer* line = Make<LineRenderer>("Line");
    line->SetPositionCount(2);
    LogCapture log;
    line->SetPosition(2, {1, 1, 1});
    // A bad read logs an error and returns the origin.
    ExpectNear(line->GetPosition(-1), {0, 0, 0});
    line->SetPositionCount(-3);
    EXPECT_TRUE(log.Contains(LogType::Error, "LineRenderer on 'Line': position index 2 is out of range (2 positions)."));
    EXPECT_TRUE(log.Contains(LogType::Error, "LineRenderer on 'Line': position index -1 is out of range (2 positions)."));
    EXPECT_TRUE(log.Contains(LogType::Error, "LineRenderer on 'Line': position count -3 is negative; kept 2."));
    EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(EffectScene, LineRendererBoundsInWorldAndLocalSpace)
{
    LineRenderer* line = Make<LineRenderer>("Line");
    line->startWidth = 0.2f;
    line->endWidth = 1.0f;
    line->transform().SetPosition({10, 0, 0});
    // An empty line must not give an inverted or infinite box.
    ExpectNear(line->bounds().center, {10, 0, 0}); // no points: a point at the object
    const Vector3 points[] = {{0, 0, 0}, {2, 4, 0}, {1, -2, 6}};
    line->SetPositions(points);
    Bounds b = line->bounds();
    // The box is padded on all sides by half the larger width, 0.5. The lowest y is -2, giving
    // -2.5, and the highest is 4, giving 4.5.
    ExpectNear(b.min(), {-0.5f, -2.5f, -0.5f});
    ExpectNear(b.max(), {2.5f, 4.5f, 6.5f});
    line->useWorldSpace = false;
    b = line->bounds();
    // In local space the points move with the object: the smallest x is 0 + 10 - 0.5 = 9.5.
    ExpectNear(b.min(), {9.5f, -2.5f, -0.5f});
}

TEST_F(EffectScene, TrailRecordsWhileEmittingAndForgetsOldPoints)
{
    TrailRenderer* trail = Make<TrailRenderer>("Skid");
    // Chosen between two multiples of the 0.1 s step, so rounding cannot decide whether a point is
    // still alive.
    trail->time = 0.55f;
    // Half the distance moved per frame, so each moving frame adds a point and a standing one adds
    // none.
    trail->minVertexDistance = 0.5f;
    const double dt = 0.1;
    // 1 unit per frame for 10 frames, then standing still.
    for (int frame = 0; frame < 10; ++frame) {
        trail->transform().SetPosition({static_cast<float>(frame), 0, 0});
        engine.Tick(dt);
    }
    // Points live 0.55 s: the newest six frames' positions remain.
    ASSERT_EQ(trail->positionCount(), 6);
    // After the tenth tick the point of frame 4 is 0.5 s old and stays, while that of frame 3 is
    // 0.6 s old and has gone.
    ExpectNear(trail->GetPosition(0), {4, 0, 0});
    ExpectNear(trail->GetPosition(5), {9, 0, 0});
    ExpectNear(trail->bounds().min(), {3.95f, -0.05f, -0.05f});
    engine.Tick(dt); // not moved: no new point
    // The point from x = 4 expires in this tick and nothing replaces it, so six become five.
    EXPECT_EQ(trail->positionCount(), 5);

    trail->emitting = false;
    // Large moves with emission off must add nothing, and one second is long enough for the five
    // old points to expire.
    for (int frame = 0; frame < 10; ++frame) {
        trail->transform().SetPosition({100.0f + static_cast<float>(frame), 0, 0});
        engine.Tick(dt);
    }
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    engine.Tick(dt);
    // An empty trail records its first point without waiting for a minimum distance.
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectScene, ParticleSystemEmitsAtItsRateAndStopsEmitting)
{
    GameObject* go = GameObject::Create("Dust");
    ParticleSystem* dust = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(dust->isPlaying()); // plays on wake-up by default
    dust->emissionRate = 20.0f;
    dust->startLifetime = 1.0f;
    engine.RunFor(0.5, 0.05);
    EXPECT_NEAR(dust->particleCount(), 10, 1);
    engine.RunFor(1.0, 0.05);
    // After one lifetime, births and deaths balance at 20 per second x 1 s = 20. The tolerance of
    // 1 allows for particles at the edge of a step.
    EXPECT_NEAR(dust->particleCount(), 20, 1); // a lifetime's worth

    dust->Stop();
    EXPECT_FALSE(dust->isPlaying());
    EXPECT_GT(dust->particleCount(), 0); // the live ones run out their lives
    EXPECT_TRUE(dust->IsAlive());
    // Slightly longer than the lifetime, so even a particle born just before the stop has died.
    engine.RunFor(1.1, 0.05);
    EXPECT_EQ(dust->particleCount(), 0);
    EXPECT_FALSE(dust->IsAlive());

    dust->Play();
    engine.RunFor(0.5, 0.05);
    EXPECT_GT(dust->particleCount(), 0);
    // With true, the live particles are removed at once instead of running out.
    dust->Stop(true);
    EXPECT_EQ(dust->particleCount(), 0);
}

TEST_F(EffectScene, ParticleSystemBurstsCapAndOneShotEnds)
{
    GameObject* go = GameObject::Create("Sparks");
    // The object is inactive while the component is added, so playOnAwake can be turned off before
    // the component wakes and reads it.
    go->SetActive(false);
    ParticleSystem* sparks = go->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->maxParticles = 5;
    go->SetActive(true);
    EXPECT_FALSE(sparks->isPlaying());
    // Emitting by hand works on a system that is not playing, but the cap still holds: 8 asked
    // for, 5 made.
    sparks->Emit(8);
    EXPECT_EQ(sparks->particleCount(), 5);

    sparks->Clear();
    sparks->loop = false;
    sparks->duration = 0.2f;
    sparks->emissionRate = 100.0f;
    sparks->maxParticles = 100;
    // Much longer than the run, so no particle dies and the final count is the total emitted.
    sparks->startLifetime = 10.0f;
    sparks->Play();
    engine.RunFor(1.0, 0.05);
    // A system that does not loop stops playing when its duration ends, even though its particles
    // are still alive.
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_NEAR(sparks->particleCount(), 20, 1); // 0.2 s at 100 per second
}

} // namespace
