/*
 * Draws the UI's icons in code and packs them into one atlas image. Catalogue lists each sprite
 * with its size, slicing border and a draw function; Generate runs every draw function on an
 * IconPainter of that size, copies the result into the next place on a shelf and stores its
 * texture rectangle under its name. The pictures are built from signed distance shapes, painted
 * one over another, so the order of Fill calls is the order of layers. Find, Resolve and PixelOf
 * then read the finished atlas. Colours are premultiplied from the painter through to the packed
 * pixels.
 */
#include "platform/desktop/IconAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "platform/log/Log.h"

namespace Platform {

// Shapes are signed distances in pixels (negative inside); coverage is the distance smoothed
// over one pixel, so every edge is anti-aliased whatever the shape.
class IconPainter {
public:
    // Starts fully transparent, so what no shape covers stays clear in the atlas.
    IconPainter(int w, int h) : w(w), h(h), px(static_cast<std::size_t>(w * h), Color{0, 0, 0, 0}) {}

    using Shape = std::function<float(Vector2)>;
    using Paint = std::function<Color(Vector2)>;

    // Source over, in premultiplied colour.
    void Fill(const Shape& shape, const Paint& paint)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at the pixel's centre, so whole-number coordinates in the shapes fall on
                // the borders between pixels.
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // A centre exactly on the edge gets 0.5, one half a pixel inside gets 1 and one
                // half a pixel outside gets 0.
                const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                const Color c = paint(p);
                const float a = c.a * coverage;
                Color& d = px[static_cast<std::size_t>(y * w + x)];
                // Painting white at alpha 0.5 over opaque red gives (1, 0.5, 0.5, 1): the colour
                // is weighted by alpha here, so paints supply straight colours.
                d = {c.r * a + d.r * (1.0f - a), c.g * a + d.g * (1.0f - a), c.b * a + d.b * (1.0f - a), a + d.a * (1.0f - a)};
            }
    }
    void Fill(const Shape& shape, Color c)
    {
        Fill(shape, [c](Vector2) { return c; });
    }

    // Straight colour top to bottom over the cell's height.
    Paint Vertical(Color top, Color bottom) const
    {
        // Copied into the lambda, so the paint does not refer back to the painter. The gradient
        // runs over the cell, not the shape: a small shape shows just its part of it.
        const float height = static_cast<float>(h);
        return [top, bottom, height](Vector2 p) {
            const float t = std::clamp(p.y / height, 0.0f, 1.0f);
            return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                         top.a + (bottom.a - top.a) * t};
        };
    }

    int w, h;
    // Premultiplied, row by row from the top; the pixel at x, y is at y * w + x.
    std::vector<Color> px;
};

namespace {

using Shape = IconPainter::Shape;

Shape Circle(Vector2 c, float r)
{
    return [=](Vector2 p) { return glm::length(p - c) - r; };
}

// The radius runs along the middle of the band: r = 50 with thickness 14 covers 43 to 57.
Shape Ring(Vector2 c, float r, float thickness)
{
    return [=](Vector2 p) { return std::abs(glm::length(p - c) - r) - thickness * 0.5f; };
}

// Part of a ring between two angles (degrees, 0 = right, growing clockwise on screen since y is
// down), with round caps.
Shape Arc(Vector2 c, float r, float thickness, float fromDeg, float toDeg)
{
    const float a0 = glm::radians(fromDeg), a1 = glm::radians(toDeg);
    const Vector2 e0 = c + Vector2{std::cos(a0), std::sin(a0)} * r, e1 = c + Vector2{std::cos(a1), std::sin(a1)} * r;
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        // atan2 gives -180 to 180 degrees, so the angle is raised by full turns until it reaches
        // the start. For an arc from 180 to 360, a point straight above the centre has -90,
        // becomes 270 and lies inside. The start must not be greater than the end.
        float a = std::atan2(d.y, d.x);
        while (a < a0)
            a += 6.2831853f;
        if (a <= a1)
            return std::abs(glm::length(d) - r) - thickness * 0.5f;
        // In the gap the nearer end point counts, which makes the round caps; they reach half the
        // thickness beyond the given angles.
        return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
    };
}

// `half` includes the rounded corners. The point is measured against a box shrunk by the radius,
// which is then added back: the first term is the distance outside that box, the second the depth
// inside. A radius equal to the smaller half size gives semicircular ends. For half {14, 46} and
// radius 14, a point 46 above the centre gives q = (0, 14) and a distance of 0, exactly on the
// edge.
Shape RoundBox(Vector2 c, Vector2 half, float radius)
{
    return [=](Vector2 p) {
        const Vector2 q = glm::abs(p - c) - half + Vector2(radius);
        return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Capsule(Vector2 a, Vector2 b, float r)
{
    return [=](Vector2 p) {
        const Vector2 pa = p - a, ba = b - a;
        // Projects the point onto the segment and clamps it to the ends, which rounds them. The
        // small lower bound avoids a division by zero when both ends coincide and leaves a circle.
        const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * t) - r;
    };
}

// A convex polygon, points in either winding: inside is on the same side of every edge.
Shape Polygon(std::vector<Vector2> pts)
{
    // The sign of the shoelace sum tells the winding, and `side` turns both windings into the same
    // inside test.
    float area = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area < 0.0f ? -1.0f : 1.0f;
    return [pts, side](Vector2 p) {
        float d = -1e9f;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // Neighbouring points must differ, since an edge of length zero has no direction.
            const Vector2 e = glm::normalize(b - a), ap = p - a;
            // The largest edge distance wins, so a point is inside only when it is inside every
            // edge. In a 10 x 10 square, a point 2 below the top edge and 5 from the sides gives
            // -2.
            d = std::max(d, -(e.x * ap.y - e.y * ap.x) * side);
        }
        return d;
    };
}

// Painting two shapes as one keeps a translucent paint from doubling where they overlap, and
// blends no seam between them.
Shape Union(Shape a, Shape b)
{
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}

// Negating b swaps its inside and outside, so what remains is the part of a that lies outside b.
Shape Minus(Shape a, Shape b)
{
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}

