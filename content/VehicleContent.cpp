/*
 * Loads the surface and vehicle tables, laying each file's values over the defaults its data
 * structs start with. LoadSurfaces comes before LoadCarVehicleData, which takes its result and
 * shares its database. LoadGroundFeedback reads other sections of the same surfaces file, while
 * LoadVehicles reads one file for each of the sled, the airplane, the simple plane and the wheel.
 * Groups of numbers go through tables of key, member and range, so one routine reads and checks
 * them all. An error carries the path of the field at fault and stops the load.
 */
#include "content/VehicleContent.h"

#include "content/ContentReaders.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/player/AirplaneVehicleData.h"
#include "game/player/CarVehicleData.h"
#include "game/player/CharacterVehicleData.h"
#include "game/player/PlaneVehicleData.h"
#include "game/player/WheelVehicleData.h"
#include "game/world/SurfaceDatabase.h"
#include "platform/world/TerrainLayer.h"

namespace Kestova {

using namespace Platform;
using nlohmann::json;

namespace {

// Compares the text with SurfaceTypeName, so the spelling must match exactly, case included. A new
// surface type has to be added to the loop and to both messages, or files naming it are refused.
// Nothing is returned after the last line, so the function relies on Fail not coming back.
SurfaceType ReadSurfaceType(const json& o, const ContentPath& at)
{
    const std::string name = RequireString(o, "surfaceType", "\"Normal\", \"Ice\", \"Snow\", \"Grass\" or \"Sand\"", at);
    for (SurfaceType type : {SurfaceType::Normal, SurfaceType::Ice, SurfaceType::Snow, SurfaceType::Grass, SurfaceType::Sand})
        if (name == SurfaceTypeName(type))
            return type;
    at.Field("surfaceType").Fail("expected \"Normal\", \"Ice\", \"Snow\", \"Grass\" or \"Sand\", got \"" + name + "\"");
}

// One row of a settings table: it ties a JSON key to a float member of S and to the range allowed
// for it. ReadSettings walks such rows, so a new number needs a row and no reading code of its
// own.
template <class S>
struct SettingField {
    const char* name;
    // A pointer to member, not to a value: it is applied to a given object as settings.*field,
    // which lets one constant table serve any instance of S.
    float S::*field;
    float min, max;
};

// Reads `key` as an object of the listed numbers (and the `others` its caller reads); anything
// else in it is an error, named with `what`.
template <class S, std::size_t N>
void ReadSettings(const json& root, const char* key, S& settings, const SettingField<S> (&fields)[N], const ContentPath& at,
                  const std::string& what, std::initializer_list<const char*> others = {})
{
    // Without the key the whole group keeps the values the struct came with.
    if (!root.contains(key))
        return;
    // Extends the error path, so a bad number is reported inside its group, such as mass within
    // settings, and not just by its own name.
    const ContentPath here = at.Field(key);
    const json& s = RequireObject(root[key], here);
    // The member's present value is passed as the fallback, so a file need list just the numbers
    // it changes. If mass is omitted, the car keeps the mass it was constructed with.
    for (const SettingField<S>& f : fields)
        settings.*f.field = ReadFloatIn(s, f.name, settings.*f.field, f.min, f.max, here);
    // A second pass goes over the keys the file does have. Without it a misspelt key such as "mas"
    // would go unnoticed and the default mass would be used in its place.
    for (auto it = s.begin(); it != s.end(); ++it) {
        bool known = false;
        for (const SettingField<S>& f : fields)
            known = known || it.key() == f.name;
        // These keys are let through but not read here; the caller has to read them itself.
        for (const char* other : others)
            known = known || it.key() == other;
        if (!known)
            here.Field(it.key()).Fail(what);
    }
}

// Every number of CarSettings, with the range a sane car lies in.
const SettingField<CarSettings> kCarSettings[] = {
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
    {"lowSpeedBrake", &CarSettings::lowSpeedBrake, 0.0f, 1000.0f},
    {"lowSpeedBrakeSpeed", &CarSettings::lowSpeedBrakeSpeed, 0.0f, 1000.0f},
    {"airClearance", &CarSettings::airClearance, 0.0f, 100.0f},
    {"flippedFailTime", &CarSettings::flippedFailTime, 0.0f, 1000.0f},
};

} // namespace

// Fills the layer map and the database from one file. The order of sections matters:
// "terrainLayers" is read first, because each mapping looks its layer up by name in the map built
// from it.
SurfaceContent LoadSurfaces(const std::string& contentDir)
{
    const ContentTable table = ReadContentTable(contentDir, SURFACES_FILE);
    const json& root = table.root;
    const ContentPath& at = table.at;
    SurfaceContent content;
    content.database = std::make_shared<SurfaceDatabase>();
    // Refers to the object owned by content.database, so what is added here is what the returned
    // content carries.
    SurfaceDatabase& db = *content.database;

    ForEachEntry(root, "terrainLayers", at, false, [&](const json& o, const ContentPath& item) {
        auto layer = std::make_shared<TerrainLayer>();
        layer->name = RequireString(o, "name", "the layer's name, which course files paint with", item);
        // Tested before the insertion, because emplace would keep the first layer of that name and
        // silently drop the second.
        if (content.terrainLayers.count(layer->name))
            item.Field("name").Fail("\"" + layer->name + "\" is used twice");
        layer->tileSize = ReadVector2(o, "tileSize", layer->tileSize, item);
        // Written as a negated "both above 0", so a NaN would fail as well. A size of [4, 0] is
        // refused, while [4, 0.5] passes.
        if (!(layer->tileSize.x > 0.0f && layer->tileSize.y > 0.0f))
            item.Field("tileSize").Fail("expected [width, depth] in metres, both above 0");
        layer->tint = ReadColor(o, "tint", layer->tint, item);
        content.terrainLayers.emplace(layer->name, layer);
    });
    ForEachEntry(root, "terrainLayerMappings", at, false, [&](const json& o, const ContentPath& item) {
        TerrainLayerMapping m;
        // The mapping refers to the same layer object that the map holds, so a terrain painted
        // with that layer and the database can be matched by identity.
        m.terrainLayer = ReadNamed(o, "terrainLayer", content.terrainLayers, "terrain layer in terrainLayers", true, item);
        m.surfaceType = ReadSurfaceType(o, item);
        db.terrainLayerMappings.push_back(std::move(m));
    });
    ForEachEntry(root, "surfaceTracks", at, false, [&](const json& o, const ContentPath& item) {
        SurfaceTrack t;
        t.surfaceType = ReadSurfaceType(o, item);
        t.tint = ReadColor(o, "tint", t.tint, item);
        // Depth and rim may take either sign, and each is checked on its own against 100 to either
        // side of zero.
        t.depth = ReadFloatIn(o, "depth", t.depth, -100.0f, 100.0f, item);
        t.rim = ReadFloatIn(o, "rim", t.rim, -100.0f, 100.0f, item);
        db.surfaceTracks.push_back(t);
    });
    ForEachEntry(root, "surfaceAudioClips", at, false, [&](const json& o, const ContentPath& item) {
        SurfaceAudio a;
        a.surfaceType = ReadSurfaceType(o, item);
        // This requires a clip name but does not look the sound up here.
        a.loopClip = RequireString(o, "loopClip", "a sound name", item);
        db.surfaceAudioClips.push_back(std::move(a));
    });
    return content;
}

// Reads the three feedback sections independently of one another: one that is absent keeps the
// defaults of its struct, and so does a key absent from a section that is present. The prefab
// registry is used for the dust and debris names, so it has to be filled before this call.
GroundFeedbackContent LoadGroundFeedback(const std::string& contentDir, const PrefabRegistry& prefabs)
{
    const ContentTable table = ReadContentTable(contentDir, SURFACES_FILE);
    const json& root = table.root;
    const ContentPath& at = table.at;
    GroundFeedbackContent content;
    if (root.contains("groundDust")) {
        const ContentPath here = at.Field("groundDust");
        const json& o = RequireObject(root["groundDust"], here);
        GroundFeedbackContent::Dust& d = content.dust;
        d.dustPrefab = ReadPrefabName(o, "dustPrefab", prefabs, false, here);
        d.size = ReadFloatIn(o, "size", d.size, 0.0f, 100.0f, here);
        // The floor of 0.01 keeps the full-dust speed above zero, while minSpeed may be exactly 0.
        d.fullDustSpeed = ReadFloatIn(o, "fullDustSpeed", d.fullDustSpeed, 0.01f, 1000.0f, here);
        d.minSpeed = ReadFloatIn(o, "minSpeed", d.minSpeed, 0.0f, 1000.0f, here);
        ForEachEntry(o, "surfaces", here, false, [&](const json& e, const ContentPath& item) {
            SurfaceDust entry;
            entry.surfaceType = ReadSurfaceType(e, item);
            // The entry is not yet in the list, so it cannot match itself. With "Snow" listed
            // twice, the first is stored and the second fails at its surfaceType. The list is
            // searched from the start each time, which is cheap for so few surface types.
            for (const SurfaceDust& earlier : d.surfaces)
                if (earlier.surfaceType == entry.surfaceType)
                    item.Field("surfaceType").Fail(std::string("a second entry for ") + SurfaceTypeName(entry.surfaceType) + " would never be used");
            entry.color = ReadColor(e, "color", entry.color, item);
            entry.amount = ReadFloatIn(e, "amount", entry.amount, 0.0f, 1.0f, item);
            entry.debrisPrefab = ReadPrefabName(e, "debrisPrefab", prefabs, false, item);
            d.surfaces.push_back(std::move(entry));
        });
    }
    if (root.contains("surfaceAudio")) {
        const ContentPath here = at.Field("surfaceAudio");
        const json& o = RequireObject(root["surfaceAudio"], here);
        GroundFeedbackContent::Audio& a = content.audio;
        a.enabled = ReadBool(o, "enabled", a.enabled, here);
        // As with the dust, the full-effect speed must be above zero, and minSpeed and the two
        // fade speeds may be 0.
        a.fullVolumeSpeed = ReadFloatIn(o, "fullVolumeSpeed", a.fullVolumeSpeed, 0.01f, 1000.0f, here);
        a.minSpeed = ReadFloatIn(o, "minSpeed", a.minSpeed, 0.0f, 1000.0f, here);
        a.fadeSpeed = ReadFloatIn(o, "fadeSpeed", a.fadeSpeed, 0.0f, 1000.0f, here);
        a.airFadeSpeed = ReadFloatIn(o, "airFadeSpeed", a.airFadeSpeed, 0.0f, 1000.0f, here);
        // The pitch bounds are reciprocal, 1/16 and 16, so they lie equally far below and above an
        // unchanged pitch of 1, and zero is refused.
        a.minPitch = ReadFloatIn(o, "minPitch", a.minPitch, 0.0625f, 16.0f, here);
        a.maxPitch = ReadFloatIn(o, "maxPitch", a.maxPitch, 0.0625f, 16.0f, here);
    }
    if (root.contains("terrainTracks")) {
        const ContentPath here = at.Field("terrainTracks");
        const json& o = RequireObject(root["terrainTracks"], here);
        GroundFeedbackContent::Tracks& t = content.tracks;
        t.enabled = ReadBool(o, "enabled", t.enabled, here);
        // Width, window step and edge fade must be above zero, and the window itself at least 1.
        // Softness is a share from 0 to 1.
        t.width = ReadFloatIn(o, "width", t.width, 0.01f, 100.0f, here);
        t.softness = ReadFloatIn(o, "softness", t.softness, 0.0f, 1.0f, here);
        t.windowSize = ReadFloatIn(o, "windowSize", t.windowSize, 1.0f, 10000.0f, here);
        // A whole number, unlike the rest of the section; 8192 is the largest accepted.
        t.resolution = ReadIntIn(o, "resolution", t.resolution, 1, 8192, here);
        t.windowBack = ReadFloatIn(o, "windowBack", t.windowBack, 0.0f, 10000.0f, here);
        t.windowStep = ReadFloatIn(o, "windowStep", t.windowStep, 0.01f, 10000.0f, here);
        t.edgeFade = ReadFloatIn(o, "edgeFade", t.edgeFade, 0.01f, 10000.0f, here);
    }
    return content;
}

// Builds one car from its own file, with `surfaces` supplying the shared database. Unknown keys
// are refused inside "settings"; the fields beside it are read by name. The three fields read
// first are the ones ReadCommon reads for the other vehicles, so a change to either belongs in
// both.
std::shared_ptr<CarVehicleData> LoadCarVehicleData(const std::string& contentDir, const std::string& file, const PrefabRegistry& prefabs,
                                                   const SurfaceContent& surfaces)
{
    const ContentTable table = ReadContentTable(contentDir, file);
    const json& root = table.root;
    const ContentPath& at = table.at;
    auto car = std::make_shared<CarVehicleData>();
    car->visualPrefab = ReadPrefabName(root, "visualPrefab", prefabs, false, at);
    car->canFly = ReadBool(root, "canFly", car->canFly, at);
    car->hideCharacter = ReadBool(root, "hideCharacter", car->hideCharacter, at);
    car->grip = ReadFloatIn(root, "grip", car->grip, 0.0f, 100.0f, at);
    car->rollingResistance = ReadFloatIn(root, "rollingResistance", car->rollingResistance, 0.0f, 1000.0f, at);
    car->drag = ReadFloatIn(root, "drag", car->drag, 0.0f, 100.0f, at);

    const std::string db = ReadString(root, "surfaceDatabase", "", at);
    // An absent or empty name leaves the car's database as constructed. A name that is given must
    // equal SURFACES_FILE, since the database was loaded beforehand and no other file is opened
    // here.
    if (!db.empty()) {
        if (db != SURFACES_FILE)
            at.Field("surfaceDatabase").Fail(std::string("expected \"") + SURFACES_FILE + "\", the one surface database");
        // Shares ownership, so cars that name the database use one and the same object.
        car->surfaceDatabase = surfaces.database;
    }

    // The table holds floats only, so the one boolean is named as an extra key; otherwise the
    // check for unknown keys would refuse it.
    ReadSettings(root, "settings", car->settings, kCarSettings, at, "not a car setting", {"allWheelTracks"});
    // The test comes first because indexing a constant JSON object with a missing key is
    // undefined. ReadSettings has by now made sure that the value is an object.
    if (root.contains("settings"))
        car->settings.allWheelTracks = ReadBool(root["settings"], "allWheelTracks", car->settings.allWheelTracks, at.Field("settings"));

    ForEachEntry(root, "surfaces", at, false, [&](const json& o, const ContentPath& item) {
        SurfaceSettings s;
        s.surfaceType = ReadSurfaceType(o, item);
        // Compares with the surfaces already stored, so a repeat is reported at the second entry.
        // A surface that is not listed simply has no entry.
        for (const SurfaceSettings& earlier : car->surfaces)
            if (earlier.surfaceType == s.surfaceType)
                item.Field("surfaceType").Fail(std::string("a second entry for ") + SurfaceTypeName(s.surfaceType) + " would never be used");
        // Grip and resistance are factors from 0 to 100, while dustAmount is limited to 1.
        s.gripMultiplier = ReadFloatIn(o, "gripMultiplier", s.gripMultiplier, 0.0f, 100.0f, item);
        s.resistanceMultiplier = ReadFloatIn(o, "resistanceMultiplier", s.resistanceMultiplier, 0.0f, 100.0f, item);
        s.dustAmount = ReadFloatIn(o, "dustAmount", s.dustAmount, 0.0f, 1.0f, item);
        s.dustColor = ReadColor(o, "dustColor", s.dustColor, item);
        car->surfaces.push_back(s);
    });
    return car;
}

namespace {

// Does for the top level of a vehicle file what the second loop of ReadSettings does for a group.
// The callers run it before reading any value, so a misspelt key is reported instead of leaving
// its default in force. The list must name groups such as "settings" too, though not the keys
// inside them.
void RejectUnknown(const json& root, std::initializer_list<const char*> keys, const ContentPath& at)
{
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known)
            at.Field(it.key()).Fail("not a vehicle field");
    }
}

