/*
 * Draws the UI in two phases each frame: Render walks the active canvases into a list of graphics,
 * turns each into textured triangles in screen pixels, then uploads them in one buffer and draws
 * them. Impl holds what the phases share: Quad and Triangle append to the vertex list and to the
 * runs, where neighbours with the same texture share one draw call. Colours are multiplied by
 * alpha before they reach a vertex, which the blend mode and the shader rely on. Textures are
 * uploaded when first needed and again when their source's revision changes. Init must succeed
 * before Render, and both need a current GL context.
 */
#include "platform/desktop/CanvasRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/IconAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"

namespace Platform {

namespace {

constexpr const char* UiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colours are premultiplied; glyph pages hold coverage in their red channel.
constexpr const char* UiFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vCoverage > 0.5 ? vColor * t.r : vColor * t;
}
)";

// Init describes these fields to GL as attributes 0 to 3 by offset, as floats, so a change of
// field or order here needs the same change in those pointers and in the inputs of UiVs.
struct UiVertex {
    Vector2 pos;
    Vector2 uv;
    Color color; // premultiplied
    // 1 for glyphs, whose texture holds coverage in red, and 0 for pictures; the shader splits at
    // 0.5. Being per vertex, it lets one program draw both.
    float coverage;
};

// Local rectangle coordinates to screen pixels: an affine map measured once per graphic.
struct Affine {
    // ex and ey are the screen steps for one local unit along x and y. With origin (100, 50), ex
    // (2, 0) and ey (0, 2), local (10, 5) lands on (120, 60). Rotation shows up as non-zero cross
    // terms.
    Vector2 origin, ex, ey;
    Vector2 operator()(Vector2 local) const { return origin + ex * local.x + ey * local.y; }
};

Color Premultiply(Color c, float alpha)
{
    const float a = std::clamp(c.a * alpha, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
}

} // namespace

struct CanvasRenderer::Impl {
    GlProgram program;
    // Created last in Init, after both of its failure exits, so a non-zero vao tells the
    // destructor that the other GL objects exist too.
    unsigned vao = 0, vbo = 0;
    unsigned atlasTex = 0, whiteTex = 0;
    IconAtlas atlas;
    FontAtlas font;
    bool fontOk = false;
    struct GlyphPage {
        unsigned tex = 0;
        // All ones stands for "never uploaded", so the first comparison with the source's revision
        // triggers an upload.
        std::uint64_t revision = ~std::uint64_t(0);
    };
    std::vector<GlyphPage> glyphPages;
    struct RawTexture {
        unsigned tex = 0;
        std::uint64_t revision = ~std::uint64_t(0);
        std::uint64_t lastUsed = 0;
    };
    // Keyed by address, which is compared but not followed, so an entry may stay here until
    // Render's sweep without its texture being read.
    std::unordered_map<const Texture2D*, RawTexture> rawTextures;
    // Kept between frames, so a canvas may have gone since the last search; Render asks each Ref
    // for its pointer and skips null.
    std::vector<Ref<Canvas>> canvases;
    std::size_t sceneCount = 0;
    std::uint64_t frame = 0;

    struct Item {
        int order;
        int sequence;
        Graphic* graphic;
    };
    std::vector<Item> items;
    std::vector<UiVertex> vertices;
    // A stretch of consecutive vertices with one texture, drawn by one call. A run counts
    // vertices, not triangles.
    struct Run {
        unsigned tex;
        std::size_t first, count;
    };
    std::vector<Run> runs;

    void Collect(Transform& t, int& sequence);
    void Quad(unsigned tex, const Affine& map, Rect local, Rect uv, Color color, float coverage);
    void Triangle(unsigned tex, const Affine& map, Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub, Vector2 uc, Color color);
    void DrawImage(Image& image, const Affine& map, float alpha);
    void DrawRaw(RawImage& raw, const Affine& map, float alpha);
    void DrawText(Text& text, const Affine& map, float alpha, float pxPerUnit);
    unsigned RawTextureFor(Texture2D& texture);
    unsigned GlyphTexture(int page);
};

CanvasRenderer::CanvasRenderer() : impl(std::make_unique<Impl>()) {}