Color Rgb(float r, float g, float b, float a = 1.0f)
{
    return {r, g, b, a};
}

// A factor below 1 darkens; alpha is left alone, so a shaded translucent colour stays as
// translucent.
Color Shade(Color c, float k)
{
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const Color White = Rgb(1, 1, 1);
const Color Gold = Rgb(1.0f, 0.78f, 0.16f);
const Color GemBlue = Rgb(0.25f, 0.82f, 1.0f);

// A chunky mobile button: a darker lip along the bottom, a gradient face, a soft highlight.
void Button(IconPainter& p, Color base, float radius)
{
    const float w = static_cast<float>(p.w), h = static_cast<float>(p.h);
    const Vector2 c{w * 0.5f, h * 0.5f};
    // In a 96 px cell the lip spans y 6 to 94 and the face 2 to 88, so 6 px of the darker colour
    // show below. The lip has to be painted first.
    p.Fill(RoundBox(c + Vector2{0, 2}, {w * 0.5f - 2, h * 0.5f - 4}, radius), Shade(base, 0.62f));
    p.Fill(RoundBox(c - Vector2{0, 3}, {w * 0.5f - 2, h * 0.5f - 5}, radius), p.Vertical(Mix(base, White, 0.35f), base));
    // A flat pill of faint white across the upper part of the face, inset 12 px from each side of
    // the cell.
    p.Fill(RoundBox({c.x, h * 0.28f}, {w * 0.5f - 12, h * 0.1f}, h * 0.1f), Rgb(1, 1, 1, 0.22f));
}

// All parts scale with r, so one drawing serves the big icon and the small coins in the reward
// pictures. The darker disc is shifted down by 8% of r and shows as the coin's lower rim.
void Coin(IconPainter& p, Vector2 c, float r)
{
    p.Fill(Circle(c + Vector2{0, r * 0.08f}, r), Shade(Gold, 0.7f));
    p.Fill(Circle(c, r * 0.96f), Gold);
    p.Fill(Ring(c, r * 0.72f, r * 0.1f), Shade(Gold, 0.82f));
    // A star stamped in the middle.
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, the first straight up, alternating between the tips at 0.45
        // r and the notches at 0.2 r.
        const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float rr = (i % 2 == 0) ? r * 0.45f : r * 0.2f;
        star.push_back(c + Vector2{std::cos(a), std::sin(a)} * rr);
    }
    // Not convex: draw as five triangles from the centre.
    for (int i = 0; i < 10; ++i)
        p.Fill(Polygon({c, star[static_cast<std::size_t>(i)], star[static_cast<std::size_t>((i + 1) % 10)]}), Rgb(1.0f, 0.93f, 0.55f));
    // Angles grow clockwise from the right, so 200 to 250 degrees is a glint on the upper left of
    // the rim.
    p.Fill(Arc(c, r * 0.84f, r * 0.08f, 200.0f, 250.0f), Rgb(1, 1, 1, 0.7f));
}

// Paints the whole outline in a darker tone, then the light facet on top, the front facet in the
// base colour and a small glint. What stays dark forms the side facets.
void Gem(IconPainter& p, Vector2 c, float r, Color base)
{
    const Vector2 tl = c + Vector2{-r * 0.55f, -r * 0.55f}, tr = c + Vector2{r * 0.55f, -r * 0.55f};
    const Vector2 l = c + Vector2{-r, -r * 0.15f}, rr = c + Vector2{r, -r * 0.15f}, bottom = c + Vector2{0, r * 0.95f};
    p.Fill(Polygon({tl, tr, rr, bottom, l}), Shade(base, 0.75f));
    p.Fill(Polygon({tl, tr, c + Vector2{r * 0.45f, -r * 0.15f}, c + Vector2{-r * 0.45f, -r * 0.15f}}), Mix(base, White, 0.45f));
    p.Fill(Polygon({c + Vector2{-r * 0.45f, -r * 0.15f}, c + Vector2{r * 0.45f, -r * 0.15f}, bottom}), base);
    p.Fill(Polygon({tl + Vector2{r * 0.1f, r * 0.08f}, tl + Vector2{r * 0.35f, r * 0.08f}, c + Vector2{-r * 0.3f, -r * 0.2f}}),
           Rgb(1, 1, 1, 0.6f));
}

} // namespace