// Fills the fields of the VehicleData base. Their three keys also stand in each RejectUnknown list
// of LoadVehicles, so a new common field must be added here and to all four lists, or files that
// use it are refused.
void ReadCommon(const json& root, VehicleData& data, const PrefabRegistry& prefabs, const ContentPath& at)
{
    data.visualPrefab = ReadPrefabName(root, "visualPrefab", prefabs, false, at);
    data.canFly = ReadBool(root, "canFly", data.canFly, at);
    data.hideCharacter = ReadBool(root, "hideCharacter", data.hideCharacter, at);
}

// A float of FlightSettings can be set from a file only if it has a row here. The ranges carry
// rules: the two ratios with a floor of 1.01 stay above 1, the bank times stay above zero, and the
// dive and commit angles run from -89 to 0, so a positive one is refused. slowPitchLimit may take
// either sign. No angle reaches 90 degrees.
const SettingField<FlightSettings> kFlight[] = {
    {"fullLiftSpeedRatio", &FlightSettings::fullLiftSpeedRatio, 1.01f, 100.0f},
    {"pitchRate", &FlightSettings::pitchRate, 0.0f, 1000.0f},
    {"stallControl", &FlightSettings::stallControl, 0.0f, 1.0f},
    {"maxPitchAngle", &FlightSettings::maxPitchAngle, 0.0f, 89.0f},
    {"hammerheadRate", &FlightSettings::hammerheadRate, 0.0f, 1000.0f},
    {"stallDiveAngle", &FlightSettings::stallDiveAngle, -89.0f, 0.0f},
    {"slowPitchLimit", &FlightSettings::slowPitchLimit, -89.0f, 89.0f},
    {"fullPitchSpeedRatio", &FlightSettings::fullPitchSpeedRatio, 1.01f, 100.0f},
    {"slowNoseDrop", &FlightSettings::slowNoseDrop, 0.0f, 1000.0f},
    {"idleNoseDropRate", &FlightSettings::idleNoseDropRate, 0.0f, 1000.0f},
    {"idleDiveAngle", &FlightSettings::idleDiveAngle, -89.0f, 0.0f},
    {"idleFullDropSpeedRatio", &FlightSettings::idleFullDropSpeedRatio, 0.0f, 100.0f},
    {"idleNoDropSpeedRatio", &FlightSettings::idleNoDropSpeedRatio, 0.0f, 100.0f},
    {"idleCommitAngle", &FlightSettings::idleCommitAngle, -89.0f, 0.0f},
    {"pullBrake", &FlightSettings::pullBrake, 0.0f, 1000.0f},
    {"maxBankAngle", &FlightSettings::maxBankAngle, 0.01f, 89.0f},
    {"bankTime", &FlightSettings::bankTime, 0.01f, 100.0f},
    {"bankReturnTime", &FlightSettings::bankReturnTime, 0.01f, 100.0f},
    {"maxTurnRate", &FlightSettings::maxTurnRate, 0.0f, 1000.0f},
    {"fullTurnSpeed", &FlightSettings::fullTurnSpeed, 0.0f, 1000.0f},
    {"minTurnSpeed", &FlightSettings::minTurnSpeed, 0.0f, 1000.0f},
    {"slowBankShare", &FlightSettings::slowBankShare, 0.0f, 1.0f},
    {"inducedDrag", &FlightSettings::inducedDrag, 0.0f, 100.0f},
    {"weight", &FlightSettings::weight, 0.0f, 100.0f},
    {"maxDiveAcceleration", &FlightSettings::maxDiveAcceleration, 0.01f, 1000.0f},
    {"engineThrust", &FlightSettings::engineThrust, 0.0f, 1000.0f},
    {"engineSpoolTime", &FlightSettings::engineSpoolTime, 0.0f, 100.0f},
    {"propellerSpeed", &FlightSettings::propellerSpeed, 0.0f, 100000.0f},
    {"windmillRate", &FlightSettings::windmillRate, 0.0f, 10000.0f},
    {"groundFriction", &FlightSettings::groundFriction, 0.0f, 1000.0f},
    {"maxLandingSinkSpeed", &FlightSettings::maxLandingSinkSpeed, 0.0f, 1000.0f},
    {"crashImpactSpeed", &FlightSettings::crashImpactSpeed, 0.0f, 1000.0f},
};