// Deletes GL names, so the context that made them must still be current here.
CanvasRenderer::~CanvasRenderer()
{
    Impl& s = *impl;
    if (!s.vao)
        return;
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteTextures(1, &s.atlasTex);
    glDeleteTextures(1, &s.whiteTex);
    for (auto& p : s.glyphPages)
        glDeleteTextures(1, &p.tex);
    for (auto& [key, t] : s.rawTextures)
        glDeleteTextures(1, &t.tex);
}

// False with a message when the program or the font cannot be set up. Both are tried before any
// texture or buffer is made here, so a failed Init leaves none of those to delete.
bool CanvasRenderer::Init(std::string& error, GlslTarget target)
{
    Impl& s = *impl;
    if (!s.program.Build("ui", UiVs, UiFs, error, target))
        return false;
    std::string fontError;
    s.fontOk = s.font.Load(FontAtlas::DefaultFontPath(), fontError);
    if (!s.fontOk) {
        error = fontError;
        return false;
    }
    s.atlas = IconAtlas::Generate();
    glGenTextures(1, &s.atlasTex);
    glBindTexture(GL_TEXTURE_2D, s.atlasTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, IconAtlas::Width, IconAtlas::Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.atlas.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    // One white texel: multiplying by it leaves the vertex colour as it is, so plain rectangles go
    // through the same shader as pictures. It has no mipmaps, and GL's default minifying filter
    // would make it incomplete, hence the explicit filter.
    const std::uint32_t white = 0xffffffffu;
    glGenTextures(1, &s.whiteTex);
    glBindTexture(GL_TEXTURE_2D, s.whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    // The vertex array records the attribute pointers together with the buffer bound at that
    // moment, so vbo has to be bound before them. Render then just binds the array.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, coverage)));
    glBindVertexArray(0);
    return true;
}

// Depth first, parent before children and siblings in order, so with equal sorting order a child
// covers its parent and a later sibling an earlier one. The sequence runs on across canvases. An
// inactive object ends the walk for its whole subtree.
void CanvasRenderer::Impl::Collect(Transform& t, int& sequence)
{
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy())
        return;
    if (const Canvas* c = go.GetComponent<Canvas>(); c && !c->enabled())
        return; // a switched-off canvas hides everything below it
    // A graphic that is not drawn drops out alone; its children are still visited below.
    if (Graphic* g = go.GetComponent<Graphic>(); g && g->IsDrawn()) {
        const Canvas* canvas = g->canvas();
        items.push_back({canvas ? canvas->renderSortingOrder() : 0, sequence++, g});
    }
    for (int i = 0; i < t.childCount(); ++i)
        if (Transform* child = t.GetChild(i))
            Collect(*child, sequence);
}

// Empty or fully transparent quads are dropped before a run is opened, so callers may pass
// zero-size pieces freely and no run ends up empty.
void CanvasRenderer::Impl::Quad(unsigned tex, const Affine& map, Rect r, Rect uv, Color color, float coverage)
{
    if (r.width <= 0.0f || r.height <= 0.0f || color.a <= 0.0f)
        return;
    // Only the last run can be extended, because draw order must hold: atlas, atlas, glyph, atlas
    // gives three runs, not two.
    if (runs.empty() || runs.back().tex != tex)
        runs.push_back({tex, vertices.size(), 0});
    // uv: x, y is the top-left of the picture in the texture (rows top first); local y grows up.
    const UiVertex a{map({r.x, r.y}), {uv.x, uv.y + uv.height}, color, coverage};
    const UiVertex b{map({r.x + r.width, r.y}), {uv.x + uv.width, uv.y + uv.height}, color, coverage};
    const UiVertex c{map({r.x, r.y + r.height}), {uv.x, uv.y}, color, coverage};
    const UiVertex d{map({r.x + r.width, r.y + r.height}), {uv.x + uv.width, uv.y}, color, coverage};
    // Two triangles sharing the diagonal b-c. A mirrored map flips their winding, which does no
    // harm since Render turns culling off.
    vertices.insert(vertices.end(), {a, b, c, b, d, c});
    runs.back().count += 6;
}

// Unlike Quad it checks neither size nor alpha; DrawImage has already rejected empty rectangles
// and transparent colours before it cuts wedges.
void CanvasRenderer::Impl::Triangle(unsigned tex, const Affine& map, Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub,
                                    Vector2 uc, Color color)
{
    if (runs.empty() || runs.back().tex != tex)
        runs.push_back({tex, vertices.size(), 0});
    vertices.insert(vertices.end(), {UiVertex{map(a), ua, color, 0.0f}, UiVertex{map(b), ub, color, 0.0f}, UiVertex{map(c), uc, color, 0.0f}});
    runs.back().count += 3;
}

void CanvasRenderer::Impl::DrawImage(Image& image, const Affine& map, float alpha)
{
    const Color color = Premultiply(image.color(), alpha);
    if (color.a <= 0.0f)
        return;
    const bool named = image.hasSprite();
    const AtlasSprite& sprite = atlas.Resolve(named ? image.sprite() : IconAtlas::Fallback);
    // A graphic without a sprite is a plain tinted rectangle.
    const unsigned tex = named ? atlasTex : whiteTex;
    const Rect uv = named ? sprite.uv : Rect{0, 0, 1, 1};
    const Rect r = image.drawnRect();
    switch (image.type()) {
    case Image::Type::Sliced:
    case Image::Type::Tiled: {
        // x is the left border, y the bottom, z the right and w the top, in sprite pixels. A
        // border set on the image wins over the one from the atlas.
        Vector4 border = image.hasBorder() ? image.spriteBorder() : (named ? sprite.border : Vector4(0.0f));
        if (border == Vector4(0.0f) || !named) {
            Quad(tex, map, r, uv, color, 0.0f);
            return;
        }
        // Borders in local units (one per sprite pixel), shrunk in proportion when they do not fit.
        Vector4 local = border / image.pixelsPerUnitMultiplier();
        // Each axis shrinks on its own. Borders of 30 and 10 in a width of 20 are halved to 15 and
        // 5; the middle column is then zero wide and Quad drops it.
        if (local.x + local.z > r.width && local.x + local.z > 0.0f)
            local *= Vector4(r.width / (local.x + local.z), 1.0f, r.width / (local.x + local.z), 1.0f);
        if (local.y + local.w > r.height && local.y + local.w > 0.0f)
            local *= Vector4(1.0f, r.height / (local.y + local.w), 1.0f, r.height / (local.y + local.w));
        // The size of the picture the border was measured in, used to turn border pixels into
        // fractions of the uv rectangle. The image's own size counts only along with its own
        // border.
        const Vector2 px = image.hasBorder() && image.spriteSize().x > 0.0f ? image.spriteSize() : sprite.size;
        // Four cuts per axis make a grid of nine cells: corners keep their size, edges stretch
        // along one axis and the centre along both.
        const float xs[4] = {r.x, r.x + local.x, r.x + r.width - local.z, r.x + r.width};
        const float ys[4] = {r.y, r.y + local.y, r.y + r.height - local.w, r.y + r.height};
        // Texture coordinates of the same cuts; v runs down the picture.
        const float us[4] = {uv.x, uv.x + uv.width * border.x / px.x, uv.x + uv.width * (1.0f - border.z / px.x), uv.x + uv.width};
        // Runs from the bottom of the picture to the top, matching ys. With uv.y 0, uv.height 1, a
        // 100 pixel sprite and borders of 20 below and 10 above, the cuts are 1, 0.8, 0.1 and 0.
        const float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1.0f - border.y / px.y), uv.y + uv.height * border.w / px.y, uv.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !image.fillCenter())
                    continue;
                // v falls as j rises, so the cell's top is vs[j + 1] and its height vs[j] - vs[j +
                // 1], which keeps the height positive as Quad's uv layout expects.
                Quad(tex, map, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]},
                     color, 0.0f);
            }
        return;
    }
    case Image::Type::Filled: {
        const float amount = image.fillAmount();
        if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
            return;
        const auto method = image.fillMethod();
        if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
            // A straight fill crops the picture instead of squeezing it. If the filled part is 50
            // of 200 units from the left, u runs from 0 to 0.25. A fill of the lower 40% takes v
            // from 0.6 of the height down to its bottom.
            const Rect f = image.filledRect();
            const float u0 = (f.x - r.x) / r.width, u1 = (f.x + f.width - r.x) / r.width;
            const float v0 = (f.y - r.y) / r.height, v1 = (f.y + f.height - r.y) / r.height;
            Quad(tex, map, f, {uv.x + uv.width * u0, uv.y + uv.height * (1.0f - v1), uv.width * (u1 - u0), uv.height * (v1 - v0)}, color, 0.0f);
            return;
        }
        if (amount >= 1.0f) {
            Quad(tex, map, r, uv, color, 0.0f);
            return;
        }
        // Radial: thin wedges from the arc's centre, kept where the model says the fill shows.
        Vector2 centre{0.5f, 0.5f};
        // Picks the centre in the unit square with y up: for Radial180 the middle of the bottom,
        // left, top or right edge, for Radial90 the bottom-left, top-left, top-right or
        // bottom-right corner. The clamp keeps an out-of-range origin inside the tables.
        const int origin = image.fillOrigin();
        if (method == Image::FillMethod::Radial180) {
            const Vector2 c180[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
            centre = c180[std::clamp(origin, 0, 3)];
        } else if (method == Image::FillMethod::Radial90) {
            const Vector2 c90[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
            centre = c90[std::clamp(origin, 0, 3)];
        }
        // Follows a ray from the centre to the edge of the unit square by taking the nearest of
        // the sides it heads for. From (0.5, 0.5) at angle 0, t is 0.5 and the hit (1, 0.5). The
        // small thresholds avoid dividing by almost nothing when the ray is parallel to a side.
        auto boundary = [&](float angle) {
            const Vector2 d{std::cos(angle), std::sin(angle)};
            float t = 1e9f;
            if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
            if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
            if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
            if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
            return centre + d * t;
        };
        auto toLocal = [&](Vector2 n) { return Vector2{r.x + n.x * r.width, r.y + n.y * r.height}; };
        auto toUv = [&](Vector2 n) { return Vector2{uv.x + n.x * uv.width, uv.y + (1.0f - n.y) * uv.height}; };
        // Each wedge spans 3 degrees and is drawn whole or not at all, so the edge of a radial
        // fill moves in steps of 3 degrees.
        constexpr int Wedges = 120;
        for (int k = 0; k < Wedges; ++k) {
            const float a0 = 6.2831853f * static_cast<float>(k) / Wedges, a1 = 6.2831853f * static_cast<float>(k + 1) / Wedges;
            const float mid = (a0 + a1) * 0.5f;
            const Vector2 m = boundary(mid);
            // With the centre on an edge or corner, rays that point out of the square have no
            // length, and their wedges cover nothing.
            if (glm::length(m - centre) < 1e-4f)
                continue;
            // One sample decides for the wedge, halfway out along its middle ray, well away from
            // the centre and the border where the test could go either way.
            if (!image.FillContains(toLocal(centre + (m - centre) * 0.5f)))
                continue;
            // The corner of the square inside a wedge is cut off; at this many wedges it does
            // not show on round gauges.
            const Vector2 b0 = boundary(a0), b1 = boundary(a1);
            Triangle(tex, map, toLocal(centre), toLocal(b0), toLocal(b1), toUv(centre), toUv(b0), toUv(b1), color);
        }
        return;
    }
    case Image::Type::Simple:
        Quad(tex, map, r, uv, color, 0.0f);
        return;
    }
}