namespace {

// One sprite to be made: Generate runs `draw` once, on an empty painter of w by h pixels, and
// stores the other values with the result.
struct Entry {
    std::string name;
    int w, h;
    // The widths at the edges that slicing keeps unstretched, so they must hold the rounded
    // corners; zero for sprites that are not sliced.
    Vector4 border; // px
    std::function<void(IconPainter&)> draw;
};

// The draw functions run in Generate after this function has returned, so they must capture by
// value; a reference to a local here would dangle. The order of the list is the packing order, and
// neighbours of equal height waste the least room on a shelf.
std::vector<Entry> Catalogue()
{
    std::vector<Entry> list;
    auto add = [&](std::string name, int w, int h, Vector4 border, std::function<void(IconPainter&)> draw) {
        list.push_back({std::move(name), w, h, border, std::move(draw)});
    };
    const Vector4 none{0.0f};
    auto button = [&](std::string name, Color base) {
        // The corners end 32 px from the cell's edge (2 margin, 30 radius), so a border of 34
        // keeps them whole and leaves 28 px in the middle to stretch.
        add(std::move(name), 96, 96, Vector4{34, 34, 34, 34}, [base](IconPainter& p) { Button(p, base, 30.0f); });
    };
    const Color green = Rgb(0.30f, 0.80f, 0.32f), orange = Rgb(1.0f, 0.58f, 0.12f), blue = Rgb(0.22f, 0.55f, 0.95f);
    button("button_buy", green);
    button("button_continue", green);
    button("button_double_video", orange);
    button("button_retry", blue);
    // The round icon buttons along the top: drawn whole, with their sign on them.
    auto iconButton = [&](std::string name, Color base, std::function<void(IconPainter&)> sign) {
        // The sign is painted after the button and so lies on top of it. Its coordinates are for
        // the 128 px cell, where the middle of the button's face is at (64, 61).
        add(std::move(name), 128, 128, none, [base, sign](IconPainter& p) {
            Button(p, base, 40.0f);
            sign(p);
        });
    };
    iconButton("button_settings", Rgb(0.42f, 0.48f, 0.62f), [](IconPainter& p) {
        const Vector2 c{64, 60};
        for (int i = 0; i < 8; ++i) {
            // Eight teeth 45 degrees apart; starting at 22.5 puts a gap, not a tooth, straight up.
            // With the round end each reaches 34 + 9 = 43 px from the centre.
            const float a = glm::radians(22.5f + 45.0f * static_cast<float>(i));
            p.Fill(Capsule(c, c + Vector2{std::cos(a), std::sin(a)} * 34.0f, 9.0f), White);
        }
        p.Fill(Minus(Circle(c, 27.0f), Circle(c, 11.0f)), White);
    });
    iconButton("button_progression", Rgb(0.55f, 0.38f, 0.9f), [](IconPainter& p) {
        for (int i = 0; i < 3; ++i) {
            // Three bars on a common base at y = 86 with tops at 60, 44 and 28. The box takes its
            // centre and half height from those two values.
            const float x = 38.0f + 26.0f * static_cast<float>(i), top = 76.0f - 16.0f * static_cast<float>(i + 1);
            p.Fill(RoundBox({x, (top + 86.0f) * 0.5f}, {9.0f, (86.0f - top) * 0.5f}, 4.0f), White);
        }
    });
    iconButton("button_back", Rgb(0.45f, 0.5f, 0.62f), [](IconPainter& p) {
        p.Fill(Polygon({{30, 60}, {62, 32}, {62, 88}}), White);
        p.Fill(Capsule({58, 60}, {94, 60}, 11.0f), White);
    });
    iconButton("button_restart", blue, [](IconPainter& p) {
        // The arc runs 260 degrees clockwise and leaves the top open, where the arrowhead is
        // placed at its -30 degree end.
        p.Fill(Arc({64, 60}, 28.0f, 13.0f, -30.0f, 230.0f), White);
        p.Fill(Polygon({{70, 14}, {98, 38}, {64, 50}}), White);
    });
    iconButton("button_close", Rgb(0.86f, 0.33f, 0.30f), [](IconPainter& p) {
        p.Fill(Capsule({42, 38}, {86, 82}, 11.0f), White);
        p.Fill(Capsule({86, 38}, {42, 82}, 11.0f), White);
    });
    button("button_modifiers", orange); // it carries its label
    button("button_choice", blue);
    button("button_link", Rgb(0.36f, 0.44f, 0.6f));
    button("button_dev", Rgb(0.55f, 0.38f, 0.9f));

    // The settings switches: a pill that is green when on, grey when off, and a white knob.
    auto pill = [&](std::string name, Color base) {
        add(std::move(name), 200, 90, none, [base](IconPainter& p) {
            // The radius equals the half height, so the ends are semicircles. The darker pill
            // reaches y = 89 and the face y = 85, which leaves a lip of 4 px.
            p.Fill(RoundBox({100, 47}, {98, 42}, 42.0f), Shade(base, 0.6f));
            p.Fill(RoundBox({100, 44}, {97, 41}, 41.0f), p.Vertical(Mix(base, White, 0.25f), base));
        });
    };
    pill("toggle_on", green);
    pill("toggle_off", Rgb(0.45f, 0.48f, 0.55f));
    add("toggle_knob", 90, 90, none, [](IconPainter& p) {
        // A translucent black disc, 4 px lower and 1 px larger, serves as the knob's shadow.
        p.Fill(Circle({45, 48}, 38.0f), Rgb(0, 0, 0, 0.25f));
        p.Fill(Circle({45, 44}, 37.0f), p.Vertical(White, Rgb(0.88f, 0.9f, 0.94f)));
    });
    add("icon_check", 128, 128, none, [green](IconPainter& p) {
        p.Fill(Circle({64, 64}, 58.0f), green);
        p.Fill(Capsule({36, 66}, {56, 86}, 10.0f), White);
        p.Fill(Capsule({56, 86}, {94, 42}, 10.0f), White);
    });

    // The progression road: a sky-to-deep-blue backdrop, the road, its fill and the level dots.
    add("progression_background", 64, 256, none,
        [](IconPainter& p) { p.Fill(RoundBox({32, 128}, {40, 140}, 0.0f), p.Vertical(Rgb(0.45f, 0.72f, 1.0f), Rgb(0.12f, 0.22f, 0.5f))); });
    // The round ends take 2 px of margin and 14 of radius, which is just the 16 px border, so a
    // stretched road keeps them round.
    add("progression_road", 32, 96, Vector4{0, 16, 0, 16}, [](IconPainter& p) { p.Fill(RoundBox({16, 48}, {14, 46}, 14.0f), Rgb(0.08f, 0.12f, 0.25f, 0.55f)); });
    // 2 px narrower on each side than the road, so the road shows as a rim around it.
    add("progression_road_fill", 32, 96, none, [green](IconPainter& p) { p.Fill(RoundBox({16, 48}, {12, 46}, 12.0f), green); });
    add("progression_dot", 64, 64, none, [](IconPainter& p) {
        p.Fill(Circle({32, 32}, 30.0f), White);
        p.Fill(Circle({32, 32}, 18.0f), Rgb(0.22f, 0.55f, 0.95f));
    });

    auto panel = [&](std::string name, Color top, Color bottom, float radius) {
        // The border grows with the radius: 28 gives 34, which holds the corners of both the
        // shadow and the face and leaves 28 px to stretch.
        const float b = radius + 6.0f;
        add(std::move(name), 96, 96, Vector4{b, b, b, b}, [top, bottom, radius](IconPainter& p) {
            // The shadow reaches y = 95 and the face y = 91, so it shows mainly along the bottom.
            p.Fill(RoundBox({48, 50}, {46, 45}, radius), Rgb(0, 0, 0, 0.18f));
            p.Fill(RoundBox({48, 47}, {45, 44}, radius), p.Vertical(top, bottom));
        });
    };
    // Deep blue panels: the pages' labels are white.
    panel("result_panel", Rgb(0.22f, 0.42f, 0.8f, 0.96f), Rgb(0.13f, 0.25f, 0.55f, 0.96f), 28.0f);
    panel("popup_panel", Rgb(0.22f, 0.42f, 0.8f, 0.96f), Rgb(0.13f, 0.25f, 0.55f, 0.96f), 28.0f);
    panel("upgrade_slot_panel", Rgb(0.24f, 0.45f, 0.85f, 0.94f), Rgb(0.14f, 0.27f, 0.6f, 0.94f), 22.0f);
    panel("settings_panel", Rgb(0.22f, 0.42f, 0.8f, 0.97f), Rgb(0.13f, 0.25f, 0.55f, 0.97f), 28.0f);
    panel("progression_card", Rgb(0.3f, 0.62f, 0.98f, 0.96f), Rgb(0.18f, 0.4f, 0.78f, 0.96f), 26.0f);
    panel("progression_card_locked", Rgb(0.42f, 0.46f, 0.54f, 0.92f), Rgb(0.3f, 0.33f, 0.4f, 0.92f), 26.0f);
    panel("system_toast_background", Rgb(0.1f, 0.12f, 0.16f, 0.88f), Rgb(0.1f, 0.12f, 0.16f, 0.88f), 22.0f);
    add("currency_panel", 96, 96, Vector4{40, 40, 40, 40},
        [](IconPainter& p) { p.Fill(RoundBox({48, 48}, {46, 40}, 40.0f), Rgb(0.05f, 0.1f, 0.2f, 0.45f)); });

    add("icon_coin", 128, 128, none, [](IconPainter& p) { Coin(p, {64, 62}, 56.0f); });
    add("icon_gem", 128, 128, none, [](IconPainter& p) { Gem(p, {64, 62}, 56.0f, GemBlue); });
    add("icon_fuel", 128, 128, none, [](IconPainter& p) {
        const Color red = Rgb(1.0f, 0.42f, 0.2f);
        // A circle with a triangle on top makes the drop; joined by Union, both share one edge and
        // one gradient.
        p.Fill(Union(Circle({64, 80}, 34.0f), Polygon({{64, 10}, {32, 70}, {96, 70}})), p.Vertical(Rgb(1.0f, 0.75f, 0.3f), red));
        p.Fill(Circle({52, 84}, 9.0f), Rgb(1, 1, 1, 0.55f));
    });
    add("icon_video", 128, 128, none, [](IconPainter& p) {
        p.Fill(RoundBox({64, 64}, {54, 40}, 14.0f), White);
        p.Fill(Polygon({{52, 42}, {52, 86}, {88, 64}}), Rgb(1.0f, 0.55f, 0.1f));
    });
    add("icon_lock", 128, 128, none, [](IconPainter& p) {
        // The full ring goes first and the body, starting at y = 52, covers its lower half, which
        // leaves the shackle.
        p.Fill(Ring({64, 50}, 24.0f, 11.0f), Rgb(0.75f, 0.78f, 0.84f));
        p.Fill(RoundBox({64, 82}, {38, 30}, 10.0f), p.Vertical(Rgb(1.0f, 0.82f, 0.3f), Rgb(0.9f, 0.6f, 0.1f)));
        p.Fill(Union(Circle({64, 76}, 8.0f), Capsule({64, 78}, {64, 94}, 4.0f)), Rgb(0.45f, 0.3f, 0.05f));
    });
    auto arrow = [&](std::string name, float angleDeg) {
        add(std::move(name), 128, 128, none, [angleDeg](IconPainter& p) {
            const float a = glm::radians(angleDeg);
            // d points along the arrow and n across it. With y down, 90 degrees means downwards: d
            // is (0, 1) and the tip lands at (64, 112). The head's base passes through the centre,
            // where the shaft starts.
            const Vector2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x}, c{64, 64};
            p.Fill(Polygon({c + d * 48.0f, c + n * 40.0f, c - n * 40.0f}), White);
            p.Fill(Capsule(c, c - d * 44.0f, 14.0f), White);
        });
    };
    arrow("icon_arrow_right", 0.0f);
    arrow("icon_arrow_down", 90.0f);
    arrow("icon_arrow_left", 180.0f);
    arrow("icon_arrow_up", 270.0f);

