/*
 * Draws the 3D scene into framebuffer 0 with OpenGL. Init must succeed first, with the GL context
 * current. Each Render then reads the main camera, sorts the listed renderers and queued instanced
 * draws into opaque batches or a depth-sorted list, and runs shadow, sky, opaque, terrain,
 * transparent and effect passes in that order. GPU copies of meshes and terrains are cached by
 * source pointer, stamped with the frame number and released once long unused. Passes share one
 * instance buffer and the camera and light matrices held in Impl, and GL state set by one pass is
 * relied on by the next.
 */
#include "platform/desktop/SceneRenderer.h"

// [SECTIONS] shaders, GPU meshes, frame set-up, shadow pass, sky, opaque batches, terrain,
// transparent meshes, lines/trails/particles.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/GlProgram.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/world/Terrain.h"

namespace Platform {

namespace {

// Looked up in both the shared material and the renderer's property block; having it in either
// sends the mesh down the one-by-one path.
constexpr const char* RevealProperty = "_Reveal";

// ---------------------------------------------------------------- [SECTION] shaders

constexpr const char* LightingCommon = R"(
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogDensity;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowOn;

float ShadowAt(vec4 lightClip, float ndl) {
    vec3 p = lightClip.xyz / lightClip.w * 0.5 + 0.5;
    if (uShadowOn < 0.5 || p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, ndl);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    // Hardware depth comparison with linear filtering: each tap is already a 2x2 blend.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel * 1.5, p.z - bias));
    return lit / 9.0;
}

vec3 Lit(vec3 albedo, vec3 n, vec4 lightClip) {
    float ndl = max(dot(n, uTowardsSun), 0.0);
    float shadow = ShadowAt(lightClip, ndl);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    return albedo * (ambient * 0.78 + uSunColor * ndl * shadow * 0.6);
}

vec3 Fogged(vec3 c, vec3 world) {
    float d = max(length(world - uCameraPos) - uFogStart, 0.0);
    return mix(c, uFogColor, clamp(1.0 - exp(-d * uFogDensity), 0.0, 1.0));
}
)";

// Attributes 4 to 7 are the four columns of the model matrix and advance once per instance, as
// InstanceLayout sets up. The locations here must stay in step with VertexLayout and
// InstanceLayout. Location 3, the uv, is in the buffer but not read here.
constexpr const char* MeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLight;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// With uReveal = (0.25, 2, 6) the cut lies at mix(2, 6, 0.25) = 3, so fragments above world y 3
// are discarded. From 0.999 up the test is skipped, so rounding cannot shave the top off a whole
// object. Back faces flip their normal, which matters in the transparent pass, where culling is
// off and both sides are lit.
constexpr const char* MeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLight;
uniform vec3 uReveal; // x: share shown from the bottom (1 = all), y, z: the object's lowest and highest world y
out vec4 fragColor;
void main() {
    if (uReveal.x < 0.999 && vWorld.y > mix(uReveal.y, uReveal.z, uReveal.x)) discard;
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 c = Lit(vColor.rgb, n, vLight) + vEmission;
    fragColor = vec4(Fogged(c, vWorld), vColor.a);
}
)";

// Must place vertices exactly as MeshVs computes vLight, from the same matrices, or the stored
// depths would not line up with the later lookup.
constexpr const char* ShadowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// The shadow framebuffer has no colour attachment and the colour mask is off during the pass, so
// this value goes nowhere; depth is the pass's whole result.
constexpr const char* ShadowFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A terrain is moved by its origin alone, with no rotation or scale, so the normals pass through
// unchanged. The frustum and band boxes on the CPU side rest on the same assumption.
constexpr const char* TerrainVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uOrigin;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 w = vec4(aPos + uOrigin, 1.0);
    vWorld = w.xyz;
    vNormal = aNormal;
    vUv = aUv;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

constexpr const char* TerrainFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform sampler2D uWeights; // layers 0..3 in r, g, b, a
uniform vec4 uTints[4];
uniform vec2 uTileSize[4];
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 w = texture(uWeights, vUv);
    vec3 albedo = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        // Each layer's own grain at its tile size stands in for its texture.
        float grain = Noise(vWorld.xz / max(uTileSize[i], vec2(0.1)) * 4.0) * 0.6 + Noise(vWorld.xz * 0.7) * 0.4;
        albedo += w[i] * uTints[i].rgb * (0.93 + 0.14 * grain);
    }
    vec3 c = Lit(albedo, normalize(vNormal), vLight);
    fragColor = vec4(Fogged(c, vWorld), 1.0);
}
)";

// Makes one oversized triangle from the vertex number, with no vertex buffer: ids 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3), which covers the whole screen without a diagonal seam.
constexpr const char* SkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the line between them as the view
// direction. Anything below the horizon clamps to the plain horizon colour. The high power of the
// sun term makes a small disc and the low one a wide glow.
constexpr const char* SkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.55));
    float sun = max(dot(d, normalize(uTowardsSun)), 0.0);
    c += uSunColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space already, because AddStrip and AddQuad build their corners there,
// so no model matrix is applied.
constexpr const char* FxVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Effects are fogged but not lit; the shared lighting text is put in front for Fogged alone.
constexpr const char* FxFs = R"(
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() { fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a); }
)";

// The shared text goes first because GLSL needs Lit and Fogged declared before main calls them.
// Mesh, terrain and effect fragment shaders use it; sky and shadow do without.
std::string WithLighting(const char* body)
{
    return std::string(LightingCommon) + body;
}

// ---------------------------------------------------------------- [SECTION] GPU meshes

struct Vertex {
    // Twelve packed floats, 48 bytes. VertexLayout reads the members by offset, so a changed type
    // or count has to be changed there too.
    float pos[3];
    float normal[3];
    float color[4];
    float uv[2];
};

// Copied byte for byte into the instance buffer. The matrix must stay the first member:
// InstanceLayout addresses its columns from offset 0, at 0, 16, 32 and 48 bytes.
struct Instance {
    glm::mat4 model;
    Color color;
    Color emission;
};

