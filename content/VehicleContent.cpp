#include "content/VehicleContent.h"

#include "content/ContentReaders.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/player/CarVehicleData.h"
#include "game/world/SurfaceDatabase.h"
#include "platform/world/TerrainLayer.h"

namespace Kestova {

using namespace Platform;
using nlohmann::json;

namespace {

SurfaceType ReadSurfaceType(const json& o, const ContentPath& at)
{
    const std::string name = RequireString(o, "surfaceType", "\"Normal\", \"Ice\", \"Snow\", \"Grass\" or \"Sand\"", at);
    for (SurfaceType type : {SurfaceType::Normal, SurfaceType::Ice, SurfaceType::Snow, SurfaceType::Grass, SurfaceType::Sand})
        if (name == SurfaceTypeName(type))
            return type;
    at.Field("surfaceType").Fail("expected \"Normal\", \"Ice\", \"Snow\", \"Grass\" or \"Sand\", got \"" + name + "\"");
}

// Each list is optional; an entry that is not an object is the file's error.
template <class F> void ForEach(const json& root, const std::string& key, const ContentPath& at, F&& read)
{
    if (!root.contains(key))
        return;
    const json& list = RequireArray(root, key, at);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentPath item = at.Field(key).Index(i);
        read(RequireObject(list[i], item), item);
    }
}

struct FloatSetting {
    const char* name;
    float CarSettings::*field;
    float min, max;
};

// Every number of CarSettings, with the range a sane car lies in.
const FloatSetting kCarSettings[] = {
    {"mass", &CarSettings::mass, 1.0f, 1.0e6f},
    {"centerOfMassHeight", &CarSettings::centerOfMassHeight, -10.0f, 10.0f},
    {"angularDrag", &CarSettings::angularDrag, 0.0f, 1000.0f},
    {"suspensionTravel", &CarSettings::suspensionTravel, 0.01f, 10.0f},
    {"suspensionFrequency", &CarSettings::suspensionFrequency, 0.1f, 100.0f},
    {"suspensionDamping", &CarSettings::suspensionDamping, 0.0f, 10.0f},
    {"wheelMass", &CarSettings::wheelMass, 0.1f, 1.0e5f},
    {"slidingGrip", &CarSettings::slidingGrip, 0.0f, 10.0f},
    {"peakSlip", &CarSettings::peakSlip, 0.001f, 10.0f},
    {"maxSteerAngle", &CarSettings::maxSteerAngle, 0.0f, 89.0f},
    {"steerFalloffSpeed", &CarSettings::steerFalloffSpeed, 0.01f, 1000.0f},
    {"steerSpeed", &CarSettings::steerSpeed, 0.0f, 10000.0f},
    {"centerSpeed", &CarSettings::centerSpeed, 0.0f, 10000.0f},
    {"steerGripUsage", &CarSettings::steerGripUsage, 0.0f, 100.0f},
    {"minTurnSpeed", &CarSettings::minTurnSpeed, 0.0f, 1000.0f},
    {"maxTurnRate", &CarSettings::maxTurnRate, 0.0f, 10000.0f},
    {"fullTurnSpeed", &CarSettings::fullTurnSpeed, 0.01f, 1000.0f},
    {"driftGripUsage", &CarSettings::driftGripUsage, 0.0f, 100.0f},
    {"driftStickThreshold", &CarSettings::driftStickThreshold, 0.0f, 1.0f},
    {"steerYawAssist", &CarSettings::steerYawAssist, 0.0f, 1000.0f},
    {"steerYawResponse", &CarSettings::steerYawResponse, 0.0f, 1000.0f},
    {"surfaceBlendTime", &CarSettings::surfaceBlendTime, 0.0f, 100.0f},
    {"skidSlideSpeed", &CarSettings::skidSlideSpeed, 0.0f, 1000.0f},
    {"dustFullSlide", &CarSettings::dustFullSlide, 0.01f, 1000.0f},
    {"dustFullSpeed", &CarSettings::dustFullSpeed, 0.01f, 1000.0f},
    {"airYawAcceleration", &CarSettings::airYawAcceleration, 0.0f, 1000.0f},
    {"airYawDamping", &CarSettings::airYawDamping, 0.0f, 1000.0f},
    {"airMaxSpinRate", &CarSettings::airMaxSpinRate, 0.0f, 1000.0f},
    {"airVelocityAlign", &CarSettings::airVelocityAlign, 0.0f, 1000.0f},
    {"airClearance", &CarSettings::airClearance, 0.0f, 100.0f},
    {"flippedFailTime", &CarSettings::flippedFailTime, 0.0f, 1000.0f},
};

} // namespace