// Each lower bound here is 0, so no negative number is accepted for the sled's feel. The angles
// stop at 89 degrees, and the multipliers and ratios at 10.
const SettingField<SledFeelSettings> kSledFeel[] = {
    {"steerResponse", &SledFeelSettings::steerResponse, 0.0f, 1000.0f},
    {"fullSteerSpeed", &SledFeelSettings::fullSteerSpeed, 0.0f, 1000.0f},
    {"maxTurnRate", &SledFeelSettings::maxTurnRate, 0.0f, 1000.0f},
    {"maxSteerAngle", &SledFeelSettings::maxSteerAngle, 0.0f, 89.0f},
    {"steerAngleRate", &SledFeelSettings::steerAngleRate, 0.0f, 10000.0f},
    {"strafeDamping", &SledFeelSettings::strafeDamping, 0.0f, 1000.0f},
    {"airStrafeMultiplier", &SledFeelSettings::airStrafeMultiplier, 0.0f, 10.0f},
    {"cameraSteerFollow", &SledFeelSettings::cameraSteerFollow, 0.0f, 10.0f},
    {"maxYawAngle", &SledFeelSettings::maxYawAngle, 0.0f, 89.0f},
    {"yawSharpness", &SledFeelSettings::yawSharpness, 0.0f, 1000.0f},
    {"maxLeanAngle", &SledFeelSettings::maxLeanAngle, 0.0f, 89.0f},
    {"leanSharpness", &SledFeelSettings::leanSharpness, 0.0f, 1000.0f},
    {"vehicleBankRatio", &SledFeelSettings::vehicleBankRatio, 0.0f, 10.0f},
    {"groundAlignSharpness", &SledFeelSettings::groundAlignSharpness, 0.0f, 1000.0f},
    {"airPitchRate", &SledFeelSettings::airPitchRate, 0.0f, 10000.0f},
};

