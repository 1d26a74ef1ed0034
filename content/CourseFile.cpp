/*
 * Reads a level's course from JSON into a CourseFile and answers height and paint questions about
 * it. LoadCourseFile goes through the file in a fixed order because later sections lean on earlier
 * ones: the terrain size bounds the points, the layer list gives paint its indices, and the
 * profile and banks feed the height check. The first bad value ends the load with an error that
 * carries its path in the file, built up through ContentPath. ProfileHeight, GroundHeight and
 * LayerAt work only from the stored data, and the loader itself uses ProfileHeight to measure the
 * ground's range.
 */
#include "content/CourseFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "content/ContentReaders.h"
#include "content/prefabs/PrefabRegistry.h"
#include "platform/world/TerrainLayer.h"

namespace Kestova {

using namespace Platform;
using nlohmann::json;

namespace {

// Also bounds offsets, bump sizes and z values. Several error messages spell out 10000 as text, so
// change them together with this number.
constexpr float MaxExtent = 10000.0f; // m, the largest course side or height the loader accepts
constexpr float Pi = 3.14159265358979f;
// Every heightmap sample walks all bumps and every paint texel all regions, and the alpha maps
// hold one weight per layer: these keep a course's build within a second and its maps small.
constexpr std::size_t MaxBumps = 256;
constexpr std::size_t MaxPaintRegions = 256;
constexpr std::size_t MaxLayers = 16;
// Counts the "placements" list and the expanded rows together. The row limits alone would allow
// 2000 rows of 1000 objects, two million in all, so the total is checked again as each row is
// expanded.
constexpr std::size_t MaxPlacements = 10000;
constexpr std::size_t MaxRows = 2000;
constexpr std::size_t MaxRowCount = 1000; // objects in one row
// The scale error in ReadPlacementBase spells this number out as text.
constexpr float MaxScale = 1000.0f;
constexpr float MaxHeightSpan = 20000.0f; // m from the lowest to the highest ground

// Callers pass a list that RequireArray has already accepted, so size() here counts array entries.
void CheckCount(const json& list, std::size_t max, const char* what, const ContentPath& at)
{
    if (list.size() > max)
        at.Fail("expected at most " + std::to_string(max) + " " + what);
}

// Eases from 0 to 1 with zero slope at both ends, so a bank meets the flat course and its own top
// without a crease. Input outside 0 to 1 is clamped: 0.25 gives 0.25 * 0.25 * 2.5 = 0.156, and 3
// gives 1.
float Smooth01(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Slopes of a monotone cubic through the points (Fritsch-Butland): no overshoot, so a flat
// stretch between two equal heights stays flat and a hill has no dip before it.
std::vector<float> MonotoneSlopes(const std::vector<CourseFile::ProfilePoint>& p)
{
    // h holds the segment lengths and d their slopes, one fewer than the points. The division by
    // h[k] relies on z strictly increasing, which the loader enforces while it reads the profile.
    const std::size_t n = p.size();
    std::vector<float> m(n, 0.0f);
    if (n < 2)
        return m;
    std::vector<float> h(n - 1), d(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = p[k + 1].z - p[k].z;
        d[k] = (p[k + 1].height - p[k].height) / h[k];
    }
    // Each end point has one neighbouring segment and takes that segment's slope.
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // The slope changes sign here or one side is flat, so the point is a peak, a dip or the
        // edge of a level stretch. Its slope stays 0, which is what stops the curve from passing
        // beyond the point's height.
        if (d[k - 1] * d[k] <= 0.0f)
            continue;
        // A weighted harmonic mean of the two neighbouring slopes, which leans towards the gentler
        // one. With equal spans of 10 and slopes 1 and 3, both weights are 30 and the result is 60
        // / (30 + 10) = 1.5, where a plain average would give 2.
        const float w1 = 2.0f * h[k] + h[k - 1];
        const float w2 = h[k] + 2.0f * h[k - 1];
        m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k]);
    }
    // End slopes limited so that the first and last segments stay monotone too.
    for (std::size_t k : {std::size_t{0}, n - 1}) {
        const float dk = d[k == 0 ? 0 : n - 2];
        if (m[k] * dk <= 0.0f)
            m[k] = 0.0f;
        else if (std::fabs(m[k]) > 3.0f * std::fabs(dk))
            m[k] = 3.0f * dk;
    }
    return m;
}

