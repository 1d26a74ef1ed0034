/*
 * Paints tyre tracks into a wrapped mask texture and publishes it to shaders through global
 * properties. OnEnable builds the mask and its drawing objects together and ReleaseMask drops them
 * together, so a null mask means tracks are off and the other methods test only that. Each
 * LateUpdate, Step empties two meshes, UpdateWindow fills one with strips to erase, AddStrokes
 * fills the other with new track pieces, and Draw renders both. Both meshes are in cells, world
 * metres divided by the window size, so one cell is exactly the mask.
 */
#include "game/world/TerrainTrackBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "game/world/ITrackSource.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderGlobals.h"

namespace Kestova {

namespace {

constexpr int MaxResolution = 8192;
constexpr float MinLength = 1e-3f; // m, floor of authored lengths that divide

// Drops the height: the result's y holds world z, here and in every 2D point below.
Platform::Vector2 Flat(Platform::Vector3 v) { return {v.x, v.z}; }

// Finite and within a course's reach: cell indices of such points fit an int.
bool Sane(Platform::Vector2 p)
{
    constexpr float Reach = 1.0e7f; // m
    return std::abs(p.x) < Reach && std::abs(p.y) < Reach;
}

// Two triangles sharing the corner k. The four vertices must have been pushed in order around the
// quad, or the triangles would overlap and leave a gap.
void QuadIndices(std::vector<int>& triangles, int k)
{
    const int quad[6] = {k, k + 1, k + 2, k, k + 2, k + 3};
    triangles.insert(triangles.end(), quad, quad + 6);
}

} // namespace

// Defined here because the unique_ptr members point to types the header only declares, and
// destroying them needs the full types.
TerrainTrackBehavior::TerrainTrackBehavior() = default;
TerrainTrackBehavior::~TerrainTrackBehavior() = default;

// At least a metre, so that cell indices of points within reach fit an int.
float TerrainTrackBehavior::Size() const { return std::max(std::isfinite(windowSize) ? windowSize : 0.0f, 1.0f); }

// Stays null when the object has no track source. LateUpdate then does nothing, but Step still
// works with a source passed in.
void TerrainTrackBehavior::Awake() { source = gameObject().GetComponent<ITrackSource>(); }

void TerrainTrackBehavior::OnEnable()
{
    // Headless with nothing drawing (no device, no CPU rasterisation), the mask would be read by nobody.
    if (!brushShader || (!Platform::Graphics::Device() && !Platform::Graphics::CpuRasterization()))
        return;
    const int texels = std::clamp(resolution, 1, MaxResolution);
    if (texels != resolution)
        Platform::Debug::LogWarning("[TerrainTracks]: resolution " + std::to_string(resolution) + " is out of 1.." + std::to_string(MaxResolution) +
                                    "; the mask uses " + std::to_string(texels) + ".");
    // One channel is enough for the mask; RGBA32 stands in where R8 cannot be rendered to.
    const Platform::TextureFormat format =
        Platform::RenderTexture::SupportsFormat(Platform::TextureFormat::R8) ? Platform::TextureFormat::R8 : Platform::TextureFormat::RGBA32;
    mask = std::make_shared<Platform::RenderTexture>("Track Mask", texels, texels, 0, format);
    mask->sRGB = false;
    mask->useMipMap = false;
    // Repeat is what makes the wrapped addressing work: world x and z over the window size can be
    // used as texture coordinates without first taking the fraction.
    mask->wrapMode = Platform::TextureWrapMode::Repeat;
    mask->filterMode = Platform::FilterMode::Bilinear;
    mask->Create();
    material = std::make_unique<Platform::Material>(brushShader);
    commandBuffer = std::make_unique<Platform::CommandBuffer>("Terrain Tracks");
    strokes = std::make_unique<Platform::Mesh>();
    strokes->name = "Track Strokes";
    strokes->MarkDynamic();
    clears = std::make_unique<Platform::Mesh>();
    clears->name = "Track Clear";
    clears->MarkDynamic();
    // A frame's worst case, so the run never grows them: every contact's stroke in up to four
    // cells, and the four strips of a diagonal move in up to four cells each.
    constexpr std::size_t Quads = MaxContacts * 4;
    for (Platform::Mesh* mesh : {strokes.get(), clears.get()}) {
        mesh->vertices.reserve(Quads * 4);
        mesh->triangles.reserve(Quads * 6);
    }
    strokes->uv.reserve(Quads * 4);
    strokes->uv2.reserve(Quads * 4);

    Platform::ShaderGlobals::SetTexture(TrackMaskProperty, mask);
    const std::array<Platform::Vector4, 4> white{Platform::Vector4(1.0f), Platform::Vector4(1.0f), Platform::Vector4(1.0f), Platform::Vector4(1.0f)};
    const std::array<Platform::Vector4, 4> zero{};
    // Starting values, written on every enable, so tints and shapes set earlier are replaced and
    // must be set again afterwards.
    Platform::ShaderGlobals::SetVectorArray(TrackTintsProperty, white);
    Platform::ShaderGlobals::SetVectorArray(TrackShapesProperty, zero);
    ResetTracks();
}

void TerrainTrackBehavior::OnDisable() { ReleaseMask(); }

void TerrainTrackBehavior::ReleaseMask()
{
    if (!mask)
        return;
    // The globals let go of the mask before it is released, so that shaders are left with a black
    // texture rather than a dead one.
    Platform::ShaderGlobals::SetTexture(TrackMaskProperty, Platform::Texture::Black());
    Platform::ShaderGlobals::SetVector(TrackMaskParamsProperty, Platform::Vector4(0.0f));
    mask->Release();
    mask.reset();
    material.reset();
    strokes.reset();
    clears.reset();
    commandBuffer.reset();
}

// Nothing is drawn here: clearAll makes the next Draw wipe the mask. Dropping hasWindow keeps the
// next UpdateWindow from adding strips against the old corner, and dropping the last points keeps
// a stroke from joining the old place to the new.
void TerrainTrackBehavior::ResetTracks()
{
    hasWindow = false;
    clearAll = true;
    lastContactCount = 0;
    hasLastPoint.fill(false);
}

void TerrainTrackBehavior::LateUpdate()
{
    if (source)
        Step(*source);
}

void TerrainTrackBehavior::Step(ITrackSource& from)
{
    if (!mask)
        return;
    // Only the change to being at the start resets, so waiting there does not wipe the mask every
    // frame. lastAtStart begins as true because OnEnable has already reset.
    const bool atStart = from.IsAtStart();
    if (atStart && !lastAtStart)
        ResetTracks(); // put back at the start: a new attempt
    lastAtStart = atStart;
    // The last frame's shapes were drawn; the meshes keep their storage.
    strokes->Clear();
    clears->Clear();
    lastStrokeQuads = lastClearQuads = 0;

    material->SetFloat(SoftnessProperty, softness);
    UpdateWindow(from.TrackPosition(), from.TrackCourseForward());
    AddStrokes(from, from.IsLeavingTracks());
    Draw();
}

void TerrainTrackBehavior::UpdateWindow(Platform::Vector3 position, Platform::Vector3 forward)
{
    const float size = Size();
    const float h = size * 0.5f;
    const float step = std::max(std::isfinite(windowStep) ? windowStep : 0.0f, MinLength);
    const Platform::Vector2 p = Flat(position), f = Flat(forward);
    if (!Sane(p) || !std::isfinite(f.x) || !std::isfinite(f.y) || std::abs(f.x) > 1.0e3f || std::abs(f.y) > 1.0e3f)
        return; // a wild pose keeps the window where it was
    // The window's centre lies h - windowBack along the course from the source. With the defaults
    // and a source at z = 200 heading along +z, the centre is at 184 and the corner at 152, so the
    // window spans 152 to 216: 48 m behind, 16 m ahead. Snapping the corner down to the step means
    // strips are cleared only when it crosses a grid line.
    const Platform::Vector2 corner{step * std::floor((p.x + f.x * (h - windowBack) - h) / step),
                                   step * std::floor((p.y + f.y * (h - windowBack) - h) / step)};
    if (hasWindow) {
        const Platform::Vector2 d = corner - windowMin;
        if (d.x * d.x + d.y * d.y >= 1e-10f) {
            // A move of a full side or more leaves no overlap with the old window, so one wipe
            // replaces the strips.
            if (std::abs(d.x) >= size || std::abs(d.y) >= size) {
                clearAll = true;
            } else {
                // World areas a window size apart share texels. Moving the corner from x = 0 to 4
                // with a 64 m window brings in 64 to 68, which lands on the texels of 0 to 4 and
                // would show their old tracks unless cleared. A diagonal move adds one strip per
                // axis; they overlap at a corner, which only clears it twice.
                const Platform::Vector2 o = windowMin, n = corner;
                if (d.x > 0.0f) AddClearRect({o.x + size, n.y}, {n.x + size, n.y + size});
                if (d.x < 0.0f) AddClearRect({n.x, n.y}, {o.x, n.y + size});
                if (d.y > 0.0f) AddClearRect({n.x, o.y + size}, {n.x + size, n.y + size});
                if (d.y < 0.0f) AddClearRect({n.x, n.y}, {n.x + size, o.y});
            }
        }
    }
    windowMin = corner;
    hasWindow = true;
    Platform::ShaderGlobals::SetVector(TrackWindowProperty, {corner.x, corner.y, corner.x + size, corner.y + size});
    // x turns metres into mask coordinates (1/64 by default) and y turns the distance from the
    // border into a fade (1/4).
    Platform::ShaderGlobals::SetVector(TrackMaskParamsProperty, {1.0f / size, 1.0f / std::max(edgeFade, MinLength), 0.0f, 0.0f});
}

void TerrainTrackBehavior::AddClearRect(Platform::Vector2 min, Platform::Vector2 max)
{
    const float size = Size();
    // A strip crossing a cell border is emitted once per cell it touches, shifted by the cell's
    // index, and the 0 to 1 projection cuts off the rest. For x from 124 to 132 in a 64 m window,
    // cell 1 gets 0.9375 to 1.0625 and cell 2 gets -0.0625 to 0.0625, so both ends of the mask are
    // covered.
    const int i0 = static_cast<int>(std::floor(min.x / size)), i1 = static_cast<int>(std::floor(max.x / size));
    const int j0 = static_cast<int>(std::floor(min.y / size)), j1 = static_cast<int>(std::floor(max.y / size));
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            const float ox = static_cast<float>(i), oz = static_cast<float>(j);
            const float x0 = min.x / size - ox, x1 = max.x / size - ox, z0 = min.y / size - oz, z1 = max.y / size - oz;
            const int k = clears->vertexCount();
            clears->vertices.push_back({x0, z0, 0.0f});
            clears->vertices.push_back({x0, z1, 0.0f});
            clears->vertices.push_back({x1, z1, 0.0f});
            clears->vertices.push_back({x1, z0, 0.0f});
            QuadIndices(clears->triangles, k);
            ++lastClearQuads;
        }
}