unsigned CanvasRenderer::Impl::RawTextureFor(Texture2D& texture)
{
    // A texture seen for the first time gets an entry with no GL name, which forces the upload
    // below. The frame stamp is what saves it from Render's sweep.
    RawTexture& t = rawTextures[&texture];
    t.lastUsed = frame;
    if (t.revision != texture.revision() || !t.tex) {
        if (!t.tex)
            glGenTextures(1, &t.tex);
        const int w = texture.width(), h = texture.height();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        const auto& px = texture.GetPixels();
        // Bottom row first in the model; rows top first here, premultiplied.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t src = static_cast<std::size_t>(y * w + x);
                // A pixel array shorter than width times height is filled up with transparent
                // pixels instead of being read past its end.
                const Color c = src < px.size() ? px[src] : Color{0, 0, 0, 0};
                const Color p = Premultiply(c, 1.0f);
                // Flips the rows: in a texture 4 high, source row 0 goes to row 3. Adding 0.5
                // before the cast rounds to nearest, so 0.5 becomes 128 instead of 127.
                std::uint8_t* d = &rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4)];
                d[0] = static_cast<std::uint8_t>(p.r * 255.0f + 0.5f);
                d[1] = static_cast<std::uint8_t>(p.g * 255.0f + 0.5f);
                d[2] = static_cast<std::uint8_t>(p.b * 255.0f + 0.5f);
                d[3] = static_cast<std::uint8_t>(p.a * 255.0f + 0.5f);
            }
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const GLint filter = texture.filterMode() == Texture2D::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture.wrapMode() == Texture2D::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.revision = texture.revision();
    }
    return t.tex;
}