    // The shop's upgrade pictures.
    add("upgrade_launch_power", 128, 128, none, [](IconPainter& p) {
        const Color wood = Rgb(0.62f, 0.4f, 0.2f);
        // The post and both prongs meet near (64, 72); the bands are painted over the wood and the
        // pouch over the bands, so their ends are hidden.
        p.Fill(Capsule({64, 118}, {64, 70}, 9.0f), wood);
        p.Fill(Capsule({64, 72}, {30, 28}, 9.0f), wood);
        p.Fill(Capsule({64, 72}, {98, 28}, 9.0f), wood);
        p.Fill(Capsule({30, 28}, {64, 58}, 4.0f), Rgb(0.95f, 0.3f, 0.25f));
        p.Fill(Capsule({98, 28}, {64, 58}, 4.0f), Rgb(0.95f, 0.3f, 0.25f));
        p.Fill(Circle({64, 58}, 10.0f), Rgb(0.3f, 0.32f, 0.38f));
    });
    add("upgrade_car", 128, 128, none, [](IconPainter& p) {
        const Color red = Rgb(0.95f, 0.25f, 0.22f);
        p.Fill(RoundBox({64, 76}, {56, 18}, 10.0f), p.Vertical(Rgb(1.0f, 0.45f, 0.4f), red));
        p.Fill(Polygon({{34, 60}, {48, 36}, {86, 36}, {100, 60}}), red);
        p.Fill(Polygon({{44, 58}, {54, 42}, {80, 42}, {90, 58}}), Rgb(0.6f, 0.8f, 0.95f));
        // The wheels come last so that they overlap the body.
        for (float x : {34.0f, 94.0f}) {
            p.Fill(Circle({x, 94}, 15.0f), Rgb(0.15f, 0.15f, 0.18f));
            p.Fill(Circle({x, 94}, 6.0f), Rgb(0.8f, 0.82f, 0.86f));
        }
    });
    // The characters of the progression road, one per vehicle, on a soft round backdrop.
    auto character = [&](std::string name, std::function<void(IconPainter&)> draw) {
        add(std::move(name), 128, 128, none, [draw](IconPainter& p) {
            // The backdrop is painted before the picture, and each picture has the same 128 px
            // cell to draw in.
            p.Fill(Circle({64, 64}, 62.0f), Rgb(1, 1, 1, 0.2f));
            draw(p);
        });
    };
    // Repeats the shapes of upgrade_car one for one; a change to either picture does not reach the
    // other.
    const auto car = [](IconPainter& p) {
        const Color red = Rgb(0.95f, 0.25f, 0.22f);
        p.Fill(RoundBox({64, 76}, {56, 18}, 10.0f), p.Vertical(Rgb(1.0f, 0.45f, 0.4f), red));
        p.Fill(Polygon({{34, 60}, {48, 36}, {86, 36}, {100, 60}}), red);
        p.Fill(Polygon({{44, 58}, {54, 42}, {80, 42}, {90, 58}}), Rgb(0.6f, 0.8f, 0.95f));
        for (float x : {34.0f, 94.0f}) {
            p.Fill(Circle({x, 94}, 15.0f), Rgb(0.15f, 0.15f, 0.18f));
            p.Fill(Circle({x, 94}, 6.0f), Rgb(0.8f, 0.82f, 0.86f));
        }
    };
    character("icon_character_car", car);
    character("icon_character_sled", [](IconPainter& p) {
        const Color runner = Rgb(0.3f, 0.32f, 0.38f);
        p.Fill(Capsule({18, 98}, {104, 98}, 5.0f), runner);
        // The half circle ends at (104, 98), exactly where the runner stops, so the two join into
        // a curled front.
        p.Fill(Arc({104, 88}, 10.0f, 5.0f, -90.0f, 90.0f), runner);
        for (float x : {40.0f, 84.0f})
            p.Fill(Capsule({x, 98}, {x, 82}, 4.0f), runner);
        p.Fill(RoundBox({60, 78}, {44, 7}, 5.0f), Rgb(0.72f, 0.45f, 0.22f));
        p.Fill(RoundBox({62, 56}, {16, 18}, 8.0f), Rgb(0.2f, 0.5f, 0.95f)); // the rider's coat
        p.Fill(Circle({64, 30}, 13.0f), Rgb(1.0f, 0.8f, 0.62f));
        // The upper half of a ring along the head's outline, painted after the head so that it
        // sits on it.
        p.Fill(Arc({64, 30}, 13.0f, 7.0f, 180.0f, 360.0f), Rgb(0.95f, 0.3f, 0.25f)); // the hat
    });
    character("icon_character_airplane", [](IconPainter& p) {
        const Color body = Rgb(1.0f, 0.6f, 0.15f);
        p.Fill(Polygon({{20, 70}, {108, 70}, {58, 36}, {46, 36}}), Shade(body, 0.8f)); // wings
        p.Fill(Capsule({64, 22}, {64, 108}, 11.0f), p.Vertical(Mix(body, White, 0.3f), body));
        p.Fill(Polygon({{46, 106}, {82, 106}, {64, 92}}), Shade(body, 0.8f)); // tail
        p.Fill(Circle({64, 34}, 6.0f), Rgb(0.6f, 0.8f, 0.95f));
    });
    character("icon_character_simple_plane", [](IconPainter& p) {
        // Three facets that share the corner (58, 78); their different shades alone give the
        // folds.
        p.Fill(Polygon({{18, 66}, {112, 24}, {58, 78}}), White);
        p.Fill(Polygon({{58, 78}, {112, 24}, {70, 104}}), Rgb(0.78f, 0.86f, 0.96f));
        p.Fill(Polygon({{58, 78}, {70, 104}, {54, 94}}), Rgb(0.55f, 0.66f, 0.82f));
    });
    character("icon_character_wheel", [](IconPainter& p) {
        p.Fill(Ring({64, 64}, 46.0f, 16.0f), Rgb(0.15f, 0.15f, 0.18f));
        p.Fill(Ring({64, 64}, 36.0f, 4.0f), Rgb(0.7f, 0.72f, 0.78f));
        for (int i = 0; i < 6; ++i) {
            // Each capsule crosses the whole wheel, so six of them 30 degrees apart make twelve
            // spokes. They end at 37.5 px, within the thin ring that covers 34 to 38.
            const float a = glm::radians(30.0f * static_cast<float>(i));
            const Vector2 d{std::cos(a), std::sin(a)};
            p.Fill(Capsule(Vector2{64, 64} - d * 34.0f, Vector2{64, 64} + d * 34.0f, 3.5f), Rgb(0.7f, 0.72f, 0.78f));
        }
        p.Fill(Circle({64, 64}, 9.0f), Rgb(0.95f, 0.3f, 0.25f));
    });
    add("upgrade_income", 128, 128, none, [](IconPainter& p) {
        for (int i = 0; i < 4; ++i) {
            // Stacks from the bottom up at y = 104, 90, 76 and 62, so each coin overlaps the one
            // below it.
            const float y = 104.0f - 14.0f * static_cast<float>(i);
            p.Fill(RoundBox({50, y}, {30, 9}, 8.0f), Shade(Gold, 0.7f));
            p.Fill(RoundBox({50, y - 3}, {30, 8}, 8.0f), Gold);
        }
        p.Fill(Polygon({{98, 18}, {122, 50}, {74, 50}}), Rgb(0.3f, 0.85f, 0.35f));
        p.Fill(Capsule({98, 48}, {98, 88}, 9.0f), Rgb(0.3f, 0.85f, 0.35f));
    });
    add("upgrade_stage_pip", 48, 48, none, [](IconPainter& p) {
        p.Fill(Circle({24, 25}, 20.0f), Rgb(0, 0, 0, 0.2f));
        p.Fill(Circle({24, 23}, 19.0f), White);
    });
    add("upgrade_level_badge", 128, 128, none, [](IconPainter& p) {
        p.Fill(Circle({64, 66}, 58.0f), Rgb(0.1f, 0.3f, 0.7f));
        p.Fill(Circle({64, 62}, 56.0f), p.Vertical(Rgb(0.4f, 0.7f, 1.0f), Rgb(0.15f, 0.42f, 0.9f)));
        p.Fill(Ring({64, 62}, 48.0f, 4.0f), Rgb(1, 1, 1, 0.5f));
    });
    add("x2", 128, 128, none, [](IconPainter& p) {
        for (int i = 0; i < 12; ++i) {
            // Twelve rays, each 15 degrees wide with a gap of 15 before the next. The disc painted
            // afterwards hides their inner 44 px, so only the outer 16 show.
            const float a = glm::radians(30.0f * static_cast<float>(i)), b = a + glm::radians(15.0f);
            p.Fill(Polygon({{64, 64}, Vector2{64, 64} + Vector2{std::cos(a), std::sin(a)} * 60.0f,
                            Vector2{64, 64} + Vector2{std::cos(b), std::sin(b)} * 60.0f}),
                   Gold);
        }
        p.Fill(Circle({64, 64}, 44.0f), p.Vertical(Rgb(1.0f, 0.9f, 0.4f), Rgb(1.0f, 0.6f, 0.1f)));
    });