void TerrainTrackBehavior::AddStrokes(ITrackSource& from, bool running)
{
    int n = 0;
    // When the source leaves no tracks n stays 0, which counts as a change in number below and so
    // ends the current tracks. The clamp keeps the loop within the fixed contact arrays.
    if (running)
        n = std::clamp(from.GetTrackContacts(contacts), 0, MaxContacts);
    if (n != lastContactCount) {
        hasLastPoint.fill(false); // a change in the number of contacts breaks every track
        lastContactCount = n;
    }
    // Half a texel in metres, 0.03125 with the defaults.
    const float halfTexel = 0.5f * Size() / static_cast<float>(mask->width());
    for (int i = 0; i < n; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        const TrackContact& contact = contacts[s];
        if (!contact.IsOnTerrain) {
            hasLastPoint[s] = false;
            continue;
        }
        const Platform::Vector2 to = Flat(contact.Point);
        if (!Sane(to)) {
            hasLastPoint[s] = false;
            continue;
        }
        // The first point after a break only starts a track; a stroke needs two.
        if (!hasLastPoint[s]) {
            lastPoints[s] = to;
            hasLastPoint[s] = true;
            continue;
        }
        const Platform::Vector2 d = to - lastPoints[s];
        const float d2 = d.x * d.x + d.y * d.y;
        // The last point is deliberately left as it is, so slow movement adds up until it is long
        // enough to draw.
        if (d2 < halfTexel * halfTexel)
            continue; // tiny moves accumulate
        // A longer jump, such as a teleport, draws nothing, but the track goes on from the new
        // point.
        if (d2 <= MaxStrokeLength * MaxStrokeLength)
            AddStroke(lastPoints[s], to, contact.Width > 0.0f ? contact.Width : width);
        lastPoints[s] = to;
    }
}