// Radius, lean angle and the two turn speeds must be above zero. minTurnSpeed is stricter here
// than in the flight table, where 0 is allowed. Bounciness, fallSpeedRatio and fallBounce are
// shares from 0 to 1.
const SettingField<WheelSettings> kWheel[] = {
    {"radius", &WheelSettings::radius, 0.01f, 100.0f},
    {"inertiaFactor", &WheelSettings::inertiaFactor, 0.0f, 10.0f},
    {"airDrag", &WheelSettings::airDrag, 0.0f, 10.0f},
    {"maxLeanAngle", &WheelSettings::maxLeanAngle, 0.01f, 89.0f},
    {"leanResponse", &WheelSettings::leanResponse, 0.0f, 10000.0f},
    {"maxTurnRate", &WheelSettings::maxTurnRate, 0.0f, 1000.0f},
    {"fullTurnSpeed", &WheelSettings::fullTurnSpeed, 0.01f, 1000.0f},
    {"minTurnSpeed", &WheelSettings::minTurnSpeed, 0.01f, 1000.0f},
    {"bounciness", &WheelSettings::bounciness, 0.0f, 1.0f},
    {"minBounceSpeed", &WheelSettings::minBounceSpeed, 0.0f, 1000.0f},
    {"wobbleAngle", &WheelSettings::wobbleAngle, 0.0f, 89.0f},
    {"wobbleFrequency", &WheelSettings::wobbleFrequency, 0.0f, 100.0f},
    {"fallSpeedRatio", &WheelSettings::fallSpeedRatio, 0.0f, 1.0f},
    {"fallAcceleration", &WheelSettings::fallAcceleration, 0.0f, 100000.0f},
    {"fallBounce", &WheelSettings::fallBounce, 0.0f, 1.0f},
    {"fallSettleTime", &WheelSettings::fallSettleTime, 0.0f, 100.0f},
    {"fallLift", &WheelSettings::fallLift, 0.0f, 10.0f},
    {"fallBrake", &WheelSettings::fallBrake, 0.0f, 1000.0f},
};

} // namespace