// Corner of an effect triangle, uploaded as it is. The attribute pointers set in Init depend on
// this layout.
struct FxVertex {
    Vector3 pos;
    Color color;
};

// Holds raw GL names with no destructor of its own, so whoever drops an entry must call Release
// first or the buffers leak. For terrains the mesh pointer stays null, since their grid is a
// temporary.
struct GpuMesh {
    std::shared_ptr<const Mesh> mesh; // kept alive while cached, so the key is never reused
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    // Frame number of the last use, which drives both the once-per-frame streaming of dynamic
    // meshes and eviction.
    std::uint64_t lastUsed = 0;
};

// Records the per-vertex attributes into the bound vertex array. The pointers capture whichever
// buffer is bound to GL_ARRAY_BUFFER at the call, so the mesh's own vertex buffer must be bound
// beforehand.
void VertexLayout()
{
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Adds the per-instance attributes to the bound vertex array. They refer to the shared buffer by
// name, so its contents can be replaced before each draw without touching any vertex array. It
// leaves the instance buffer bound to GL_ARRAY_BUFFER, so callers must rebind before filling
// vertices.
void InstanceLayout(unsigned buffer)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(sizeof(float) * 4 * i));
        // A divisor of 1 advances the attribute per instance instead of per vertex; a mat4 takes
        // four consecutive locations, one for each column.
        glVertexAttribDivisor(4 + i, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, emission)));
    glVertexAttribDivisor(9, 1);
}

// Creates the GL objects on the first call and refills them on later ones, so the same entry
// serves static, streamed and terrain meshes. It ends with no vertex array bound, so callers must
// bind one before drawing.
void Upload(GpuMesh& gpu, const Mesh& mesh, unsigned instanceBuffer)
{
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const Vector3 p = mesh.vertices[i];
        // The optional arrays may be missing or shorter than the vertices: a missing normal points
        // straight up and a missing uv is zero.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0.0f, 1.0f, 0.0f};
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{0.0f};
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    std::vector<unsigned> indices;
    indices.reserve(mesh.triangles.size());
    const int count = mesh.vertexCount();
    // Takes whole triples only; with 7 indices, two triangles are read and the last index is left
    // out.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue; // the headless model reports these; the GPU must never read past the buffer
        indices.insert(indices.end(), {static_cast<unsigned>(a), static_cast<unsigned>(b), static_cast<unsigned>(c)});
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        VertexLayout();
        InstanceLayout(instanceBuffer);
        // The element buffer binding is stored in the vertex array, so binding the array later
        // brings it back. That is why the refill below binds just the vertex buffer by hand.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    const GLenum usage = mesh.IsDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Needed even on the first call, because InstanceLayout has just left the instance buffer
    // bound here.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), usage);
    // Counts the indices kept after filtering, which can be fewer than the mesh lists. Zero makes
    // MeshFor report nothing to draw.
    gpu.indexCount = static_cast<int>(indices.size());
    glBindVertexArray(0);
}

// Needs the GL context current. Resetting the struct zeroes the names, so a second call does
// nothing, and lets go of the held mesh.
void Release(GpuMesh& gpu)
{
    if (gpu.vao) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    gpu = {};
}

struct GpuTerrain {
    // Holding the data keeps its address from being reused, as the cache is keyed by that pointer.
    std::shared_ptr<TerrainData> data;
    // Starts at the largest value so that a fresh entry normally differs from the data's version;
    // DrawTerrains also checks for null data, so the first use builds in any case.
    std::uint64_t shapeVersion = ~std::uint64_t(0);
    GpuMesh mesh;
    // Bands of BandRows quad rows along z, each a contiguous run of indices, with its local box:
    // a long course is drawn only where the camera looks.
    static constexpr int BandRows = 8;
    // Boxes are relative to the terrain's origin, which is added at draw time, so moving a terrain
    // needs no rebuild.
    std::vector<Bounds> bands;
    int indicesPerBand = 0;
    unsigned weights = 0;
    std::uint64_t lastUsed = 0;
};

glm::vec3 ToVec3(Color c)
{
    return {c.r, c.g, c.b};
}