void TerrainTrackBehavior::AddStroke(Platform::Vector2 from, Platform::Vector2 to, float w)
{
    const Platform::Vector2 m = (from + to) * 0.5f;
    const Platform::Vector2 delta = to - from;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (!(length > 0.0f))
        return;
    const Platform::Vector2 u = delta / length;
    const Platform::Vector2 nrm{-u.y, u.x};
    // Half width, half length, and half length including the caps. A 1 m stroke 0.8 m wide gives
    // 0.4, 0.5 and 0.9: the quad reaches half a width past each end, so that successive strokes
    // overlap at bends.
    const float r = w * 0.5f, e = length * 0.5f, a = e + r;
    const Platform::Vector2 corners[4] = {m - a * u - r * nrm, m - a * u + r * nrm, m + a * u + r * nrm, m + a * u - r * nrm};
    const Platform::Vector2 local[4] = {{-a, -r}, {-a, r}, {a, r}, {a, -r}};
    // The cells come from the quad's axis-aligned bounds, so a slanted stroke may also be emitted
    // in a cell it misses; that copy falls outside the projection and draws nothing.
    Platform::Vector2 lo = corners[0], hi = corners[0];
    for (const Platform::Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const float size = Size();
    const int i0 = static_cast<int>(std::floor(lo.x / size)), i1 = static_cast<int>(std::floor(hi.x / size));
    const int j0 = static_cast<int>(std::floor(lo.y / size)), j1 = static_cast<int>(std::floor(hi.y / size));
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            const int k = strokes->vertexCount();
            for (int c = 0; c < 4; ++c) {
                strokes->vertices.push_back({corners[c].x / size - static_cast<float>(i), corners[c].y / size - static_cast<float>(j), 0.0f});
                // uv is the corner's offset from the stroke's middle in metres, along and across
                // it; uv2 repeats the half length and half width at all four corners, so they stay
                // constant over the quad.
                strokes->uv.push_back(local[c]);
                strokes->uv2.push_back({e, r});
            }
            QuadIndices(strokes->triangles, k);
            ++lastStrokeQuads;
        }
}