float ReadInRange(const json& o, const std::string& key, float min, float max, const std::string& what, const ContentPath& at)
{
    const float v = RequireFloat(o, key, what, at);
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // refused as well.
    if (!(v >= min && v <= max))
        at.Field(key).Fail("expected " + what);
    return v;
}

// Uses course.length and course.width, so the terrain section must have been read first. z must be
// given, while x falls back to 0, the centre line. A course 60 m wide accepts x from -30 to 30,
// both ends included.
CourseFile::Point ReadPoint(const json& root, const std::string& key, const CourseFile& course, const ContentPath& at)
{
    const ContentPath here = at.Field(key);
    const json& o = RequireObjectMember(root, key, at);
    CourseFile::Point point;
    point.z = ReadInRange(o, "z", 0.0f, course.length, "a distance down the course within the terrain (0 to terrain.length)", here);
    point.x = ReadFloat(o, "x", 0.0f, here);
    if (std::fabs(point.x) > course.width * 0.5f)
        here.Field("x").Fail("off the terrain; expected a value within half the terrain width of 0");
    point.heightOffset = ReadFloatIn(o, "heightOffset", 0.0f, -MaxExtent, MaxExtent, here);
    point.yaw = ReadFloatIn(o, "yaw", 0.0f, -360.0f, 360.0f, here);
    return point;
}

// The fields a placement and a row share: the prefab, the name, height offset, yaw, scale, the
// decorative flag and the course-object settings the prefab takes.
CourseFile::Placement ReadPlacementBase(const json& o, const CourseFile&, const PrefabRegistry& prefabs, const ContentPath& item)
{
    CourseFile::Placement p;
    p.prefab = ReadPrefabName(o, "prefab", prefabs, true, item);
    p.prefabName = p.prefab.name;
    // A second player or launcher in the level would take over the run's own.
    if (prefabs.KindOf(p.prefabName) != PrefabKind::Model)
        item.Field("prefab").Fail("\"" + p.prefabName + "\" is one of the run's own objects; a course places models only");
    p.name = ReadString(o, "name", "", item);
    p.point.heightOffset = ReadFloatIn(o, "heightOffset", 0.0f, -MaxExtent, MaxExtent, item);
    p.point.yaw = ReadFloatIn(o, "yaw", 0.0f, -360.0f, 360.0f, item);
    // An explicit null counts as not given, and the flag is kept apart from the value because a
    // scale of 1, 1, 1 written in the file is otherwise the same as the default.
    p.hasScale = o.contains("scale") && !o["scale"].is_null();
    p.scale = ReadVector3(o, "scale", p.scale, item);
    if (!(p.scale.x > 0.0f && p.scale.y > 0.0f && p.scale.z > 0.0f) || std::max({p.scale.x, p.scale.y, p.scale.z}) > MaxScale)
        item.Field("scale").Fail("expected three sizes above 0 and at most 1000");
    p.prop = ReadBool(o, "prop", false, item);

    // A bit mask of the settings this prefab accepts. The lambda returns false for a key that is
    // absent or null, leaving the optional field empty, and fails for a key the prefab does not
    // take, so a setting on the wrong prefab is reported and not silently dropped.
    const unsigned takes = prefabs.SettingsOf(p.prefabName);
    auto given = [&](const char* key, unsigned bit) {
        if (!o.contains(key) || o[key].is_null())
            return false;
        if (!(takes & bit))
            item.Field(key).Fail("\"" + p.prefabName + "\" takes no " + key);
        return true;
    };
    if (given("id", PlacementSettings::Id)) {
        p.id = RequireString(o, "id", "the pickup's id on this level", item);
        if (p.id->empty())
            item.Field("id").Fail("expected a non-empty id");
    }
    if (given("oneTime", PlacementSettings::OneTime))
        p.oneTime = ReadBool(o, "oneTime", false, item);
    // A one-time pickup without an id would share its taken state with every other one.
    if (p.oneTime.value_or(false) && !p.id)
        item.Field("id").Fail("a one-time pickup needs an id, unique on its level");
    // given() has already found the key, so the fallback of 1 matters little; the range is what
    // counts, and it keeps a pickup from being worth nothing or less.
    if (given("amount", PlacementSettings::Amount))
        p.amount = ReadIntIn(o, "amount", 1, 1, 1000000, item);
    if (given("currency", PlacementSettings::Currency)) {
        const std::string c = RequireString(o, "currency", "\"Coins\" or \"Gems\"", item);
        if (c == "Coins")
            p.currency = 0;
        else if (c == "Gems")
            p.currency = 1;
        else
            item.Field("currency").Fail("expected \"Coins\" or \"Gems\"");
    }
    if (given("boost", PlacementSettings::Boost))
        p.boost = ReadFloatIn(o, "boost", 0.0f, 0.0f, 1000.0f, item);
    if (given("minBreakSpeed", PlacementSettings::BreakSpeed))
        p.minBreakSpeed = ReadFloatIn(o, "minBreakSpeed", 0.0f, 0.0f, 1000.0f, item);
    return p;
}

} // namespace

