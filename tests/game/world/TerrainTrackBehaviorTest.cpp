// The terrain track mask: strokes from the source's contacts, the window that follows it along
// the course, and the strips entering the window cleared so old marks never reappear.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world/ITrackSource.h"
#include "game/world/TerrainTrackBehavior.h"
#include "game/world/TrackBrushShader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderGlobals.h"

namespace {

using namespace Kestova;
using Platform::Vector3;

struct FakeSource : ITrackSource {
    bool atStart = false;
    bool running = true;
    Vector3 position{0.0f};
    std::vector<TrackContact> points;
    bool IsAtStart() const override { return atStart; }
    bool IsLeavingTracks() const override { return running; }
    Vector3 TrackPosition() const override { return position; }
    Vector3 TrackCourseForward() const override { return {0, 0, 1}; }
    int GetTrackContacts(std::span<TrackContact> out) override
    {
        const std::size_t n = std::min(out.size(), points.size());
        std::copy_n(points.begin(), n, out.begin());
        return static_cast<int>(n);
    }
    void Wheel(Vector3 p, bool onTerrain = true) { points = {{p, onTerrain, 0.5f}}; }
};

struct Tracks : ::testing::Test {
    Tracks()
    {
        tracks = Platform::GameObject::Create("Player")->AddComponent<TerrainTrackBehavior>();
        tracks->SetEnabled(false);
        tracks->brushShader = TrackBrushShader();
        tracks->SetEnabled(true);
    }
    // One frame with the wheel at `p`.
    void Frame(Vector3 p, bool onTerrain = true)
    {
        source.Wheel(p, onTerrain);
        tracks->Step(source);
    }
    // A straight run along +z from `from` to `to` in 0.25 m frames.
    void Drive(Vector3 from, Vector3 to)
    {
        const float length = glm::length(to - from);
        for (float s = 0.0f; s <= length; s += 0.25f)
            Frame(from + (to - from) * (s / length));
    }
    float At(float x, float z) const { return tracks->SampleMask({x, 0.0f, z}); }