void TerrainTrackBehavior::Draw()
{
    if (strokes->vertices.empty() && clears->vertices.empty() && !clearAll)
        return;
    static const glm::mat4 identity(1.0f);
    // Maps one cell, 0 to 1 on both axes, onto the whole mask; this is what clips the copies made
    // for neighbouring cells.
    static const glm::mat4 projection = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    Platform::CommandBuffer& cb = *commandBuffer;
    cb.Clear();
    cb.SetRenderTarget(*mask);
    cb.SetViewProjectionMatrices(identity, projection);
    if (clearAll)
        cb.ClearRenderTarget(false, true, {0.0f, 0.0f, 0.0f, 0.0f});
    // Clears first, so the strokes of the same frame are never erased.
    if (!clears->vertices.empty())
        cb.DrawMesh(*clears, identity, *material, 0, ClearPass);
    if (!strokes->vertices.empty())
        cb.DrawMesh(*strokes, identity, *material, 0, StrokePass);
    Platform::Graphics::ExecuteCommandBuffer(cb);
    clearAll = false;
}

float TerrainTrackBehavior::SampleMask(Platform::Vector3 worldPoint) const
{
    if (!mask || !hasWindow)
        return 0.0f;
    const float size = Size();
    // The far edges are excluded because they wrap onto the texels of the near edges.
    if (worldPoint.x < windowMin.x || worldPoint.z < windowMin.y || worldPoint.x >= windowMin.x + size || worldPoint.z >= windowMin.y + size)
        return 0.0f;
    const float u = worldPoint.x / size - std::floor(worldPoint.x / size);
    const float v = worldPoint.z / size - std::floor(worldPoint.z / size);
    const int texels = mask->width();
    // The cap is needed because a tiny negative coordinate minus its floor can round to exactly 1,
    // which would index one texel past the end.
    return mask->GetValue(std::min(static_cast<int>(u * static_cast<float>(texels)), texels - 1),
                          std::min(static_cast<int>(v * static_cast<float>(texels)), texels - 1));
}

} // namespace Kestova