// Before the first point and after the last the end heights are held level. In between, a cubic
// Hermite curve runs through the two surrounding points using the slopes from MonotoneSlopes, and
// the bumps are then added on top. With no profile the base height is 0.
float CourseFile::ProfileHeight(float z) const
{
    float h = 0.0f;
    if (!profile.empty()) {
        if (z <= profile.front().z) {
            h = profile.front().height;
        } else if (z >= profile.back().z) {
            h = profile.back().height;
        } else {
            // Finds the first point beyond z, so a z exactly on an inner point belongs to the
            // segment that starts there. The two tests above guarantee a point on either side,
            // which keeps both k and k + 1 in range.
            const auto it = std::upper_bound(profile.begin(), profile.end(), z, [](float v, const ProfilePoint& p) { return v < p.z; });
            const std::size_t k = static_cast<std::size_t>(it - profile.begin()) - 1;
            const ProfilePoint& a = profile[k];
            const ProfilePoint& b = profile[k + 1];
            const float span = b.z - a.z;
            // t is the share of the segment covered, from 0 to 1. The slopes are in metres per
            // metre and t has no unit, so each slope is multiplied by span in the sum below.
            const float t = (z - a.z) / span;
            const float t2 = t * t, t3 = t2 * t;
            // Falls back to a level tangent when profileSlopes is shorter than the profile. The
            // curve still meets every point, but it flattens at each one.
            const float ma = k < profileSlopes.size() ? profileSlopes[k] : 0.0f;
            const float mb = k + 1 < profileSlopes.size() ? profileSlopes[k + 1] : 0.0f;
            h = (2 * t3 - 3 * t2 + 1) * a.height + (t3 - 2 * t2 + t) * span * ma + (-2 * t3 + 3 * t2) * b.height + (t3 - t2) * span * mb;
        }
    }
    // Each bump is one raised cosine, with its full height at the centre and both height and slope
    // 0 at its ends. A bump at z = 100 with length 20 and height 2 adds 1 at z = 105, where u is
    // 0.5. Overlapping bumps add up, and a negative height digs a dip. The loader's minimum length
    // of 0.1 keeps the division sound.
    for (const Bump& bump : bumps) {
        const float u = (z - bump.z) / (bump.length * 0.5f);
        if (u > -1.0f && u < 1.0f)
            h += bump.height * 0.5f * (1.0f + std::cos(Pi * u));
    }
    return h;
}