// Reads the four files in turn, each in its own block and by the same steps: refuse unknown keys,
// read the common fields, then the vehicle's own values. A vehicle enters the table only when
// fully read, and an error in any file abandons the whole table. Cars are not part of it; they
// come from LoadCarVehicleData.
VehicleTable LoadVehicles(const std::string& contentDir, const PrefabRegistry& prefabs)
{
    VehicleTable table;
    {
        const ContentTable file = ReadContentTable(contentDir, SLED_FILE);
        RejectUnknown(file.root, {"visualPrefab", "canFly", "hideCharacter", "feel", "crashImpactSpeed"}, file.at);
        auto sled = std::make_shared<CharacterVehicleData>();
        ReadCommon(file.root, *sled, prefabs, file.at);
        ReadSettings(file.root, "feel", sled->feel, kSledFeel, file.at, "not a setting of feel");
        // Read beside "feel", not inside it. Values down to -1 are accepted here, whereas the
        // airplane's setting of the same name starts at 0.
        sled->crashImpactSpeed = ReadFloatIn(file.root, "crashImpactSpeed", sled->crashImpactSpeed, -1.0f, 1000.0f, file.at);
        table.sled = sled;
    }
    {
        const ContentTable file = ReadContentTable(contentDir, AIRPLANE_FILE);
        // The last four keys belong beside "settings". A "drag" written inside that group has no
        // row in kFlight and is refused there, and a "pitchRate" written outside it is refused
        // here.
        RejectUnknown(file.root, {"visualPrefab", "canFly", "hideCharacter", "settings", "drag", "stallSpeed", "liftResponse", "fuel"}, file.at);
        auto plane = std::make_shared<AirplaneVehicleData>();
        ReadCommon(file.root, *plane, prefabs, file.at);
        ReadSettings(file.root, "settings", plane->settings, kFlight, file.at, "not a setting of settings");
        plane->drag = ReadFloatIn(file.root, "drag", plane->drag, 0.0f, 10.0f, file.at);
        plane->stallSpeed = ReadFloatIn(file.root, "stallSpeed", plane->stallSpeed, 0.0f, 1000.0f, file.at);
        plane->liftResponse = ReadFloatIn(file.root, "liftResponse", plane->liftResponse, 0.0f, 1000.0f, file.at);
        plane->fuel = ReadFloatIn(file.root, "fuel", plane->fuel, 0.0f, 10000.0f, file.at);
        table.airplane = plane;
    }
    {
        const ContentTable file = ReadContentTable(contentDir, SIMPLE_PLANE_FILE);
        // This plane has no group of settings: its maxPitchAngle stands at the top level, where
        // the airplane keeps the field of that name inside "settings".
        RejectUnknown(file.root, {"visualPrefab", "canFly", "hideCharacter", "pitchSpeed", "maxPitchAngle", "invertPitch"}, file.at);
        auto plane = std::make_shared<PlaneVehicleData>();
        ReadCommon(file.root, *plane, prefabs, file.at);
        plane->pitchSpeed = ReadFloatIn(file.root, "pitchSpeed", plane->pitchSpeed, 0.0f, 10000.0f, file.at);
        plane->maxPitchAngle = ReadFloatIn(file.root, "maxPitchAngle", plane->maxPitchAngle, 0.0f, 89.0f, file.at);
        plane->invertPitch = ReadBool(file.root, "invertPitch", plane->invertPitch, file.at);
        table.plane = plane;
    }
    {
        const ContentTable file = ReadContentTable(contentDir, WHEEL_FILE);
        // As with the airplane, the vehicle's own fields stand beside the group: rollingResistance
        // and minStableSpeed here, radius and the rest of kWheel inside "settings".
        RejectUnknown(file.root, {"visualPrefab", "canFly", "hideCharacter", "settings", "rollingResistance", "minStableSpeed"}, file.at);
        auto wheel = std::make_shared<WheelVehicleData>();
        ReadCommon(file.root, *wheel, prefabs, file.at);
        ReadSettings(file.root, "settings", wheel->settings, kWheel, file.at, "not a setting of settings");
        wheel->rollingResistance = ReadFloatIn(file.root, "rollingResistance", wheel->rollingResistance, 0.0f, 1000.0f, file.at);
        wheel->minStableSpeed = ReadFloatIn(file.root, "minStableSpeed", wheel->minStableSpeed, 0.0f, 1000.0f, file.at);
        table.wheel = wheel;
    }
    return table;
}

} // namespace Kestova
