// The launchers and their looks: "Slingshot" with one visual per car_launcher_power look, and the
// fixed-angle "TimingLauncher".
#include <string>

#include "content/prefabs/GamePrefabs.h"
#include "content/prefabs/ModelParts.h"
#include "content/prefabs/PrefabRegistry.h"
#include "game/launch/SlingshotLauncher.h"
#include "game/launch/SlingshotVisualBehavior.h"
#include "game/launch/TimingLauncher.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Prefabs;

namespace {

// The measurements have defaults, so a row may stop after the two colours. `name` serves both as
// the registered prefab name and as the prefix of the material names.
struct SlingshotStyle {
    const char* name;
    Color poleColor;
    Color bandColor;
    float poleHeight = 1.3f; // m
    float span = 3.2f;       // m between the poles: the car passes between them
    float bandWidth = 0.08f; // m
};

// Each row becomes one model prefab. The first relies on the default sizes, the others widen and
// raise the frame.
const SlingshotStyle kSlingshotStyles[] = {
    {"SlingshotVisual", {0.55f, 0.36f, 0.2f, 1.0f}, {0.85f, 0.2f, 0.15f, 1.0f}},
    {"SlingshotVisual_Steel", {0.6f, 0.63f, 0.68f, 1.0f}, {0.15f, 0.15f, 0.18f, 1.0f}, 1.45f, 3.4f, 0.1f},
    {"SlingshotVisual_Gold", {0.95f, 0.75f, 0.2f, 1.0f}, {0.55f, 0.1f, 0.6f, 1.0f}, 1.6f, 3.6f, 0.12f},
};

// Builds the frame and gives the behaviour its poles, rope anchors and band look; no band mesh is
// made here.
void BuildSlingshotVisual(GameObject& root, const SlingshotStyle& style)
{
    auto* visual = root.AddComponent<SlingshotVisualBehavior>();
    Transform& t = root.transform();
    const auto wood = SharedMaterial(std::string(style.name) + " Poles", style.poleColor);
    // The span is measured between pole centres: 3.2 puts them at -1.6 and 1.6, which leaves 3.04
    // clear between posts 0.16 thick.
    const float x = style.span * 0.5f;
    // The extra 0.4 lets the base stick out 0.2 past each pole's centre.
    AddMeshPart("Base", t, MeshBuilder::Box({style.span + 0.4f, 0.15f, 0.5f}), wood, {0.0f, 0.075f, 0.0f});
    for (int side : {-1, 1}) {
        const std::string tag = side < 0 ? "Left" : "Right";
        // The pole point sits at ground level, and post, cap and anchor are placed relative to it,
        // so they follow when it moves.
        Transform* pole = AddPoint(tag + " Pole", t, {side * x, 0.0f, 0.0f});
        AddMeshPart("Post", *pole, MeshBuilder::Box({0.16f, style.poleHeight, 0.16f}), wood, {0.0f, style.poleHeight * 0.5f, 0.0f});
        AddMeshPart("Cap", *pole, MeshBuilder::Sphere(0.13f), wood, {0.0f, style.poleHeight, 0.0f});
        // The band ties on 0.1 below the top of the post, at 1.2 for the default height of 1.3.
        Transform* anchor = AddPoint(tag + " Rope Anchor", *pole, {0.0f, style.poleHeight - 0.1f, 0.0f});
        (side < 0 ? visual->leftPole : visual->rightPole) = pole;
        (side < 0 ? visual->leftRopeAnchor : visual->rightRopeAnchor) = anchor;
    }
    visual->ropeMaterial = SharedMaterial(std::string(style.name) + " Band", style.bandColor);
    visual->ropeWidth = style.bandWidth;
}

// Puts a copy of the visual under its own root, apart from the launcher's logic and the band.
void BuildSlingshot(GameObject& root, const Prefab& visual)
{
    Transform* visualRoot = AddPoint("Visual Root", root.transform(), {});
    GameObject* look = Instantiate(visual, visualRoot);

    GameObject* ropeObject = GameObject::Create("Band", &root);
    auto* rope = ropeObject->AddComponent<LineRenderer>();
    // Points given to the line are world positions, so the Band object's own transform does not
    // shift them.
    rope->useWorldSpace = true;
    rope->startWidth = rope->endWidth = 0.08f;

    auto* launcher = root.AddComponent<SlingshotLauncher>();
    launcher->minForce = 8.0f;
    launcher->maxForce = 20.0f;
    launcher->visualRoot = visualRoot;
    // The instance just made, not the template, is what the launcher holds.
    launcher->defaultVisual = look;
    launcher->rope = rope;
}

void BuildTimingLauncherVisual(GameObject& root)
{
    Transform& t = root.transform();
    const auto metal = SharedMaterial("Timing Launcher", {0.3f, 0.32f, 0.36f, 1.0f});
    const auto stripe = SharedMaterial("Timing Launcher Stripe", {0.95f, 0.8f, 0.1f, 1.0f});
    AddMeshPart("Base", t, MeshBuilder::Box({3.4f, 0.2f, 1.0f}), metal, {0.0f, 0.1f, 0.0f});
    for (int side : {-1, 1}) {
        AddMeshPart(side < 0 ? "Left Rail" : "Right Rail", t, MeshBuilder::Box({0.2f, 0.9f, 0.3f}), metal, {side * 1.6f, 0.55f, 0.0f});
        // The stripe is 0.02 larger than the rail in width and depth, so its faces stand 0.01
        // proud and do not flicker against the rail's.
        AddMeshPart(side < 0 ? "Left Stripe" : "Right Stripe", t, MeshBuilder::Box({0.22f, 0.12f, 0.32f}), stripe, {side * 1.6f, 0.85f, 0.0f});
    }
}

void BuildTimingLauncher(GameObject& root, const Prefab& visual)
{
    Transform* visualRoot = AddPoint("Visual Root", root.transform(), {});
    GameObject* look = Instantiate(visual, visualRoot);
    auto* launcher = root.AddComponent<TimingLauncher>();
    // This launcher gets a set angle; its force range is the same 8 to 20 as the slingshot's.
    launcher->angle = 35.0f;
    launcher->minForce = 8.0f;
    launcher->maxForce = 20.0f;
    launcher->visualRoot = visualRoot;
    launcher->defaultVisual = look;
}

} // namespace

void RegisterLauncherModelPrefabs(PrefabRegistry& registry)
{
    // The lambda captures the style by value, so each prefab keeps its own copy of the row.
    for (const SlingshotStyle& style : kSlingshotStyles)
        registry.Add({style.name, [style](GameObject& root) { BuildSlingshotVisual(root, style); }});
    registry.Add({"TimingLauncherVisual", &BuildTimingLauncherVisual});
}

void RegisterLauncherPrefabs(PrefabRegistry& registry)
{
    // RegisterLauncherModelPrefabs must have run, or Find returns an empty prefab. The lambda
    // keeps the copy found now, so replacing "SlingshotVisual" in the registry later does not
    // change this launcher.
    const Prefab slingshotVisual = registry.Find("SlingshotVisual");
    registry.Add({"Slingshot", [slingshotVisual](GameObject& root) { BuildSlingshot(root, slingshotVisual); }}, PrefabKind::Launcher);
    const Prefab timingVisual = registry.Find("TimingLauncherVisual");
    registry.Add({"TimingLauncher", [timingVisual](GameObject& root) { BuildTimingLauncher(root, timingVisual); }}, PrefabKind::Launcher);
}

} // namespace Kestova