Color Lerp(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Mul(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A small stable hash of a particle slot, 0..1.
float Hash01(std::uint32_t x)
{
    // Shifts and odd multiplications mix the bits, with unsigned overflow wrapping as defined. The
    // low 24 bits are kept because a float holds them exactly, so the result runs from 0 to 1 with
    // both ends included.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffu) / static_cast<float>(0xffffff);
}

} // namespace

// Keeps GL and cache details out of the class itself. Apart from the caches and the refreshed
// object lists, most of this is scratch space refilled by each Render and kept to reuse its
// memory.
struct SceneRenderer::Impl {
    GlProgram mesh, shadow, terrain, sky, fx;
    unsigned instanceBuffer = 0;
    unsigned shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    unsigned skyVao = 0;
    unsigned fxVao = 0, fxVbo = 0;
    // Raised at the start of each Render, so the first frame drawn is number 1. Refreshing,
    // streaming and eviction are all timed in frames, not seconds.
    std::uint64_t frame = 0;

    // Batches hold pointers to these values. An unordered_map keeps its values in place when
    // others are inserted, so the pointers last until Evict erases entries at the end of the
    // frame.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const TerrainData*, GpuTerrain> terrains;
    // These lists can be up to 30 frames old, so each entry is fetched through Get and checked for
    // null before use.
    std::vector<Ref<Terrain>> terrainList;
    std::vector<Ref<ParticleSystem>> particleList;
    std::size_t sceneCount = 0;

    struct Batch {
        GpuMesh* gpu = nullptr;
        std::vector<Instance> instances;
    };
    std::vector<Batch> batches;
    // Maps a GPU mesh to its slot in batches for the current frame. Slots are handed out in order
    // of first use, so the map's size is also the number of batches in use.
    std::unordered_map<const GpuMesh*, std::size_t> batchIndex;
    struct Sorted {
        GpuMesh* gpu;
        Instance instance;
        // Distance of the box centre along the camera's forward axis, not the straight-line
        // distance.
        float depth;
        glm::vec3 reveal; // share shown, lowest and highest world y
    };
    std::vector<Sorted> transparent;
    std::vector<FxVertex> fxVertices;

    // Set by Render before any pass runs; SetLighting and the shadow pass send them to the
    // shaders.
    glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
    // The camera axes are also what strips and quads are built from, so BuildFx must run after the
    // frame set-up.
    Vector3 cameraPos{0.0f}, cameraForward{0.0f, 0.0f, 1.0f}, cameraUp{0.0f, 1.0f, 0.0f}, cameraRight{1.0f, 0.0f, 0.0f};

    GpuMesh* MeshFor(MeshRenderer& renderer);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void RefreshLists();
    void SetLighting(const GlProgram& program, const SceneLook& look) const;
    Batch& BatchFor(GpuMesh* gpu);
    void DrawBatches(RenderStats& stats, int& counter, bool colour);
    void DrawTerrains(const SceneLook& look, const Frustum& frustum, RenderStats& stats);
    void BuildFx();
    void AddStrip(std::span<const Vector3> points, float startWidth, float endWidth, Color startColor, Color endColor,
                  bool loop);
    void AddQuad(Vector3 centre, float size, Color color);
    void Evict();
};

SceneRenderer::SceneRenderer() : impl(std::make_unique<Impl>()) {}

// The GL context must still be current. A zero instance buffer means Init never got past building
// the shaders, so none of the objects below were created. A later framebuffer failure still leaves
// them to be freed here.
SceneRenderer::~SceneRenderer()
{
    if (!impl->instanceBuffer)
        return;
    for (auto& [key, gpu] : impl->meshes)
        Release(gpu);
    for (auto& [key, t] : impl->terrains) {
        Release(t.mesh);
        glDeleteTextures(1, &t.weights);
    }
    glDeleteBuffers(1, &impl->instanceBuffer);
    glDeleteFramebuffers(1, &impl->shadowFbo);
    glDeleteTextures(1, &impl->shadowTex);
    glDeleteVertexArrays(1, &impl->skyVao);
    glDeleteVertexArrays(1, &impl->fxVao);
    glDeleteBuffers(1, &impl->fxVbo);
}

bool SceneRenderer::Init(std::string& error, GlslTarget target)
{
    Impl& s = *impl;
    // Stops at the first program that fails, before any buffer is made, which is the state the
    // destructor's early return relies on.
    if (!s.mesh.Build("mesh", MeshVs, WithLighting(MeshFs), error, target) || !s.shadow.Build("shadow", ShadowVs, ShadowFs, error, target) ||
        !s.terrain.Build("terrain", TerrainVs, WithLighting(TerrainFs), error, target) || !s.sky.Build("sky", SkyVs, SkyFs, error, target) ||
        !s.fx.Build("fx", FxVs, WithLighting(FxFs), error, target))
        return false;
    glGenBuffers(1, &s.instanceBuffer);
    // Stays empty: the sky reads no attributes, but a core profile context still wants a vertex
    // array bound for the draw.
    glGenVertexArrays(1, &s.skyVao);
    glGenVertexArrays(1, &s.fxVao);
    glGenBuffers(1, &s.fxVbo);
    glBindVertexArray(s.fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.fxVbo);
    // Locations 0 and 2 match FxVs; the pointers capture fxVbo, so later frames need only refill
    // that buffer.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, pos)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glBindVertexArray(0);

    // The size is taken once, here, and clamped: a request of 8000 gives 4096. The pass viewport
    // and the texel snapping use the stored value, so changing the look afterwards does not resize
    // the map.
    s.shadowSize = std::clamp(look.shadowMapSize, 256, 4096);
    glGenTextures(1, &s.shadowTex);
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s.shadowSize, s.shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Filter taps that reach past the border repeat the edge depth instead of wrapping round to
    // the far side of the map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader samples through sampler2DShadow, which needs comparison mode. Each lookup returns
    // how much of the neighbourhood passes the LEQUAL test, so 1 means lit and 0 shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTex, 0);
    // Depth only: no colour to draw or read.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

// A renderer without a mesh filter gives null, which the caller treats as nothing to draw.
GpuMesh* SceneRenderer::Impl::MeshFor(MeshRenderer& renderer)
{
    const MeshFilter* filter = renderer.gameObject().GetComponent<MeshFilter>();
    return filter ? MeshFor(filter->sharedMesh) : nullptr;
}

// Finds or creates the GPU copy and stamps it as used in this frame. It returns null for a missing
// mesh, one without triangles, or one whose triangles were all rejected by Upload.
GpuMesh* SceneRenderer::Impl::MeshFor(const std::shared_ptr<const Mesh>& mesh)
{
    if (!mesh || mesh->triangles.empty())
        return nullptr;
    const Mesh* key = mesh.get();
    auto [it, added] = meshes.try_emplace(key);
    GpuMesh& gpu = it->second;
    if (added) {
        gpu.mesh = mesh;
        // A mesh that is not dynamic is uploaded here, on first use, and then drawn from that copy
        // for as long as it stays cached.
        Upload(gpu, *gpu.mesh, instanceBuffer);
    } else if (gpu.mesh->IsDynamic() && gpu.lastUsed != frame) {
        Upload(gpu, *gpu.mesh, instanceBuffer); // rewritten often: stream it every frame it is drawn
    }
    gpu.lastUsed = frame;
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

// Terrains and particle systems are not renderers, so the render pass does not list them; a
// hierarchy search every frame would cost more than the drawing, so the lists are refreshed when
// scenes change and twice a second.
void SceneRenderer::Impl::RefreshLists()
{
    Engine* engine = Engine::Current();
    const std::size_t scenes = engine ? static_cast<std::size_t>(engine->Scenes().sceneCount()) : 0;
    // Refreshes on frames 1, 31, 61 and so on, or at once when the scene count changes. An object
    // created without a scene change can therefore take up to 30 frames to appear.
    if (frame % 30 != 1 && scenes == sceneCount)
        return;
    sceneCount = scenes;
    terrainList.clear();
    for (Terrain* t : FindObjectsOfType<Terrain>())
        terrainList.emplace_back(t);
    particleList.clear();
    for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
        particleList.emplace_back(p);
}

void SceneRenderer::Impl::Evict()
{
    // Meshes not drawn for ten seconds give their buffers (and their hold on the mesh) back.
    constexpr std::uint64_t Keep = 600;
    // Looks once in 120 frames, so an unused entry goes between 601 and 720 frames after its last
    // use. The ten seconds assume 60 frames a second.
    if (frame % 120 != 0)
        return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > Keep) {
            Release(it->second);
            // Release has to come before erase, since the entry does not free its GL names by
            // itself; erase returns the next iterator, so the loop must not advance as well.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = terrains.begin(); it != terrains.end();) {
        if (frame - it->second.lastUsed > Keep) {
            Release(it->second.mesh);
            glDeleteTextures(1, &it->second.weights);
            it = terrains.erase(it);
        } else {
            ++it;
        }
    }
}

// Sends the uniforms the world-space shaders share. The program must be in use already, because
// glUniform acts on the current one. The sun vector must not have zero length, as it is normalised
// here.
void SceneRenderer::Impl::SetLighting(const GlProgram& p, const SceneLook& look) const
{
    const glm::vec3 sun = glm::normalize(look.towardsSun);
    glUniform3fv(p.Uniform("uTowardsSun"), 1, glm::value_ptr(sun));
    glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(ToVec3(look.sunColor)));
    glUniform3fv(p.Uniform("uSkyAmbient"), 1, glm::value_ptr(ToVec3(look.skyAmbient)));
    glUniform3fv(p.Uniform("uGroundAmbient"), 1, glm::value_ptr(ToVec3(look.groundAmbient)));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(cameraPos));
    // Fog fades to the sky's horizon colour, so distant ground merges with the sky behind it
    // instead of ending at a visible edge.
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(ToVec3(look.horizon)));
    glUniform1f(p.Uniform("uFogStart"), look.fogStart);
    glUniform1f(p.Uniform("uFogDensity"), look.fogDensity);
    glUniform1f(p.Uniform("uShadowOn"), 1.0f);
    // The sampler reads texture unit 1, where Render binds the shadow map; unit 0 stays free for
    // the terrain weights.
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

