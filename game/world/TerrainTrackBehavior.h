#pragma once
// Keeps the terrain track mask: a one-channel render texture covering a square window of the
// world that follows the track source (the player) along the course. The mask is addressed
// toroidally (world x, z over the window size, wrapped), so moving the window copies nothing:
// the strips that newly enter it are cleared instead. Strokes are drawn from the source's track
// contacts while it runs; the mask is wiped when the source is put back at the start. Nothing
// allocates per frame once the meshes have grown to a frame's worth of shapes.
#include <array>
#include <memory>
#include <vector>

#include "game/world/TrackContact.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class CommandBuffer;
class Material;
class Mesh;
class RenderTexture;
class Shader;
} // namespace Platform

namespace Kestova {

class ITrackSource;

class TerrainTrackBehavior : public Platform::Behaviour {
public:
    static constexpr int MaxContacts = 4;
    static constexpr float MaxStrokeLength = 6.0f; // m; longer jumps draw nothing
    static constexpr int StrokePass = 0;
    static constexpr int ClearPass = 1;
    static constexpr const char* TrackMaskProperty = "_TrackMask";
    static constexpr const char* TrackWindowProperty = "_TrackWindow";
    static constexpr const char* TrackMaskParamsProperty = "_TrackMaskParams";
    static constexpr const char* TrackTintsProperty = "_TrackTints";
    static constexpr const char* TrackShapesProperty = "_TrackShapes";
    static constexpr const char* SoftnessProperty = "_Softness";

    std::shared_ptr<const Platform::Shader> brushShader; // pass 0 strokes, pass 1 clears; none: no tracks
    float width = 0.8f;        // m, stroke width when a contact gives none
    float softness = 0.6f;     // edge softness of the brush
    float windowSize = 64.0f;  // m, side of the square window the mask covers
    int resolution = 1024;     // texels per side
    float windowBack = 48.0f;  // m the window reaches behind the source along the course
    float windowStep = 4.0f;   // m, grid the window's corner snaps to
    float edgeFade = 4.0f;     // m of fade at the window's border (terrain shader)

    TerrainTrackBehavior();
    ~TerrainTrackBehavior() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Forgets the window and the last points; the next draw wipes the mask.
    void ResetTracks();
    // One frame's work with an explicit source (LateUpdate uses the one on this object).
    void Step(ITrackSource& source);

    const Platform::RenderTexture* Mask() const { return mask.get(); }
    bool HasWindow() const { return hasWindow; }
    Platform::Vector2 WindowMin() const { return windowMin; }
    // The mask's value (0..1) at a world point inside the window; 0 outside it or without a mask.
    float SampleMask(Platform::Vector3 worldPoint) const;
    // Meshes of the last draw (kept until the next frame), for tests and a drawing backend.
    const Platform::Mesh* StrokeMesh() const { return strokes.get(); }
    const Platform::Mesh* ClearMesh() const { return clears.get(); }
    // Shapes emitted last frame.
    int LastStrokeQuads() const { return lastStrokeQuads; }
    int LastClearQuads() const { return lastClearQuads; }

private:
    float Size() const;
    void UpdateWindow(Platform::Vector3 position, Platform::Vector3 forward);
    void AddStrokes(ITrackSource& source, bool running);
    void AddStroke(Platform::Vector2 from, Platform::Vector2 to, float w);
    void AddClearRect(Platform::Vector2 min, Platform::Vector2 max);
    void Draw();
    void ReleaseMask();

    ITrackSource* source = nullptr; // on the same object
    std::shared_ptr<Platform::RenderTexture> mask;
    std::unique_ptr<Platform::Material> material;
    std::unique_ptr<Platform::CommandBuffer> commandBuffer;
    std::unique_ptr<Platform::Mesh> strokes;
    std::unique_ptr<Platform::Mesh> clears;
    std::array<TrackContact, MaxContacts> contacts{};
    std::array<Platform::Vector2, MaxContacts> lastPoints{};
    std::array<bool, MaxContacts> hasLastPoint{};
    int lastContactCount = 0;
    bool lastAtStart = true;
    Platform::Vector2 windowMin{0.0f};
    bool hasWindow = false;
    bool clearAll = true;
    int lastStrokeQuads = 0;
    int lastClearQuads = 0;
};

} // namespace Kestova