    // Gauges: rings that Radial360 fills reveal.
    add("speed_gauge", 128, 128, none, [](IconPainter& p) {
        p.Fill(Circle({64, 64}, 62.0f), Rgb(0.05f, 0.1f, 0.2f, 0.4f));
        p.Fill(Ring({64, 64}, 50.0f, 14.0f), Rgb(1, 1, 1, 0.25f));
    });
    // Has the same centre, radius and thickness as the ring in speed_gauge, so the fill covers the
    // track exactly. A change to one must be made to both; the pull_ring pair works the same way.
    add("speed_gauge_fill", 128, 128, none, [](IconPainter& p) { p.Fill(Ring({64, 64}, 50.0f, 14.0f), Rgb(0.35f, 0.95f, 1.0f)); });
    add("pull_ring", 128, 128, none, [](IconPainter& p) { p.Fill(Ring({64, 64}, 54.0f, 12.0f), Rgb(1, 1, 1, 0.35f)); });
    add("pull_ring_fill", 128, 128, none, [](IconPainter& p) { p.Fill(Ring({64, 64}, 54.0f, 12.0f), Rgb(1.0f, 0.62f, 0.15f)); });
    add("timing_dial", 256, 128, none, [](IconPainter& p) {
        // Red at the ends, green in the middle of the sweep.
        p.Fill(Arc({128, 124}, 100.0f, 36.0f, 180.0f, 360.0f), [](Vector2 q) {
            // 118 is the arc's outer radius (100 plus half of 36), so t reaches 1 at the far ends.
            // The bands depend on x alone: green within 29.5 px of the middle, yellow up to 70.8,
            // red beyond.
            const float t = std::abs(q.x - 128.0f) / 118.0f;
            return t < 0.25f ? Rgb(0.3f, 0.85f, 0.35f) : t < 0.6f ? Rgb(1.0f, 0.82f, 0.2f) : Rgb(0.95f, 0.3f, 0.25f);
        });
    });
    add("timing_needle", 32, 128, none, [](IconPainter& p) {
        // The tip is at y = 4 and the hub, near the bottom at (16, 112), covers the wide end.
        p.Fill(Polygon({{16, 4}, {8, 110}, {24, 110}}), White);
        p.Fill(Circle({16, 112}, 12.0f), Rgb(0.2f, 0.22f, 0.28f));
    });