// The frame's batch of a mesh; the vectors of earlier frames' batches are reused.
SceneRenderer::Impl::Batch& SceneRenderer::Impl::BatchFor(GpuMesh* gpu)
{
    // The size is read before the insertion, so the first mesh gets slot 0, the next slot 1. The
    // returned reference must be used before another BatchFor call, which may grow the vector and
    // move the batches.
    auto [it, added] = batchIndex.try_emplace(gpu, batchIndex.size());
    if (added && it->second >= batches.size())
        batches.emplace_back();
    Batch& batch = batches[it->second];
    batch.gpu = gpu;
    return batch;
}

// Runs once for shadows and once for colour over the same batches, with whatever program the
// caller made current. The counter refers to the field of stats that belongs to the pass.
void SceneRenderer::Impl::DrawBatches(RenderStats& stats, int& counter, bool colour)
{
    for (Batch& batch : batches) {
        if (batch.instances.empty())
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // One buffer serves all batches in turn, so it is refilled before each draw. Replacing the
        // whole store lets the driver hand out fresh memory rather than wait for the previous draw
        // to finish reading.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(Instance)), batch.instances.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(batch.gpu->vao);
        glDrawElementsInstanced(GL_TRIANGLES, batch.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        ++counter;
        ++stats.drawCalls;
        // Counted in the colour pass alone, so a mesh drawn in both passes is not counted twice in
        // these totals. Two batches of 100 triangles with 5 instances each add 1000 triangles.
        if (colour) {
            ++stats.batches;
            stats.instances += static_cast<int>(batch.instances.size());
            stats.triangles += batch.gpu->indexCount / 3 * static_cast<int>(batch.instances.size());
        }
    }
}

// Draws the listed terrains that are active and in view, rebuilding the GPU copy when the data's
// shape version has changed. It relies on Render having set culling and depth, bound the shadow
// map to unit 1 and left unit 0 active.
void SceneRenderer::Impl::DrawTerrains(const SceneLook& look, const Frustum& frustum, RenderStats& stats)
{
    bool programSet = false;
    for (const Ref<Terrain>& ref : terrainList) {
        Terrain* t = ref.Get();
        if (!t || !t->gameObject().activeInHierarchy() || !t->terrainData())
            continue;
        const std::shared_ptr<TerrainData>& data = t->terrainData();
        const Vector3 origin = t->GetPosition();
        const Vector3 size = data->size();
        // Tested before the cache is touched, so a terrain out of view is neither built nor marked
        // as used, and can be evicted.
        if (!frustum.Intersects(Bounds::FromMinMax(origin, origin + size)))
            continue;
        GpuTerrain& gpu = terrains[data.get()];
        gpu.lastUsed = frame;
        if (gpu.shapeVersion != data->shapeVersion() || !gpu.data) {
            gpu.data = data;
            gpu.shapeVersion = data->shapeVersion();
            const int res = data->heightmapResolution();
            Mesh grid;
            grid.vertices.resize(static_cast<std::size_t>(res * res));
            grid.normals.resize(grid.vertices.size());
            grid.uv.resize(grid.vertices.size());
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x) {
                    // Turns grid steps into 0 to 1, so the last row and column land exactly on the
                    // terrain's far edges. This needs a resolution of at least 2.
                    const float u = static_cast<float>(x) / static_cast<float>(res - 1);
                    const float v = static_cast<float>(z) / static_cast<float>(res - 1);
                    const std::size_t i = static_cast<std::size_t>(z * res + x);
                    grid.vertices[i] = {u * size.x, data->GetHeight(x, z), v * size.z};
                    grid.normals[i] = data->GetInterpolatedNormal(u, v);
                    grid.uv[i] = {u, v};
                }
            grid.triangles.reserve(static_cast<std::size_t>((res - 1) * (res - 1) * 6));
            for (int z = 0; z + 1 < res; ++z)
                for (int x = 0; x + 1 < res; ++x) {
                    // Corners of one quad: with res = 3, z = 1 and x = 0 they are a = 3, b = 4, c
                    // = 6 and d = 7. The outer loop must stay on z, because the bands count on
                    // whole rows lying one after another in the index buffer.
                    const int a = z * res + x, b = a + 1, c = a + res, d = c + 1;
                    // Clockwise from above (the front), as every mesh of the model.
                    grid.triangles.insert(grid.triangles.end(), {a, c, b, b, c, d});
                }
            Upload(gpu.mesh, grid, instanceBuffer);
            // With res = 11 a row has 10 quads or 60 indices, so a full band has 480. This holds
            // because the grid's indices are all in range and Upload drops none.
            gpu.indicesPerBand = (res - 1) * 6 * GpuTerrain::BandRows;
            gpu.bands.clear();
            for (int z0 = 0; z0 + 1 < res; z0 += GpuTerrain::BandRows) {
                // The last band may be shorter: res = 11 gives rows 0 to 8 and 8 to 10.
                // Neighbouring bands share the vertex row between them, so both boxes include it.
                const int z1 = std::min(z0 + GpuTerrain::BandRows, res - 1);
                // The height range starts inside out and closes on the real lowest and highest
                // vertex of the band, which gives a tighter box than the terrain's full height.
                Vector3 lo{0.0f, 1e9f, grid.vertices[static_cast<std::size_t>(z0 * res)].z};
                Vector3 hi{size.x, -1e9f, grid.vertices[static_cast<std::size_t>(z1 * res)].z};
                for (int z = z0; z <= z1; ++z)
                    for (int x = 0; x < res; ++x) {
                        const float y = grid.vertices[static_cast<std::size_t>(z * res + x)].y;
                        lo.y = std::min(lo.y, y);
                        hi.y = std::max(hi.y, y);
                    }
                gpu.bands.push_back(Bounds::FromMinMax(lo, hi));
            }

            // The paint: the first four layers' weights in one texture.
            const int ar = data->alphamapResolution();
            const int layers = data->alphamapLayers();
            const std::vector<float> weights = data->GetAlphamaps(0, 0, ar, ar);
            std::vector<unsigned char> texels(static_cast<std::size_t>(ar * ar * 4), 0);
            for (int i = 0; i < ar * ar; ++i)
                for (int l = 0; l < std::min(layers, 4); ++l) {
                    // Weights lie texel by texel with all layers of a texel together, so the
                    // stride is the full layer count even though just the first four are kept.
                    // With 6 layers, layer 2 of texel 10 is at 62.
                    const std::size_t at = static_cast<std::size_t>(i * layers + l);
                    const float w = at < weights.size() ? weights[at] : (l == 0 ? 1.0f : 0.0f);
                    // Adding 0.5 rounds to the nearest byte: a weight of 0.5 gives 128.
                    texels[static_cast<std::size_t>(i * 4 + l)] = static_cast<unsigned char>(std::clamp(w, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            // Without any layers each texel gets full weight on the first channel, so the ground
            // takes the fallback tint below instead of turning black.
            if (layers == 0)
                for (int i = 0; i < ar * ar; ++i)
                    texels[static_cast<std::size_t>(i * 4)] = 255;
            if (!gpu.weights)
                glGenTextures(1, &gpu.weights);
            glBindTexture(GL_TEXTURE_2D, gpu.weights);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ar, ar, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // The program is switched on at the first visible terrain and kept for the rest, so a
        // frame without visible terrain pays nothing for it.
        if (!programSet) {
            terrain.Use();
            SetLighting(terrain, look);
            glUniform1i(terrain.Uniform("uWeights"), 0);
            programSet = true;
        }
        glm::vec4 tints[4];
        glm::vec2 tiles[4];
        const auto& layerList = data->terrainLayers();
        for (int l = 0; l < 4; ++l) {
            const TerrainLayer* layer = l < static_cast<int>(layerList.size()) ? layerList[static_cast<std::size_t>(l)].get() : nullptr;
            // Fills all four slots, since the shader loops over four whatever the data holds; a
            // missing layer gets a green tint and a tile size of 15.
            const Color c = layer ? layer->tint : Color{0.45f, 0.7f, 0.35f, 1.0f};
            tints[l] = {c.r, c.g, c.b, c.a};
            tiles[l] = layer ? layer->tileSize : Vector2{15.0f};
        }
        glUniform4fv(terrain.Uniform("uTints"), 4, glm::value_ptr(tints[0]));
        glUniform2fv(terrain.Uniform("uTileSize"), 4, glm::value_ptr(tiles[0]));
        glUniform3fv(terrain.Uniform("uOrigin"), 1, glm::value_ptr(origin));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu.weights);
        glBindVertexArray(gpu.mesh.vao);
        glDisableVertexAttribArray(2);
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
        // The bands in view (and not lost in the fog), drawn as one run from the first to the last.
        int first = -1, last = -1;
        for (std::size_t b = 0; b < gpu.bands.size(); ++b) {
            const Bounds box{gpu.bands[b].center + origin, gpu.bands[b].extents};
            // The point of the box nearest to the camera, which is the camera itself when it is
            // inside. Measuring to the centre would drop a wide band while the camera stands at
            // its end.
            const Vector3 nearest = glm::clamp(cameraPos, box.min(), box.max());
            if (glm::length(nearest - cameraPos) > look.maxTerrainDistance || !frustum.Intersects(box))
                continue;
            // Bands between the first and last visible ones are drawn too, even if they failed the
            // test; that costs some vertices but keeps it to one draw call.
            if (first < 0)
                first = static_cast<int>(b);
            last = static_cast<int>(b);
        }
        if (first >= 0) {
            const int from = first * gpu.indicesPerBand;
            // The cap allows for a short last band: with res = 11 and both bands in view, 2 * 480
            // = 960 is cut to the 600 indices that exist. The offset passed to GL below is in
            // bytes, hence the multiplication.
            const int count = std::min((last + 1) * gpu.indicesPerBand, gpu.mesh.indexCount) - from;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::uintptr_t>(from) * sizeof(unsigned)));
            ++stats.drawCalls;
            ++stats.sceneDrawCalls;
            stats.triangles += count / 3;
        }
        glEnableVertexAttribArray(2);
    }
}

// A camera-facing ribbon through the points; widths and colours run from the first point to
// the last.
void SceneRenderer::Impl::AddStrip(std::span<const Vector3> points, float startWidth, float endWidth, Color startColor,
                                   Color endColor, bool loop)
{
    // Fewer than two points have no direction to run along, so nothing is added.
    const std::size_t n = points.size();
    if (n < 2)
        return;
    const std::size_t segments = loop ? n : n - 1;
    // Gives the sideways direction at a point, at right angles to both the line and the view
    // towards it, which turns the ribbon's flat side to the camera. The tangent runs from the
    // previous to the next point, so joints are averaged; open ends use the point itself in place
    // of the missing neighbour.
    auto side = [&](std::size_t i) {
        const Vector3 prev = points[i == 0 ? (loop ? n - 1 : 0) : i - 1];
        const Vector3 next = points[i + 1 >= n ? (loop ? 0 : n - 1) : i + 1];
        Vector3 tangent = next - prev;
        // Coinciding neighbours have no tangent, so the camera's right stands in. If the line
        // points straight at the camera the cross product vanishes, and camera up is used rather
        // than dividing by almost zero.
        if (glm::dot(tangent, tangent) < 1e-12f)
            tangent = cameraRight;
        Vector3 s = glm::cross(tangent, points[i] - cameraPos);
        const float len = glm::length(s);
        return len > 1e-6f ? s / len : cameraUp;
    };
    auto at = [&](std::size_t i, float t, float sign) {
        const float width = startWidth + (endWidth - startWidth) * t;
        return FxVertex{points[i] + side(i) * (width * 0.5f * sign), Lerp(startColor, endColor, t)};
    };
    const float last = static_cast<float>(n - 1);
    for (std::size_t k = 0; k < segments; ++k) {
        const std::size_t i = k, j = (k + 1) % n;
        // The next point has index 0 only in the closing segment of a loop. With 4 points that
        // segment runs from t = 1 to t = 1, so it keeps the end width and colour instead of fading
        // back to the start.
        const float ti = static_cast<float>(i) / last, tj = j == 0 ? 1.0f : static_cast<float>(j) / last;
        const FxVertex a = at(i, ti, -1.0f), b = at(i, ti, 1.0f), c = at(j, tj, -1.0f), d = at(j, tj, 1.0f);
        // Two triangles per segment. Their winding does not matter, because effects are drawn with
        // culling off.
        fxVertices.insert(fxVertices.end(), {a, b, c, b, d, c});
    }
}

void SceneRenderer::Impl::AddQuad(Vector3 centre, float size, Color color)
{
    // Built from the camera's own axes, so the square faces the screen; size is the full edge
    // length, hence the half on either side.
    const Vector3 r = cameraRight * (size * 0.5f), u = cameraUp * (size * 0.5f);
    const FxVertex a{centre - r - u, color}, b{centre + r - u, color}, c{centre - r + u, color}, d{centre + r + u, color};
    fxVertices.insert(fxVertices.end(), {a, b, c, b, d, c});
}

// Gathers lines, trails and particles into one list of world-space triangles that Render draws
// with a single call. Strips and quads keep the order in which they are added and are not sorted
// by depth.
void SceneRenderer::Impl::BuildFx()
{
    fxVertices.clear();
    RenderSystem* pass = RenderSystem::Current();
    if (pass)
        for (Renderer* r : pass->Drawn()) {
            const Color tint = r->sharedMaterial ? r->ResolvedColor() : Color{};
            if (auto* line = dynamic_cast<LineRenderer*>(r)) {
                std::span<const Vector3> points = line->GetPositions();
                // Declared outside the if because the span is pointed at it; it has to live until
                // AddStrip has read the points.
                std::vector<Vector3> world;
                if (!line->useWorldSpace) {
                    const glm::mat4 m = line->localToWorldMatrix();
                    world.reserve(points.size());
                    for (Vector3 p : points)
                        world.push_back(Vector3(m * glm::vec4(p, 1.0f)));
                    points = world;
                }
                AddStrip(points, line->startWidth, line->endWidth, Mul(line->startColor, tint), Mul(line->endColor, tint), line->loop);
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
                const auto pts = trail->Points();
                if (pts.size() < 2)
                    continue;
                std::vector<Vector3> world(pts.size());
                for (std::size_t i = 0; i < pts.size(); ++i)
                    world[i] = pts[i].position;
                // Oldest first: the end colour and width at the start of the strip; points fade
                // out as they age.
                Color oldest = Mul(trail->endColor, tint), newest = Mul(trail->startColor, tint);
                const float life = std::max(trail->time, 1e-3f);
                // Fades the old end by its age: at age 0.3 of a 0.4 second trail its alpha is
                // multiplied by 0.25. The floor on life avoids dividing by zero for a trail time
                // of 0.
                oldest.a *= std::clamp(1.0f - pts.front().age / life, 0.0f, 1.0f);
                // Start and end widths are swapped on purpose, to match the points running from
                // oldest to newest.
                AddStrip(world, trail->endWidth, trail->startWidth, oldest, newest, false);
            }
        }
    for (const Ref<ParticleSystem>& ref : particleList) {
        ParticleSystem* ps = ref.Get();
        if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0)
            continue;
        // The headless system keeps only each particle's remaining life; its slot gives it a
        // stable direction in a cone along the emitter's forward axis.
        const Transform& t = ps->transform();
        const Vector3 origin = t.position();
        const Quaternion rotation = t.rotation();
        const auto lives = ps->Lives();
        const float lifetime = std::max(ps->startLifetime, 1e-3f);
        for (std::size_t i = 0; i < lives.size(); ++i) {
            // With a lifetime of 2 and 0.5 left, the age is 1.5: the particle keeps a quarter of
            // its alpha and sits 1.5 times the start speed from the emitter. Clamping covers a
            // remaining life longer than the current lifetime.
            const float age = std::clamp(lifetime - lives[i], 0.0f, lifetime);
            // Slot i uses seeds 2i + 1 and 2i + 2, so angle and spread come from different hashes
            // and no two slots share a seed.
            const float a = Hash01(static_cast<std::uint32_t>(i) * 2u + 1u) * 6.2831853f;
            const float spread = 0.35f + Hash01(static_cast<std::uint32_t>(i) * 2u + 2u) * 0.65f;
            // A spread of 0.35 to 1 against a forward part of 1 tilts the direction about 19 to 45
            // degrees off the axis, so the middle of the cone stays empty.
            const Vector3 dir = rotation * glm::normalize(Vector3{std::cos(a) * spread, std::sin(a) * spread, 1.0f});
            Color c = ps->startColor;
            c.a *= 1.0f - age / lifetime;
            const Vector3 at = origin + dir * (ps->startSpeed * age);
            if (ps->startSpeed > 10.0f) {
                // Fast particles (speed lines) are streaks along their motion.
                const Vector3 streak[2] = {at - dir * (ps->startSpeed * 0.06f), at};
                Color tail = c;
                tail.a = 0.0f;
                AddStrip(streak, ps->startSize, ps->startSize, tail, c, false);
            } else {
                AddQuad(at, ps->startSize, c);
            }
        }
    }
}