void CanvasRenderer::Impl::DrawRaw(RawImage& raw, const Affine& map, float alpha)
{
    const Color color = Premultiply(raw.color(), alpha);
    const RectTransform* rt = raw.rectTransformIfAny();
    if (!rt)
        return;
    Texture2D* texture = raw.generatedTexture();
    const unsigned tex = texture ? RawTextureFor(*texture) : whiteTex;
    // Without a texture the white texel makes this a tinted rectangle. With one, the flip works
    // like this: the bottom quarter, y 0 and height 0.25, becomes y 0.75 and height 0.25.
    const Rect uvr = raw.uvRect();
    // The model's uv rect has its origin at the bottom of the texture; ours at the top.
    Quad(tex, map, rt->rect(), {uvr.x, 1.0f - uvr.y - uvr.height, uvr.width, uvr.height}, color, 0.0f);
}

// The page must exist in the font. Called for each glyph drawn and again by Render before drawing,
// it costs a comparison while the page's revision is unchanged.
unsigned CanvasRenderer::Impl::GlyphTexture(int page)
{
    if (page >= static_cast<int>(glyphPages.size()))
        glyphPages.resize(static_cast<std::size_t>(page + 1));
    // Taken after the resize, which may move the elements.
    GlyphPage& gp = glyphPages[static_cast<std::size_t>(page)];
    const FontAtlas::Page& src = font.Pages()[static_cast<std::size_t>(page)];
    if (!gp.tex) {
        glGenTextures(1, &gp.tex);
        glBindTexture(GL_TEXTURE_2D, gp.tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (gp.revision != src.revision) {
        glBindTexture(GL_TEXTURE_2D, gp.tex);
        // Rows hold one byte per pixel with no padding; GL's default alignment of 4 would misread
        // them for widths not divisible by 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::PageSize, FontAtlas::PageSize, 0, GL_RED, GL_UNSIGNED_BYTE, src.pixels.data());
        gp.revision = src.revision;
    }
    return gp.tex;
}

// Lays the text out in pixels at the size it will appear, then scales back to local units by unit
// for the map, so glyphs are not stretched at the canvas's own scale.
void CanvasRenderer::Impl::DrawText(Text& text, const Affine& map, float alpha, float pxPerUnit)
{
    const RectTransform* rt = text.rectTransformIfAny();
    if (!rt || text.text().empty() || !fontOk)
        return;
    const Color color = Premultiply(text.color(), alpha);
    if (color.a <= 0.0f)
        return;
    // Font size 14 at 1.5 pixels per unit gives 21 pixel glyphs. Below 4 pixels the size stops
    // shrinking.
    const int px = std::max(4, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * pxPerUnit)));
    const float unit = 1.0f / std::max(pxPerUnit, 1e-4f); // local units per pixel
    const Rect r = rt->rect();
    const std::u32string codes = FontAtlas::Decode(text.text());

    // Lines: explicit breaks, then words wrapped at the rectangle's width.
    struct Line {
        std::size_t from, to;
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = r.width / unit;
    std::size_t start = 0;
    // The <= lets a text that ends in a break produce an empty last line: "a" and a break give two
    // lines, which counts for the block's height.
    while (start <= codes.size()) {
        std::size_t end = codes.find(U'\n', start);
        if (end == std::u32string::npos)
            end = codes.size();
        std::size_t lineStart = start, lastSpace = std::u32string::npos;
        float width = 0.0f, widthAtSpace = 0.0f;
        for (std::size_t i = start; i < end; ++i) {
            const float adv = font.GetGlyph(px, codes[i]).advance;
            if (codes[i] == U' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            // Breaks at the last space of the current line, with half a pixel of slack for
            // rounding. A word wider than the rectangle has no space to break at and runs over the
            // side.
            if (width + adv > maxWidth + 0.5f && lastSpace != std::u32string::npos && lastSpace > lineStart) {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                // Carries over what stood after the space: at width 100, with 80 before the space
                // and 5 for it, the new line starts at 15. If the space itself overflows, width
                // becomes minus its advance, and adding adv below brings it to 0.
                width -= widthAtSpace + font.GetGlyph(px, U' ').advance;
                lastSpace = std::u32string::npos;
            }
            width += adv;
        }
        lines.push_back({lineStart, end, width});
        start = end + 1;
    }
    const float lineHeight = font.LineHeight(px), ascender = font.Ascender(px);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int anchor = static_cast<int>(text.alignment());
    // Alignment 5, for example, gives column 2 and row 1: right, middle. Text taller than the
    // rectangle makes the gap below negative, so it spills over both ends in the middle row and
    // over the top in the lower one.
    const int column = anchor % 3, row = anchor / 3; // left/centre/right, upper/middle/lower
    // The pen's first baseline in pixels below the rectangle's top.
    const float topGap = row == 0 ? 0.0f : row == 1 ? (r.height / unit - blockHeight) * 0.5f : r.height / unit - blockHeight;
    // Light text gets a soft shadow so it reads over the bright sky.
    const float luminance = text.color().r * 0.3f + text.color().g * 0.59f + text.color().b * 0.11f;
    const bool shadow = luminance > 0.6f;
    // The whole shadow goes first, all lines of it, so no shadow falls on a neighbouring glyph.
    // Dark text starts at pass 1 and skips it.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const Color c = pass == 0 ? Color{0.0f, 0.0f, 0.0f, color.a * 0.35f} : color;
        // One pixel right and two down, growing with size above 24 pixels: at 48 it is 2 and 4. y
        // points up here, which is why it is subtracted from gyTop.
        const Vector2 offset = pass == 0 ? Vector2{1.0f, -2.0f} * std::max(1.0f, static_cast<float>(px) / 24.0f) : Vector2{0.0f};
        float baseline = topGap + ascender;
        for (const Line& line : lines) {
            float pen = column == 0 ? 0.0f : column == 1 ? (r.width / unit - line.width) * 0.5f : r.width / unit - line.width;
            for (std::size_t i = line.from; i < line.to; ++i) {
                const FontAtlas::Glyph& g = font.GetGlyph(px, codes[i]);
                if (g.page >= 0) {
                    // Position is rounded to whole pixels for sharp glyphs, while pen itself keeps
                    // its fraction so rounding errors do not add up along the line. Glyphs with a
                    // negative page have nothing to draw but still advance the pen.
                    const float gx = std::round(pen) + static_cast<float>(g.left) + offset.x;
                    const float gyTop = std::round(baseline) - static_cast<float>(g.top) - offset.y; // px below the top
                    // Turns pixels below the top into a bottom edge with y up. For a height of 30,
                    // unit 0.5, gyTop 10 and a glyph 12 high, y is 30 - 22 * 0.5 = 19.
                    const Rect quad{r.x + gx * unit, r.y + r.height - (gyTop + static_cast<float>(g.height)) * unit,
                                    static_cast<float>(g.width) * unit, static_cast<float>(g.height) * unit};
                    Quad(GlyphTexture(g.page), map, quad, {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0}, c, 1.0f);
                }
                pen += g.advance;
            }
            baseline += lineHeight;
        }
    }
}

// Adds to stats without resetting them, so the caller decides what span they cover.
void CanvasRenderer::Render(int width, int height, RenderStats& stats)
{
    Impl& s = *impl;
    ++s.frame;
    const auto prepareStart = std::chrono::steady_clock::now();
    Engine* engine = Engine::Current();
    const std::size_t scenes = engine ? static_cast<std::size_t>(engine->Scenes().sceneCount()) : 0;
    // Canvases are few and long-lived; searching for them a few times a second is enough.
    if (s.frame % 15 == 1 || scenes != s.sceneCount) {
        // The first frame searches at once, as frame is 1 there. A canvas added without a change
        // in the number of scenes may wait up to 14 frames to be found.
        s.sceneCount = scenes;
        s.canvases.clear();
        for (Canvas* c : FindObjectsOfType<Canvas>(true))
            if (c->isRootCanvas())
                s.canvases.emplace_back(c);
    }
    s.items.clear();
    int sequence = 0;
    // Whether a canvas draws is asked every frame, so switching a known one on or off does not
    // wait for the next search.
    for (const Ref<Canvas>& ref : s.canvases)
        if (Canvas* c = ref.Get(); c && c->isDrawing())
            s.Collect(c->transform(), sequence);
    // Stability matters: graphics with equal order keep the hierarchy order in which Collect found
    // them.
    std::stable_sort(s.items.begin(), s.items.end(), [](const Impl::Item& a, const Impl::Item& b) { return a.order < b.order; });

    s.vertices.clear();
    s.runs.clear();
    for (const Impl::Item& item : s.items) {
        Graphic* g = item.graphic;
        RectTransform* rt = const_cast<RectTransform*>(g->rectTransformIfAny());
        if (!rt)
            continue;
        // EffectiveAlpha includes the graphic's own alpha, which Premultiply applies again later,
        // so it is divided out. Own alpha 0.5 and effective 0.2 give 0.4, and 0.5 * 0.4 is 0.2
        // again. Zero alpha skips the division.
        const float alpha = g->color().a > 0.0f ? g->EffectiveAlpha() / g->color().a : 0.0f; // the groups' share
        if (g->color().a * alpha <= 0.001f)
            continue;
        const float scale = rt->rootScaleFactor();
        // The images of (0, 0), (1, 0) and (0, 1) define the map; subtracting the first leaves
        // pure steps, with rotation and scale in them.
        const Vector2 o = rt->LocalToCanvas({0.0f, 0.0f});
        const Affine map{o * scale, (rt->LocalToCanvas({1.0f, 0.0f}) - o) * scale, (rt->LocalToCanvas({0.0f, 1.0f}) - o) * scale};
        if (auto* image = dynamic_cast<Image*>(g))
            s.DrawImage(*image, map, alpha);
        else if (auto* text = dynamic_cast<Text*>(g))
            // Glyphs at the canvas's scale; a scale animation stretches them rather than making a new
            // glyph size every frame.
            s.DrawText(*text, map, alpha, scale);
        else if (auto* raw = dynamic_cast<RawImage*>(g))
            s.DrawRaw(*raw, map, alpha);
    }
    // Frees textures unused for over 600 frames, so one goes 601 to 720 frames after its last use.
    // Those in this frame's runs carry the current stamp and stay. Placed before the early return
    // so it also happens when nothing is drawn.
    if (s.frame % 120 == 0)
        for (auto it = s.rawTextures.begin(); it != s.rawTextures.end();) {
            if (s.frame - it->second.lastUsed > 600) {
                glDeleteTextures(1, &it->second.tex);
                it = s.rawTextures.erase(it);
            } else {
                ++it;
            }
        }
    stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
    if (s.vertices.empty())
        return;
    // Glyphs added after a page was first bound this frame must reach the GPU before drawing.
    for (std::size_t i = 0; i < s.glyphPages.size(); ++i)
        s.GlyphTexture(static_cast<int>(i));

    glViewport(0, 0, width, height);
    // Overlap is settled by draw order alone. Depth testing and culling stay off on return, so a
    // later pass that needs them has to enable them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source factor one, because the colours already contain their alpha; GL_SRC_ALPHA would apply
    // it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    s.program.Use();
    glUniform2f(s.program.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(s.program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(UiVertex)), s.vertices.data(), GL_STREAM_DRAW);
    // Runs must be drawn in this order; grouping them by texture would save calls but change what
    // covers what.
    for (const Impl::Run& run : s.runs) {
        glBindTexture(GL_TEXTURE_2D, run.tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        ++stats.canvasDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace Platform