SurfaceContent LoadSurfaces(const std::string& contentDir)
{
    const ContentPath at(std::string("content/") + SURFACES_FILE);
    const json root = ReadContentJson(contentDir + "/" + SURFACES_FILE, at.File());
    RequireObject(root, at);
    SurfaceContent content;
    content.database = std::make_shared<SurfaceDatabase>();
    SurfaceDatabase& db = *content.database;

    ForEach(root, "terrainLayers", at, [&](const json& o, const ContentPath& item) {
        auto layer = std::make_shared<TerrainLayer>();
        layer->name = RequireString(o, "name", "the layer's name, which course files paint with", item);
        if (content.terrainLayers.count(layer->name))
            item.Field("name").Fail("\"" + layer->name + "\" is used twice");
        layer->tileSize = ReadVector2(o, "tileSize", layer->tileSize, item);
        if (!(layer->tileSize.x > 0.0f && layer->tileSize.y > 0.0f))
            item.Field("tileSize").Fail("expected [width, depth] in metres, both above 0");
        layer->tint = ReadColor(o, "tint", layer->tint, item);
        content.terrainLayers.emplace(layer->name, layer);
    });
    ForEach(root, "terrainLayerMappings", at, [&](const json& o, const ContentPath& item) {
        TerrainLayerMapping m;
        m.terrainLayer = ReadNamed(o, "terrainLayer", content.terrainLayers, "terrain layer in terrainLayers", true, item);
        m.surfaceType = ReadSurfaceType(o, item);
        db.terrainLayerMappings.push_back(std::move(m));
    });
    ForEach(root, "surfaceTracks", at, [&](const json& o, const ContentPath& item) {
        SurfaceTrack t;
        t.surfaceType = ReadSurfaceType(o, item);
        t.tint = ReadColor(o, "tint", t.tint, item);
        t.depth = ReadFloatIn(o, "depth", t.depth, -100.0f, 100.0f, item);
        t.rim = ReadFloatIn(o, "rim", t.rim, -100.0f, 100.0f, item);
        db.surfaceTracks.push_back(t);
    });
    ForEach(root, "surfaceAudioClips", at, [&](const json& o, const ContentPath& item) {
        SurfaceAudio a;
        a.surfaceType = ReadSurfaceType(o, item);
        a.loopClip = RequireString(o, "loopClip", "a sound name", item);
        db.surfaceAudioClips.push_back(std::move(a));
    });
    return content;
}

std::shared_ptr<CarVehicleData> LoadCarVehicleData(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                   const SurfaceContent& surfaces)
{
    const ContentPath at("content/" + file);
    const json root = ReadContentJson(contentDir + "/" + file, at.File());
    RequireObject(root, at);
    auto car = std::make_shared<CarVehicleData>();
    car->visualPrefab = ReadPrefabName(root, "visualPrefab", prefabs, false, at);
    car->canFly = ReadBool(root, "canFly", car->canFly, at);
    car->hideCharacter = ReadBool(root, "hideCharacter", car->hideCharacter, at);
    car->grip = ReadFloatIn(root, "grip", car->grip, 0.0f, 100.0f, at);
    car->rollingResistance = ReadFloatIn(root, "rollingResistance", car->rollingResistance, 0.0f, 1000.0f, at);
    car->drag = ReadFloatIn(root, "drag", car->drag, 0.0f, 100.0f, at);

    const std::string db = ReadString(root, "surfaceDatabase", "", at);
    if (!db.empty()) {
        if (db != SURFACES_FILE)
            at.Field("surfaceDatabase").Fail(std::string("expected \"") + SURFACES_FILE + "\", the one surface database");
        car->surfaceDatabase = surfaces.database;
    }

    if (root.contains("settings")) {
        const ContentPath here = at.Field("settings");
        const json& s = RequireObject(root["settings"], here);
        for (const FloatSetting& f : kCarSettings)
            car->settings.*f.field = ReadFloatIn(s, f.name, car->settings.*f.field, f.min, f.max, here);
        car->settings.allWheelTracks = ReadBool(s, "allWheelTracks", car->settings.allWheelTracks, here);
        for (auto it = s.begin(); it != s.end(); ++it) {
            bool known = it.key() == "allWheelTracks";
            for (const FloatSetting& f : kCarSettings)
                known = known || it.key() == f.name;
            if (!known)
                here.Field(it.key()).Fail("not a car setting");
        }
    }

    ForEach(root, "surfaces", at, [&](const json& o, const ContentPath& item) {
        SurfaceSettings s;
        s.surfaceType = ReadSurfaceType(o, item);
        for (const SurfaceSettings& earlier : car->surfaces)
            if (earlier.surfaceType == s.surfaceType)
                item.Field("surfaceType").Fail(std::string("a second entry for ") + SurfaceTypeName(s.surfaceType) + " would never be used");
        s.gripMultiplier = ReadFloatIn(o, "gripMultiplier", s.gripMultiplier, 0.0f, 100.0f, item);
        s.resistanceMultiplier = ReadFloatIn(o, "resistanceMultiplier", s.resistanceMultiplier, 0.0f, 100.0f, item);
        s.dustAmount = ReadFloatIn(o, "dustAmount", s.dustAmount, 0.0f, 1.0f, item);
        s.dustColor = ReadColor(o, "dustColor", s.dustColor, item);
        car->surfaces.push_back(s);
    });
    return car;
}

} // namespace Kestova