// Draws one frame. Stats are added to, never cleared here, so the caller has to pass zeroed ones
// to read the cost of a single frame.
void SceneRenderer::Render(int width, int height, RenderStats& stats)
{
    const auto started = std::chrono::steady_clock::now();
    Impl& s = *impl;
    ++s.frame;
    glViewport(0, 0, width, height);
    glClearColor(look.horizon.r, look.horizon.g, look.horizon.b, 1.0f);
    glClearDepth(1.0);
    // Clearing depth obeys the depth mask, so it must be on before glClear; otherwise old depth
    // would survive and hide the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = Camera::main();
    // Without a main camera the window still shows the horizon colour, and the time spent is still
    // recorded.
    if (!camera) {
        stats.submitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return;
    }
    s.RefreshLists();

    // ------------------------------------------------------------ [SECTION] frame set-up
    const Transform& ct = camera->transform();
    s.cameraPos = ct.position();
    const Quaternion cr = ct.rotation();
    s.cameraForward = cr * Vector3{0.0f, 0.0f, 1.0f};
    s.cameraUp = cr * Vector3{0.0f, 1.0f, 0.0f};
    s.cameraRight = cr * Vector3{1.0f, 0.0f, 0.0f};
    // Left-handed, looking along +Z: the same projection Camera::WorldToViewportPoint uses.
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), s.cameraPos) * glm::mat4_cast(cr));
    // A height of zero, as with a minimised window, would otherwise divide by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClipPlane, camera->farClipPlane);
    s.viewProj = proj * view;

    const glm::vec3 sun = glm::normalize(look.towardsSun);
    const float range = look.shadowRange;
    // Centres the shadow area ahead of the camera, since shadows behind it are mostly wasted: with
    // a range of 50 the centre lies 30 units in front.
    glm::vec3 focus = s.cameraPos + s.cameraForward * (range * 0.6f);
    // The light sits 150 units towards the sun. When the sun is almost overhead the usual up
    // vector would be parallel to the view and the matrix would break down, so z is used as up.
    glm::mat4 lightView = glm::lookAt(focus + sun * 150.0f, focus, std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    // Whole shadow texels only, or the shadow edges crawl as the camera moves.
    const float texel = 2.0f * range / static_cast<float>(s.shadowSize);
    // Moves the light view so the world origin falls on a texel corner. With a range of 64 and a
    // 1024 map a texel is 0.125 units; an origin at 1.30 rounds down to 1.25, so everything shifts
    // by -0.05.
    glm::vec4 origin = lightView * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec2 snap = glm::vec2(std::floor(origin.x / texel), std::floor(origin.y / texel)) * texel - glm::vec2(origin);
    lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * lightView;
    // Depths 1 to 400 from the light reach from 149 units on the sun's side of the focus to 250
    // beyond it; casters outside that are clipped.
    s.lightViewProj = glm::ortho(-range, range, -range, range, 1.0f, 400.0f) * lightView;

    // Batches: one per mesh; transparent meshes sorted instead.
    const auto prepareStart = std::chrono::steady_clock::now();
    // Clearing rather than destroying the vectors keeps their memory for this frame's instances.
    for (auto& b : s.batches)
        b.instances.clear();
    s.batchIndex.clear();
    s.transparent.clear();
    RenderSystem* pass = RenderSystem::Current();
    if (pass)
        for (Renderer* r : pass->Drawn()) {
            auto* mr = dynamic_cast<MeshRenderer*>(r);
            if (!mr)
                continue;
            GpuMesh* gpu = s.MeshFor(*mr);
            if (!gpu)
                continue;
            Instance inst;
            inst.model = mr->localToWorldMatrix();
            inst.color = mr->sharedMaterial ? mr->ResolvedColor() : Color{};
            // The emission colour is asked for only when the material or the property block has
            // it; other meshes give off none.
            const bool hasEmission = (mr->sharedMaterial && mr->sharedMaterial->HasProperty("_EmissionColor")) ||
                                     mr->PropertyBlock().HasProperty("_EmissionColor");
            inst.emission = hasEmission ? mr->ResolvedColor("_EmissionColor") : Color{0.0f, 0.0f, 0.0f, 0.0f};
            // "_Reveal" (0..1) wipes an object in from the bottom (the record wall); such objects
            // are drawn one by one with the transparent ones.
            const bool reveals = (mr->sharedMaterial && mr->sharedMaterial->HasProperty(RevealProperty)) ||
                                 mr->PropertyBlock().HasProperty(RevealProperty);
            // Anything at least this opaque may be batched in any order. The rest leaves the
            // batches altogether, so see-through and revealing meshes cast no shadow.
            if (inst.color.a < 0.999f || reveals) {
                const Bounds box = mr->bounds();
                const float reveal = reveals ? std::clamp(mr->ResolvedFloat(RevealProperty), 0.0f, 1.0f) : 1.0f;
                // A fully hidden object is skipped outright, which saves a draw whose fragments
                // would nearly all be discarded.
                if (reveal <= 0.0f)
                    continue;
                s.transparent.push_back({gpu, inst, glm::dot(box.center - s.cameraPos, s.cameraForward),
                                         {reveal, box.min().y, box.max().y}});
                continue;
            }
            s.BatchFor(gpu).instances.push_back(inst);
        }
    // Instanced draws queued outside renderers (the grass), for this camera.
    for (const InstancedDraw& d : Graphics::InstancedDraws()) {
        // A queued draw that names no camera is drawn for whichever one is main.
        if (d.camera && d.camera != camera)
            continue;
        GpuMesh* gpu = s.MeshFor(d.mesh);
        if (!gpu)
            continue;
        Impl::Batch& batch = s.BatchFor(gpu);
        Instance inst;
        inst.color = d.material ? d.material->color() : Color{};
        inst.emission = Color{0.0f, 0.0f, 0.0f, 0.0f};
        for (const glm::mat4& m : d.matrices) {
            // Colour and emission are the same for the whole queued draw, so one instance is
            // reused and only its matrix changes.
            inst.model = m;
            batch.instances.push_back(inst);
        }
    }
    // Batches past the ones used this frame hold stale pointers; drop them.
    s.batches.resize(s.batchIndex.size());
    stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();

    // ------------------------------------------------------------ [SECTION] shadow pass
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    // The viewport has to match the map, not the window; it is set back after the pass.
    glViewport(0, 0, s.shadowSize, s.shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE); // thin props (flag cloth) cast from both sides
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    s.shadow.Use();
    glUniformMatrix4fv(s.shadow.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(s.lightViewProj));
    // Only the opaque batches cast shadows; terrain, transparent meshes and effects receive or
    // ignore them but are not drawn here.
    s.DrawBatches(stats, stats.shadowDrawCalls, false);
    // Must be restored before the sky, or the following passes would write no colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);

    // ------------------------------------------------------------ [SECTION] sky
    glDisable(GL_DEPTH_TEST);
    // The sky fills the screen behind everything, so it leaves depth untouched and whatever is
    // drawn next covers it.
    glDepthMask(GL_FALSE);
    s.sky.Use();
    const glm::mat4 invViewProj = glm::inverse(s.viewProj);
    glUniformMatrix4fv(s.sky.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(invViewProj));
    glUniform3fv(s.sky.Uniform("uZenith"), 1, glm::value_ptr(ToVec3(look.zenith)));
    glUniform3fv(s.sky.Uniform("uHorizon"), 1, glm::value_ptr(ToVec3(look.horizon)));
    glUniform3fv(s.sky.Uniform("uTowardsSun"), 1, glm::value_ptr(sun));
    glUniform3fv(s.sky.Uniform("uSunColor"), 1, glm::value_ptr(ToVec3(look.sunColor)));
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.sceneDrawCalls;

    // ------------------------------------------------------------ [SECTION] opaque batches
    glEnable(GL_DEPTH_TEST);
    // Opaque meshes and terrain write depth, which the blended passes later test against.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the model's triangles are clockwise seen from the front
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    // Unit 0 is made active again so that the terrain's texture binds do not displace the shadow
    // map on unit 1.
    glActiveTexture(GL_TEXTURE0);
    s.mesh.Use();
    s.SetLighting(s.mesh, look);
    // Uniforms keep their value between draws, and the transparent pass of the previous frame may
    // have left a partial reveal; 1 shows everything.
    glUniform3f(s.mesh.Uniform("uReveal"), 1.0f, 0.0f, 0.0f);
    s.DrawBatches(stats, stats.sceneDrawCalls, true);

    // ------------------------------------------------------------ [SECTION] terrain
    const Frustum frustum = Frustum::FromCamera(*camera);
    if (look.drawTerrain)
        s.DrawTerrains(look, frustum, stats);

    // ------------------------------------------------------------ [SECTION] transparent meshes
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha uses a source factor of one so that an opaque target stays
    // opaque: drawing alpha 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they cannot cut out
    // others drawn after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Farthest first, because blending has to lay nearer surfaces over those behind. Order is by
    // box centre, so whole objects are sorted, not their triangles.
    std::sort(s.transparent.begin(), s.transparent.end(), [](const Impl::Sorted& a, const Impl::Sorted& b) { return a.depth > b.depth; });
    if (!s.transparent.empty()) {
        s.mesh.Use();
        s.SetLighting(s.mesh, look);
        // One bind is enough for the loop, as switching vertex arrays does not change the
        // GL_ARRAY_BUFFER binding.
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        const int revealAt = s.mesh.Uniform("uReveal");
        for (const Impl::Sorted& t : s.transparent) {
            glUniform3fv(revealAt, 1, glm::value_ptr(t.reveal));
            glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &t.instance, GL_STREAM_DRAW);
            glBindVertexArray(t.gpu->vao);
            // Goes through the instanced path with a count of 1, so the same shader and vertex
            // arrays serve both kinds of mesh.
            glDrawElementsInstanced(GL_TRIANGLES, t.gpu->indexCount, GL_UNSIGNED_INT, nullptr, 1);
            ++stats.drawCalls;
            ++stats.sceneDrawCalls;
            ++stats.transparent;
            stats.triangles += t.gpu->indexCount / 3;
        }
    }

    // ------------------------------------------------------------ [SECTION] lines, trails, particles
    const auto fxStart = std::chrono::steady_clock::now();
    // Effects come last and use the blend, depth and culling state of the transparent pass, so
    // they are drawn over transparent meshes even when those are nearer.
    s.BuildFx();
    stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fxStart).count();
    if (!s.fxVertices.empty()) {
        s.fx.Use();
        s.SetLighting(s.fx, look);
        glBindVertexArray(s.fxVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.fxVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.fxVertices.size() * sizeof(FxVertex)), s.fxVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.fxVertices.size()));
        ++stats.drawCalls;
        ++stats.sceneDrawCalls;
        stats.triangles += static_cast<int>(s.fxVertices.size() / 3);
    }
    // Left on for whatever draws next, and blending off, so the transparent state does not leak
    // out of this method.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Has to wait until all draws are issued, because the batches and the sorted list point into
    // the cache it erases from.
    s.Evict();
    stats.submitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

} // namespace Platform