    auto bar = [&](std::string name, Color top, Color bottom) {
        // A border of 24 is the 2 px margin plus the radius of 22, so the corners stay round and
        // 16 px are left to stretch.
        add(std::move(name), 64, 64, Vector4{24, 24, 24, 24}, [top, bottom](IconPainter& p) {
            p.Fill(RoundBox({32, 32}, {30, 30}, 22.0f), p.Vertical(top, bottom));
        });
    };
    bar("progress_track", Rgb(0.05f, 0.1f, 0.2f, 0.4f), Rgb(0.05f, 0.1f, 0.2f, 0.4f));
    bar("progress_fill", Rgb(0.55f, 1.0f, 0.45f), Rgb(0.25f, 0.8f, 0.3f));
    bar("fuel_track", Rgb(0.05f, 0.1f, 0.2f, 0.4f), Rgb(0.05f, 0.1f, 0.2f, 0.4f));
    bar("fuel_fill", Rgb(1.0f, 0.9f, 0.35f), Rgb(0.95f, 0.65f, 0.1f));
    bar("fuel_fill_low", Rgb(1.0f, 0.5f, 0.4f), Rgb(0.9f, 0.2f, 0.15f));
    // The loading bar is stretched whole (not sliced): drawn long, so its round ends stay round.
    auto longBar = [&](std::string name, Color top, Color bottom) {
        add(std::move(name), 256, 32, none, [top, bottom](IconPainter& p) {
            p.Fill(RoundBox({128, 16}, {126, 14}, 14.0f), p.Vertical(top, bottom));
        });
    };
    longBar("loading_bar_frame", Rgb(0.0f, 0.05f, 0.2f, 0.35f), Rgb(0.0f, 0.05f, 0.2f, 0.35f));
    longBar("loading_bar_fill", Rgb(1.0f, 0.88f, 0.35f), Rgb(1.0f, 0.6f, 0.1f));