    Platform::Engine engine;
    FakeSource source;
    TerrainTrackBehavior* tracks = nullptr;
};

TEST_F(Tracks, MaskIsPublishedAndMarksFollowTheWheel)
{
    ASSERT_NE(tracks->Mask(), nullptr);
    EXPECT_EQ(tracks->Mask()->format(), Platform::TextureFormat::R8);
    EXPECT_EQ(tracks->Mask()->width(), 1024);
    EXPECT_EQ(Platform::ShaderGlobals::GetTexture(TerrainTrackBehavior::TrackMaskProperty), tracks->Mask());

    source.position = {10, 0, 20};
    Drive({10, 0, 20}, {10, 0, 24});
    EXPECT_EQ(Platform::ShaderGlobals::GetVector(TerrainTrackBehavior::TrackWindowProperty), Platform::Vector4(-24, -28, 40, 36));
    EXPECT_GT(At(10, 22), 0.9f);   // on the line
    EXPECT_GT(At(10.15f, 22), 0.3f); // inside the 0.25 m radius, softened
    EXPECT_EQ(At(10.4f, 22), 0.0f); // beside it
    EXPECT_EQ(At(10, 25), 0.0f);    // not reached yet

    // Put back at the start: the next frame wipes everything.
    source.atStart = true;
    source.running = false;
    Frame({10, 0, 20});
    EXPECT_EQ(At(10, 22), 0.0f);

    tracks->SetEnabled(false);
    EXPECT_EQ(tracks->Mask(), nullptr);
    EXPECT_EQ(Platform::ShaderGlobals::GetTexture(TerrainTrackBehavior::TrackMaskProperty), Platform::Texture::Black().get());
    EXPECT_EQ(Platform::ShaderGlobals::GetVector(TerrainTrackBehavior::TrackMaskParamsProperty), Platform::Vector4(0.0f));
}

TEST_F(Tracks, TheWindowMovesInWholeStepsAndClearsTheStripsThatEnterIt)
{
    // Window [-32, 32) across, [-48, 16) along: a mark near its back edge and one in the middle.
    source.position = {0, 0, 0};
    Drive({0, 0, -46}, {0, 0, -45});
    Drive({3, 0, -10}, {3, 0, -9});
    ASSERT_GT(At(0, -45.5f), 0.9f);
    ASSERT_GT(At(3, -9.5f), 0.9f);
    // The back strip [-48, -44) shares its texels with [16, 20), the strip just ahead.
    const float frontTwin = tracks->Mask()->GetValue(0, static_cast<int>((-45.5f + 64.0f) / 64.0f * 1024.0f));
    ASSERT_GT(frontTwin, 0.9f);

    // A move within the grid cell clears nothing.
    source.running = false;
    source.position = {0, 0, 3.9f};
    tracks->Step(source);
    EXPECT_EQ(tracks->LastClearQuads(), 0);
    EXPECT_EQ(tracks->WindowMin(), Platform::Vector2(-32, -48));

    // Crossing one grid line clears one 4 m strip across the whole window, before any stroke.
    source.position = {0, 0, 4.1f};
    tracks->Step(source);
    EXPECT_EQ(tracks->WindowMin(), Platform::Vector2(-32, -44));
    EXPECT_EQ(tracks->LastClearQuads(), 2); // the strip spans two cells across
    EXPECT_EQ(At(0, 18.5f), 0.0f);          // the old back mark is not seen ahead
    EXPECT_EQ(tracks->Mask()->GetValue(0, static_cast<int>((-45.5f + 64.0f) / 64.0f * 1024.0f)), 0.0f);
    EXPECT_GT(At(3, -9.5f), 0.9f); // marks still inside the window stay

    // Sideways by a step: a strip along the course on the right.
    source.position = {4.1f, 0, 4.1f};
    tracks->Step(source);
    EXPECT_EQ(tracks->WindowMin(), Platform::Vector2(-28, -44));
    EXPECT_GT(At(3, -9.5f), 0.9f);

    // A jump of a whole window or more wipes the mask at once.
    source.position = {4.1f, 0, 80};
    tracks->Step(source);
    EXPECT_EQ(tracks->LastClearQuads(), 0);
    EXPECT_EQ(std::count_if(tracks->Mask()->Pixels().begin(), tracks->Mask()->Pixels().end(), [](std::uint8_t t) { return t != 0; }), 0);
}

TEST_F(Tracks, StrokesAcrossACellBorderAreDrawnInBothCellsUnbroken)
{
    // z = 0 is a cell border: the stroke from -1 to 1 is one quad per cell.
    source.position = {0, 0, 0};
    Frame({0.5f, 0, -1});
    Frame({0.5f, 0, 1});
    EXPECT_EQ(tracks->LastStrokeQuads(), 2);
    for (float z = -1.0f; z <= 1.0f; z += 1.0f / 16.0f)
        EXPECT_GT(At(0.5f, z), 0.9f) << "z " << z;
}

TEST_F(Tracks, GapsTeleportsAndContactChangesBreakTheTrack)
{
    source.position = {0, 0, 0};
    // Lifting off at z 1 and landing 2 m further: no line across the gap.
    Drive({0, 0, 0}, {0, 0, 1});
    Frame({0, 0, 2}, false);
    Drive({0, 0, 3}, {0, 0, 4});
    EXPECT_GT(At(0, 0.5f), 0.9f);
    EXPECT_EQ(At(0, 2.0f), 0.0f);
    EXPECT_GT(At(0, 3.5f), 0.9f);

    // A teleport of 7 m draws nothing and the track goes on from the new point.
    Frame({0, 0, 11});
    EXPECT_EQ(tracks->LastStrokeQuads(), 0);
    EXPECT_EQ(At(0, 7.5f), 0.0f);
    Frame({0, 0, 12});
    EXPECT_GT(At(0, 11.5f), 0.9f);

    // Moves shorter than half a texel (3.125 cm) accumulate: two 2 cm steps make one stroke.
    Frame({0, 0, 12.02f});
    EXPECT_EQ(tracks->LastStrokeQuads(), 0);
    Frame({0, 0, 12.04f});
    EXPECT_GT(tracks->LastStrokeQuads(), 0);

    // Four contacts, then two: every track breaks once, so no line from the old points.
    source.points = {{{-5, 0, 0}, true, 0.5f}, {{5, 0, 0}, true, 0.5f}, {{-5, 0, 4}, true, 0.5f}, {{5, 0, 4}, true, 0.5f}};
    tracks->Step(source);
    source.points = {{{-5, 0, 1}, true, 0.5f}, {{5, 0, 1}, true, 0.5f}};
    tracks->Step(source);
    EXPECT_EQ(tracks->LastStrokeQuads(), 0);
    source.points = {{{-5, 0, 2}, true, 0.5f}, {{5, 0, 2}, true, 0.5f}};
    tracks->Step(source);
    EXPECT_EQ(tracks->LastStrokeQuads(), 2);
    EXPECT_EQ(At(-5, 0.5f), 0.0f);
    EXPECT_GT(At(-5, 1.5f), 0.9f);
}

TEST_F(Tracks, NothingIsDrawnWithoutABrushOrWhileNotRunning)
{
    source.running = false;
    Drive({0, 0, 0}, {0, 0, 2});
    EXPECT_EQ(At(0, 1), 0.0f);

    auto* bare = Platform::GameObject::Create("Bare")->AddComponent<TerrainTrackBehavior>();
    EXPECT_EQ(bare->Mask(), nullptr);
    source.running = true;
    bare->Step(source); // no brush: no mask, nothing to do
    EXPECT_FALSE(bare->HasWindow());
}

TEST_F(Tracks, NoMaskIsMadeWhileNothingDrawsAndTheSameOneOnceSomethingDoes)
{
    tracks->SetEnabled(false);
    Platform::Graphics::SetCpuRasterization(false); // as a headless session plays
    tracks->SetEnabled(true);
    EXPECT_EQ(tracks->Mask(), nullptr);
    Drive({0, 0, 0}, {0, 0, 2});
    EXPECT_FALSE(tracks->HasWindow());

    struct Device : Platform::GraphicsDevice {
        void Execute(const Platform::CommandBuffer&) override {}
    } device;
    Platform::Graphics::SetDevice(&device); // a window draws the mask on the GPU
    tracks->SetEnabled(false);
    tracks->SetEnabled(true);
    Platform::Graphics::SetDevice(nullptr);
    Platform::Graphics::SetCpuRasterization(true);
    ASSERT_NE(tracks->Mask(), nullptr);
    EXPECT_EQ(tracks->Mask()->width(), 1024);
    Drive({0, 0, 0}, {0, 0, 2});
    EXPECT_GT(At(0, 1), 0.5f);
}

} // namespace
