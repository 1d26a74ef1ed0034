#pragma once
// What the last frame cost the GPU side, for the window's overlay, the logs and the benchmarks.
namespace Platform {

struct RenderStats {
    int drawCalls = 0;     // every glDraw* of the frame, shadow pass and canvas included
    int sceneDrawCalls = 0;
    int shadowDrawCalls = 0;
    int canvasDrawCalls = 0;
    int batches = 0;       // instanced mesh batches of the colour pass
    int instances = 0;     // meshes drawn through those batches
    int transparent = 0;   // sorted, drawn one by one
    int triangles = 0;
    double submitMs = 0.0;  // CPU time spent building and submitting the frame
    double prepareMs = 0.0; // of which our own work before the draw calls (no driver time)
};

} // namespace Platform