    add("marker_player", 96, 96, none, [](IconPainter& p) {
        // The triangle's point at (48, 90) is the tip of the pin; Union merges it with the round
        // head so that no seam shows.
        p.Fill(Union(Circle({48, 38}, 30.0f), Polygon({{26, 52}, {70, 52}, {48, 90}})), Rgb(0.2f, 0.55f, 1.0f));
        p.Fill(Circle({48, 38}, 14.0f), White);
    });
    add("marker_record", 96, 96, none, [](IconPainter& p) {
        p.Fill(Capsule({26, 12}, {26, 88}, 4.0f), White);
        p.Fill(Polygon({{28, 12}, {84, 28}, {28, 46}}), Gold);
    });
    add("stick_background", 128, 128, none, [](IconPainter& p) {
        p.Fill(Circle({64, 64}, 62.0f), Rgb(1, 1, 1, 0.18f));
        p.Fill(Ring({64, 64}, 59.0f, 4.0f), Rgb(1, 1, 1, 0.6f));
    });
    add("stick_handle", 96, 96, none, [](IconPainter& p) {
        p.Fill(Circle({48, 51}, 44.0f), Rgb(0, 0, 0, 0.25f));
        p.Fill(Circle({48, 47}, 43.0f), p.Vertical(White, Rgb(0.85f, 0.88f, 0.95f)));
    });
    add("loading_background", 64, 128, none, [](IconPainter& p) {
        // A constant distance of -1 covers every pixel fully, so the gradient fills the cell to
        // its edges with no softened rim.
        p.Fill([](Vector2) { return -1.0f; }, p.Vertical(Rgb(0.35f, 0.65f, 1.0f), Rgb(0.15f, 0.35f, 0.85f)));
    });
    auto spinner = [&](std::string name) {
        // The missing quarter of the ring is what makes a rotation visible.
        add(std::move(name), 128, 128, none, [](IconPainter& p) { p.Fill(Arc({64, 64}, 48.0f, 14.0f, 0.0f, 270.0f), White); });
    };
    spinner("loading_spinner");
    spinner("system_spinner");

    auto coins = [&](std::string name, std::initializer_list<Vector3> places) {
        // Copied because an initializer_list does not keep its elements alive until the drawing
        // runs. Each place holds x, y and the coin's radius.
        std::vector<Vector3> at(places);
        add(std::move(name), 128, 128, none, [at](IconPainter& p) {
            for (Vector3 c : at)
                Coin(p, {c.x, c.y}, c.z);
        });
    };
    coins("reward_coins_few", {{50, 74, 30}, {80, 60, 30}});
    coins("reward_coins_pile", {{36, 86, 26}, {64, 90, 26}, {92, 86, 26}, {50, 62, 26}, {78, 62, 26}, {64, 38, 26}});
    add("reward_coins_sack", 128, 128, none, [](IconPainter& p) {
        // The bag and its neck are one shape under one gradient; the tie and the coin go on top.
        p.Fill(Union(Circle({64, 82}, 40.0f), Polygon({{44, 36}, {84, 36}, {96, 70}, {32, 70}})), p.Vertical(Rgb(0.8f, 0.6f, 0.35f), Rgb(0.55f, 0.38f, 0.2f)));
        p.Fill(Capsule({46, 38}, {82, 38}, 6.0f), Rgb(0.45f, 0.3f, 0.15f));
        Coin(p, {64, 84}, 22.0f);
    });
    add("reward_coins_chest", 128, 128, none, [](IconPainter& p) {
        p.Fill(RoundBox({64, 84}, {52, 30}, 8.0f), p.Vertical(Rgb(0.7f, 0.42f, 0.2f), Rgb(0.5f, 0.28f, 0.12f)));
        // The coins overlap the box, and the gold band painted after them hides their lower edges,
        // so they seem to stand inside.
        Coin(p, {44, 50}, 20.0f);
        Coin(p, {84, 50}, 20.0f);
        Coin(p, {64, 40}, 22.0f);
        p.Fill(RoundBox({64, 66}, {54, 6}, 3.0f), Gold);
        p.Fill(RoundBox({64, 84}, {8, 10}, 3.0f), Gold);
    });
    add("reward_gems_few", 128, 128, none, [](IconPainter& p) {
        Gem(p, {46, 72}, 30.0f, GemBlue);
        Gem(p, {82, 58}, 30.0f, Rgb(0.85f, 0.35f, 1.0f));
    });
    add("reward_gems_pile", 128, 128, none, [](IconPainter& p) {
        Gem(p, {36, 88}, 26.0f, GemBlue);
        // Painted back to front: the last gem overlaps the three below it.
        Gem(p, {92, 88}, 26.0f, Rgb(0.85f, 0.35f, 1.0f));
        Gem(p, {64, 82}, 28.0f, Rgb(0.35f, 1.0f, 0.6f));
        Gem(p, {64, 44}, 30.0f, GemBlue);
    });
    // The sprite Resolve gives for a name it does not know. Its shape fills the whole cell, and
    // the 10 px border holds the 6 px corners.
    add(IconAtlas::Fallback, 32, 32, Vector4{10, 10, 10, 10}, [](IconPainter& p) { p.Fill(RoundBox({16, 16}, {16, 16}, 6.0f), White); });
    // The run HUD's booster slots and the boosters' icons (content/data/Boosters.json), small:
    // the slots scale them up.
    add("booster_slot", 64, 64, none, [](IconPainter& p) { p.Fill(Circle({32, 32}, 31.0f), Rgb(0.05f, 0.1f, 0.2f, 0.45f)); });
    // The ring covers radii 26 to 30, just inside the slot's disc of 31.
    add("booster_slot_timer", 64, 64, none, [](IconPainter& p) { p.Fill(Ring({32, 32}, 28.0f, 4.0f), Rgb(1.0f, 0.85f, 0.3f)); });
    add("icon_booster_turbo", 64, 64, none, [](IconPainter& p) {
        p.Fill(Polygon({{32, 5}, {49, 39}, {32, 59}, {15, 39}}), p.Vertical(Rgb(1.0f, 0.85f, 0.2f), Rgb(1.0f, 0.35f, 0.1f)));
        // A smaller, paler kite inside the first makes the flame's core.
        p.Fill(Polygon({{32, 24}, {40, 42}, {32, 52}, {24, 42}}), Rgb(1.0f, 0.95f, 0.7f));
    });
    add("icon_booster_iron_skin", 64, 64, none, [](IconPainter& p) {
        p.Fill(Polygon({{32, 5}, {55, 13}, {52, 38}, {32, 59}, {12, 38}, {9, 13}}), p.Vertical(Rgb(0.85f, 0.88f, 0.95f), Rgb(0.45f, 0.5f, 0.6f)));
        // A translucent white shape with a margin all round, so the outer one reads as the
        // shield's rim.
        p.Fill(Polygon({{32, 14}, {46, 19}, {44, 36}, {32, 49}}), Rgb(1, 1, 1, 0.35f));
    });
    add("icon_booster_vehicle_swap", 64, 64, none, [](IconPainter& p) {
        p.Fill(Circle({32, 32}, 28.0f), Rgb(0.2f, 0.22f, 0.25f));
        p.Fill(Ring({32, 32}, 20.0f, 5.0f), Rgb(0.45f, 0.85f, 0.35f));
        p.Fill(Circle({32, 32}, 6.0f), Rgb(0.85f, 0.85f, 0.85f));
    });
    add("icon_booster_coin_fever", 64, 64, none, [](IconPainter& p) {
        // The two lower coins come first, so the upper one overlaps both.
        Coin(p, {20, 40}, 15.0f);
        Coin(p, {44, 40}, 15.0f);
        Coin(p, {32, 22}, 16.0f);
    });
    return list;
}