float CourseFile::GroundHeight(float x, float z) const
{
    // The distance past the flat part, the same on both sides because of fabs. With the default
    // banks, x = 13 lies 5 m outside the 8 m half width, halfway up a 10 m bank, and gains 3 of
    // its 6 m. Beyond the bank's width the ground stays at full bank height.
    const float outside = std::fabs(x) - banks.courseWidth * 0.5f;
    // A bank width of 0 is allowed in the file. The minimum of 0.001 turns it into a near vertical
    // step and avoids a division by zero.
    const float bank = outside > 0.0f ? banks.height * Smooth01(outside / std::max(banks.width, 0.001f)) : 0.0f;
    return ProfileHeight(z) + bank;
}

// Walks the whole list so that the last match wins, which makes the order in the file matter. The
// upper edges are excluded, so two regions that meet at z = 100 never both claim it. Ground
// outside every region gets layer 0.
int CourseFile::LayerAt(float x, float z) const
{
    int layer = 0;
    for (const PaintRegion& r : paint)
        if (z >= r.fromZ && z < r.toZ && x >= r.fromX && x < r.toX)
            layer = r.layer;
    return layer;
}

std::shared_ptr<const CourseFile> LoadCourseFile(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                 const TerrainLayerLibrary& library)
{
    auto course = std::make_shared<CourseFile>();
    const ContentTable table = ReadContentTable(contentDir, file);
    const json& root = table.root;
    const ContentPath& at = table.at;
    course->file = at.File();
    // Without a "scene" entry the file's own name serves: "levels/Level_01.json" becomes
    // "Level_01". A name without a slash or a dot also works, since the missing part then cuts
    // nothing off.
    const std::size_t slash = file.find_last_of('/');
    const std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
    course->sceneName = ReadString(root, "scene", base.substr(0, base.rfind('.')), at);

    // terrain
    {
        // Comes first because ReadPoint and the placements check against width and length. The
        // minimum heightmap resolution of 2 also matters further down, where the height check
        // divides by rows - 1.
        const ContentPath here = at.Field("terrain");
        const json& t = RequireObjectMember(root, "terrain", at);
        course->width = ReadInRange(t, "width", 1.0f, MaxExtent, "a width in metres from 1 to 10000", here);
        course->length = ReadInRange(t, "length", 1.0f, MaxExtent, "a length in metres from 1 to 10000", here);
        course->heightmapResolution = ReadIntIn(t, "heightmapResolution", course->heightmapResolution, 2, 1025, here);
        course->alphamapResolution = ReadIntIn(t, "alphamapResolution", course->alphamapResolution, 1, 1024, here);
    }

    // profile
    {
        // Two points are the least that make a segment to interpolate over.
        if (RequireArray(root, "profile", at).size() < 2)
            at.Field("profile").Fail("expected at least two points");
        ForEachEntry(root, "profile", at, true, [&](const json& o, const ContentPath& item) {
            CourseFile::ProfilePoint p;
            p.z = ReadInRange(o, "z", -MaxExtent, MaxExtent, "a distance down the course in metres", item);
            p.height = ReadInRange(o, "height", -MaxExtent, MaxExtent, "a height in metres", item);
            // Equal z values are refused too. MonotoneSlopes and ProfileHeight both divide by the
            // gap between neighbouring points.
            if (!course->profile.empty() && !(p.z > course->profile.back().z))
                item.Field("z").Fail("the profile must run down the course: expected a z above the previous point's");
            course->profile.push_back(p);
        });
        // Needs the complete list, and must run before the first call of ProfileHeight, which
        // would otherwise use level tangents.
        course->profileSlopes = MonotoneSlopes(course->profile);
    }

    if (root.contains("bumps")) {
        CheckCount(RequireArray(root, "bumps", at), MaxBumps, "bumps", at.Field("bumps"));
        ForEachEntry(root, "bumps", at, true, [&](const json& o, const ContentPath& item) {
            CourseFile::Bump b;
            b.z = ReadInRange(o, "z", -MaxExtent, MaxExtent, "the bump's centre down the course in metres", item);
            b.length = ReadFloatIn(o, "length", b.length, 0.1f, MaxExtent, item);
            b.height = ReadFloatIn(o, "height", b.height, -MaxExtent, MaxExtent, item);
            course->bumps.push_back(b);
        });
    }

    // Leaving the section out does not mean no banks: the defaults from Banks still apply, 6 m
    // high on either side of a 16 m course. A level without banks has to set their height to 0.
    if (root.contains("banks")) {
        const ContentPath here = at.Field("banks");
        const json& b = RequireObject(root["banks"], here);
        course->banks.courseWidth = ReadFloatIn(b, "courseWidth", course->banks.courseWidth, 0.0f, MaxExtent, here);
        course->banks.width = ReadFloatIn(b, "width", course->banks.width, 0.0f, MaxExtent, here);
        course->banks.height = ReadFloatIn(b, "height", course->banks.height, -MaxExtent, MaxExtent, here);
    }

    // layers and paint
    std::map<std::string, int> layerIndex;
    {
        const json& list = RequireArray(root, "layers", at);
        if (list.empty())
            at.Field("layers").Fail("expected at least one terrain layer name");
        CheckCount(list, MaxLayers, "layers", at.Field("layers"));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContentPath item = at.Field("layers").Index(i);
            if (!list[i].is_string())
                item.Fail("expected a terrain layer name");
            const std::string name = list[i].get<std::string>();
            auto it = library.find(name);
            if (it == library.end())
                item.Fail("no terrain layer named \"" + name + "\" in content/data/Surfaces.json");
            if (layerIndex.count(name))
                item.Fail("\"" + name + "\" is listed twice");
            layerIndex[name] = static_cast<int>(course->layers.size());
            // Copies the pointer only, so the course shares the TerrainLayer object with the
            // library and keeps it alive.
            course->layers.push_back(it->second);
        }
    }
    if (root.contains("paint")) {
        CheckCount(RequireArray(root, "paint", at), MaxPaintRegions, "regions", at.Field("paint"));
        ForEachEntry(root, "paint", at, true, [&](const json& o, const ContentPath& item) {
            const std::string name = RequireString(o, "layer", "one of the course's layers", item);
            auto it = layerIndex.find(name);
            if (it == layerIndex.end())
                item.Field("layer").Fail("\"" + name + "\" is not one of the course's layers");
            // fromX and toX start at minus and plus 1.0e9, so a region may give one side only:
            // with just fromX = 5 it covers everything from x = 5 outwards.
            CourseFile::PaintRegion r;
            r.layer = it->second;
            r.fromZ = ReadInRange(o, "fromZ", -MaxExtent, MaxExtent, "where the region starts down the course, in metres from -10000 to 10000", item);
            r.toZ = ReadInRange(o, "toZ", -MaxExtent, MaxExtent, "where the region ends down the course, in metres from -10000 to 10000", item);
            if (!(r.toZ > r.fromZ))
                item.Field("toZ").Fail("expected a z above fromZ");
            // Absent, a region spans the whole width; given, it lies within the course's extent.
            if (o.contains("fromX") && !o["fromX"].is_null())
                r.fromX = ReadInRange(o, "fromX", -MaxExtent, MaxExtent, "metres across the course from -10000 to 10000", item);
            if (o.contains("toX") && !o["toX"].is_null())
                r.toX = ReadInRange(o, "toX", -MaxExtent, MaxExtent, "metres across the course from -10000 to 10000", item);
            if (!(r.toX > r.fromX))
                item.Field("toX").Fail("expected an x above fromX");
            course->paint.push_back(r);
        });
    }

    // The terrain stores heights as shares of its height span: a span past this would put
    // centimetre steps in the ground. The banks add their rise to the centre line's range.
    {
        // Samples the centre line once per heightmap row, the last row falling exactly on the
        // terrain's end. With 257 rows over 700 m they lie about 2.7 m apart.
        const int rows = course->heightmapResolution;
        // Banks can rise or sink, so their height widens the range on one side only. A profile
        // from 0 to 40 m spans 46 m with banks of 6 and also with banks of -6, where the low end
        // drops to -6.
        float low = std::min(0.0f, course->banks.height), high = std::max(0.0f, course->banks.height);
        float lowP = std::numeric_limits<float>::max(), highP = std::numeric_limits<float>::lowest();
        for (int z = 0; z < rows; ++z) {
            const float h = course->ProfileHeight(course->length * static_cast<float>(z) / static_cast<float>(rows - 1));
            lowP = std::min(lowP, h);
            highP = std::max(highP, h);
        }
        const float span = highP + high - (lowP + low);
        if (!(span <= MaxHeightSpan))
            at.Field("terrain").Fail(fmt::format("the ground's heights (profile, bumps and banks together) span {:g} m; expected at most {:g} m",
                                                 span, MaxHeightSpan));
    }

    course->start = ReadPoint(root, "start", *course, at);
    course->finish = ReadPoint(root, "finish", *course, at);
    if (!(course->finish.z > course->start.z))
        at.Field("finish").Field("z").Fail("the finish must lie down the course from the start (a z above start.z)");

    // Shared by the placements and the rows, so a one-time id is unique across both.
    std::set<std::string> oneTimeIds;
    // The list is kept for the whole session: sized once, without the slack (and the copy at its
    // peak) of growing it entry by entry. Bad counts are reported below; here they only size it.
    {
        // Runs ahead of the checks below, so the JSON may still have any shape: each value's type
        // is tested before use, and a count outside 1 to MaxRowCount adds nothing.
        std::size_t expected = 0;
        if (root.contains("placements") && root["placements"].is_array())
            expected += root["placements"].size();
        if (root.contains("rows") && root["rows"].is_array())
            for (const json& row : root["rows"])
                if (row.is_object() && row.contains("count") && row["count"].is_number_integer()) {
                    const auto count = row["count"].get<std::int64_t>();
                    if (count > 0 && count <= static_cast<std::int64_t>(MaxRowCount))
                        expected += static_cast<std::size_t>(count);
                }
        course->placements.reserve(std::min<std::size_t>(expected, MaxPlacements));
    }
    if (root.contains("placements")) {
        CheckCount(RequireArray(root, "placements", at), MaxPlacements, "placements", at.Field("placements"));
        ForEachEntry(root, "placements", at, true, [&](const json& o, const ContentPath& item) {
            CourseFile::Placement p = ReadPlacementBase(o, *course, prefabs, item);
            p.point.z = ReadInRange(o, "z", 0.0f, course->length, "a distance down the course within the terrain (0 to terrain.length)", item);
            p.point.x = ReadFloat(o, "x", 0.0f, item);
            if (std::fabs(p.point.x) > course->width * 0.5f)
                item.Field("x").Fail("off the terrain; expected a value within half the terrain width of 0");
            // A given y is a world height and sets the flag, so a y of 0 stays distinct from no y
            // at all.
            if (o.contains("y") && !o["y"].is_null()) {
                p.absoluteHeight = true;
                p.y = ReadFloatIn(o, "y", 0.0f, -MaxExtent, MaxExtent, item);
            }
            // Dereferencing the id is sound because ReadPlacementBase has already refused a
            // one-time object without one.
            if (p.oneTime.value_or(false) && !oneTimeIds.insert(*p.id).second)
                item.Field("id").Fail("\"" + *p.id + "\" is already the id of another one-time pickup of this course");
            course->placements.push_back(std::move(p));
        });
    }

    // Rows: a line (or an arc, for a jump) of the same prefab, e.g. a line of coins.
    if (root.contains("rows")) {
        const json& list = RequireArray(root, "rows", at);
        CheckCount(list, MaxRows, "rows", at.Field("rows"));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContentPath item = at.Field("rows").Index(i);
            const json& o = RequireObject(list[i], item);
            // Read once and copied for every object in the row. The loop then replaces the
            // position and the id, while prefab, yaw, scale and the other settings stay the same.
            const CourseFile::Placement base = ReadPlacementBase(o, *course, prefabs, item);
            const int count = ReadIntIn(o, "count", 1, 1, static_cast<int>(MaxRowCount), item);
            const CourseFile::Point from = ReadPoint(o, "from", *course, item);
            const CourseFile::Point to = ReadPoint(o, "to", *course, item);
            const float arc = ReadFloatIn(o, "arc", 0.0f, -MaxExtent, MaxExtent, item);
            // Compares against what is already in the list, the earlier rows included, before any
            // of this row is added.
            if (course->placements.size() + static_cast<std::size_t>(count) > MaxPlacements)
                item.Field("count").Fail("the course would have more than " + std::to_string(MaxPlacements) + " placements");
            for (int k = 0; k < count; ++k) {
                // Spreads the objects evenly with both ends included: a count of 5 gives 0, 0.25,
                // 0.5, 0.75 and 1. A single object sits in the middle, which also avoids dividing
                // by zero.
                const float t = count == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(count - 1);
                CourseFile::Placement p = base;
                p.point.x = from.x + (to.x - from.x) * t;
                p.point.z = from.z + (to.z - from.z) * t;
                // The row's own offset and the blend between the two ends add up. The arc term is
                // a parabola that is 0 at both ends and equals arc in the middle: an arc of 3 adds
                // 2.25 at t = 0.25 and 3 at t = 0.5.
                p.point.heightOffset = base.point.heightOffset + from.heightOffset + (to.heightOffset - from.heightOffset) * t + arc * 4.0f * t * (1.0f - t);
                // Gives each copy its own id, so "coin" with a count of 3 becomes coin_0, coin_1
                // and coin_2. The suffix is added for a count of 1 too. A one-time placement
                // already named coin_0 clashes and is caught by the insert below.
                if (base.id)
                    p.id = *base.id + "_" + std::to_string(k);
                if (p.oneTime.value_or(false) && !oneTimeIds.insert(*p.id).second)
                    item.Field("id").Fail("\"" + *p.id + "\" is already the id of another one-time pickup of this course");
                course->placements.push_back(std::move(p));
            }
        }
    }

    if (root.contains("levelScene")) {
        const ContentPath here = at.Field("levelScene");
        const json& c = RequireObject(root["levelScene"], here);
        // Each read passes the current value as its fallback, so a key left out keeps the default
        // from ControllerSettings.
        CourseFile::ControllerSettings& s = course->controller;
        s.chunkSize = ReadFloatIn(c, "chunkSize", s.chunkSize, 1.0f, MaxExtent, here);
        s.activeChunkRadius = ReadIntIn(c, "activeChunkRadius", s.activeChunkRadius, 0, 100000, here);
        s.useSceneEnvironment = ReadBool(c, "useSceneEnvironment", s.useSceneEnvironment, here);
        // A level scene is loaded beside "Game", which stays the active scene the run is played in.
        if (s.useSceneEnvironment)
            here.Field("useSceneEnvironment").Fail("a course cannot be the active scene: the game's level scenes are loaded beside \"Game\"; expected false");
        s.smallPropCullDistance = ReadFloatIn(c, "smallPropCullDistance", s.smallPropCullDistance, 0.0f, 1.0e6f, here);
        s.smallPropMaxExtent = ReadFloatIn(c, "smallPropMaxExtent", s.smallPropMaxExtent, 0.0f, 1.0e6f, here);
    }
    return course;
}

} // namespace Kestova