std::uint32_t Pack(Color c)
{
    // Adding 0.5 rounds to the nearest step: 0.25 gives 63.75 and becomes 64. Red takes the lowest
    // byte and alpha the highest, which PixelOf undoes.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

} // namespace

// Places sprites left to right on shelves. A sprite that would pass the right edge starts a new
// shelf below the tallest one of the current row.
IconAtlas IconAtlas::Generate()
{
    IconAtlas atlas;
    atlas.pixels.assign(static_cast<std::size_t>(Width * Height), 0u);
    // Shelf packing with a pixel of padding around every sprite (and its edge pixels repeated
    // into it would be better still; transparent padding is enough for bilinear filtering).
    constexpr int Pad = 2;
    // The first sprite starts one pad in from the left and top edges, and later ones keep the same
    // distance from each other.
    int x = Pad, y = Pad, shelf = 0;
    for (Entry& e : Catalogue()) {
        // The pad is part of the test, so the last sprite on a shelf also keeps its distance from
        // the atlas's edge.
        if (x + e.w + Pad > Width) {
            x = Pad;
            y += shelf + Pad;
            shelf = 0;
        }
        if (y + e.h + Pad > Height) {
            // The catalogue is ours and must fit; one that does not draws as the fallback.
            Debug::LogError("[IconAtlas]: the atlas is full; \"" + e.name + "\" and the sprites after it draw as blank tiles.");
            break;
        }
        IconPainter painter(e.w, e.h);
        e.draw(painter);
        for (int j = 0; j < e.h; ++j)
            for (int i = 0; i < e.w; ++i)
                atlas.pixels[static_cast<std::size_t>((y + j) * Width + x + i)] = Pack(painter.px[static_cast<std::size_t>(j * e.w + i)]);
        // The uv rectangle is an origin and an extent, not two corners. A 96 px sprite at x = 2
        // gets 2.5 and 95 texels, ending at 97.5, the centre of its last pixel.
        AtlasSprite sprite;
        // Half a texel in from the edges: filtering never reads the padding around a sprite
        // (a full-bleed background would get a faint frame).
        sprite.uv = {(static_cast<float>(x) + 0.5f) / Width, (static_cast<float>(y) + 0.5f) / Height,
                     (static_cast<float>(e.w) - 1.0f) / Width, (static_cast<float>(e.h) - 1.0f) / Height};
        sprite.size = {static_cast<float>(e.w), static_cast<float>(e.h)};
        sprite.border = e.border;
        // Names have to be unique in the catalogue: a repeated one would replace the earlier
        // sprite's entry.
        atlas.sprites[e.name] = sprite;
        x += e.w + Pad;
        // Tracks the tallest sprite of the row, which decides where the next shelf begins.
        shelf = std::max(shelf, e.h);
    }
    return atlas;
}

// Returns nullptr for an unknown name. The pointer refers into the atlas, so it is good only as
// long as the atlas is.
const AtlasSprite* IconAtlas::Find(std::string_view name) const
{
    auto it = sprites.find(std::string(name));
    return it == sprites.end() ? nullptr : &it->second;
}

const AtlasSprite& IconAtlas::Resolve(std::string_view name) const
{
    if (const AtlasSprite* s = Find(name))
        return *s;
    // The fallback itself must be in the atlas, since at() throws when the key is absent.
    return sprites.at(Fallback);
}

std::vector<std::string> IconAtlas::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites)
        names.push_back(name);
    // Sorted so that the result does not depend on the container's order.
    std::sort(names.begin(), names.end());
    return names;
}

Color IconAtlas::PixelOf(const AtlasSprite& sprite, int x, int y) const
{
    // For a sprite at x = 2 the product is 2.5, and the cast drops the half to give its first
    // pixel.
    const int ox = static_cast<int>(sprite.uv.x * Width), oy = static_cast<int>(sprite.uv.y * Height); // the uv is half a texel in
    // Coordinates outside the sprite take the nearest edge pixel, so the read never strays into a
    // neighbour.
    x = std::clamp(x, 0, static_cast<int>(sprite.size.x) - 1);
    y = std::clamp(y, 0, static_cast<int>(sprite.size.y) - 1);
    const std::uint32_t v = pixels[static_cast<std::size_t>((oy + y) * Width + ox + x)];
    // The colour comes back premultiplied, as it was stored.
    return {static_cast<float>(v & 255u) / 255.0f, static_cast<float>((v >> 8) & 255u) / 255.0f,
            static_cast<float>((v >> 16) & 255u) / 255.0f, static_cast<float>(v >> 24) / 255.0f};
}

} // namespace Platform
