/*
 * Builds small scenes of boxes and checks what their renderers report: world bounds, resolved
 * material values, and visibility after a render pass. Each scene test goes through a fixture that
 * holds an engine and makes a box from a mesh filter plus a renderer. Bounds and material checks
 * read the renderer directly after changing a transform, mesh, material or property block.
 * Visibility is different: it changes only when the engine ticks, so that test sets up the scene,
 * ticks, then reads the flags and the pass's lists. One test needs no scene and exercises a
 * material and a property block alone.
 */
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSystem.h"
#include "support/VectorExpect.h"

namespace {

using namespace Platform;

using Platform::Testing::ExpectNear;

const Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1};

// The engine is a fixture member, so it exists before a test body creates its first object, and
// each test gets its own.
struct MeshRendererScene : ::testing::Test {
    MeshRenderer* MakeBox(const char* name, Vector3 size, Vector3 center = {}, Transform* parent = nullptr)
    {
        // A null parent leaves the box at the scene root. The size and centre shape the mesh
        // itself, so an off-centre box turns about the object's origin and not about its own
        // middle.
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box(size, center);
        return go->AddComponent<MeshRenderer>();
    }
    Engine engine;
};

TEST_F(MeshRendererScene, MeshRendererBoundsAreTheWorldBoxOfTheMovedMesh)
{
    // A box of half size 1 turned 45 degrees reaches cos 45 + sin 45 = 1.414 along both X and Z,
    // while Y stays 1.
    const float r2 = std::sqrt(2.0f);
    struct Case {
        const char* what;
        Vector3 size, meshCenter, position, euler, scale;
        Vector3 center, extents;
    } cases[] = {
        {"moved", {2, 2, 2}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 1, 1}},
        {"scaled then yawed 90", {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {0, 0, 0}, {1, 1, 2}},
        {"yawed 45: the box grows", {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {r2, 1, r2}},
        // Rolled 90 about Z the mesh's +X points up: its off-centre middle moves up too.
        {"off-centre mesh rolled 90", {2, 1, 1}, {1, 0, 0}, {0, 10, 0}, {0, 0, 90}, {1, 1, 1}, {0, 11, 0}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer* r = MakeBox(c.what, c.size, c.meshCenter);
        r->transform().SetPosition(c.position);
        r->transform().SetRotation(QuaternionMath::Euler(c.euler));
        // Scale acts in the mesh's own axes before the rotation, whatever order the setters run
        // in. In the second case the half size (1, 1, 1) becomes (2, 1, 1), and the yaw then
        // carries the long X side onto Z, giving (1, 1, 2).
        r->transform().SetLocalScale(c.scale);
        const Bounds b = r->bounds();
        ExpectNear(b.center, c.center);
        ExpectNear(b.extents, c.extents);
    }
}

TEST_F(MeshRendererScene, MeshRendererBoundsFollowTheParentAndFallBackToAPoint)
{
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 10, 0});
    parent->transform().SetLocalScale({1, 3, 1});
    MeshRenderer* child = MakeBox("Child", {2, 1, 1}, {1, 0, 0}, &parent->transform());
    child->transform().SetLocalRotation(QuaternionMath::Euler(0, 0, 90));
    // Rolled, then stretched along the parent's Y.
    ExpectNear(child->bounds().center, {0, 13, 0});
    // The roll turns half size (1, 0.5, 0.5) into (0.5, 1, 0.5) and the centre into (0, 1, 0). The
    // parent's Y scale of 3 makes these (0.5, 3, 0.5) and (0, 3, 0), and its position lifts the
    // centre to 13.
    ExpectNear(child->bounds().extents, {0.5f, 3, 0.5f});
    // Bounds are kept between reads: a moved parent and a rebuilt mesh must still show.
    parent->transform().SetPosition({0, 20, 0});
    ExpectNear(child->bounds().center, {0, 23, 0});
    Mesh& mesh = *child->mesh();
    for (Vector3& v : mesh.vertices)
        v *= 2.0f;
    // The vertices were edited in place, so the mesh's own box must be recomputed before the
    // renderer is read. Doubled, rolled and stretched, the half size is (1, 6, 1).
    mesh.RecalculateBounds();
    ExpectNear(child->bounds().extents, {1, 6, 1});

    GameObject* bare = GameObject::Create("Bare");
    bare->transform().SetPosition({4, 5, 6});
    MeshRenderer* noFilter = bare->AddComponent<MeshRenderer>();
    // Without a mesh the bounds shrink to zero size at the object's position.
    ExpectNear(noFilter->bounds().center, {4, 5, 6});
    ExpectNear(noFilter->bounds().extents, {0, 0, 0});
    bare->AddComponent<MeshFilter>(); // a filter without a mesh
    ExpectNear(noFilter->bounds().extents, {0, 0, 0});
}

TEST_F(MeshRendererScene, MaterialInstanceSharedMaterialAndPropertyBlock)
{
    auto paint = std::make_shared<Material>("Paint");
    paint->SetColor(Red);
    paint->SetFloat("_Glossiness", 0.5f);
    MeshRenderer* a = MakeBox("A", {1, 1, 1});
    MeshRenderer* b = MakeBox("B", {1, 1, 1});
    a->sharedMaterial = paint;
    b->sharedMaterial = paint;

    // The instance: cloned once, with the shared values, and now a's shared material.
    Material& own = a->material();
    EXPECT_EQ(own.name, "Paint (Instance)");
    EXPECT_FLOAT_EQ(own.GetFloat("_Glossiness"), 0.5f);
    own.SetColor(Blue);
    // A second call must return the same object; another clone would lose the blue just set.
    EXPECT_EQ(&a->material(), &own);
    EXPECT_EQ(a->sharedMaterial.get(), &own);
    EXPECT_TRUE(a->HasInstanceMaterial());
    EXPECT_EQ(paint->color(), Red);
    EXPECT_EQ(b->ResolvedColor(), Red);

    // A block overrides for b alone, cloning nothing.
    MaterialPropertyBlock block;
    block.SetColor(Material::MainColor, Green);
    b->SetPropertyBlock(block);
    block.Clear(); // b keeps its copy
    EXPECT_EQ(b->ResolvedColor(), Green);
    EXPECT_FLOAT_EQ(b->ResolvedFloat("_Glossiness"), 0.5f); // not in the block: the material's
    EXPECT_EQ(b->sharedMaterial, paint);
    EXPECT_FALSE(b->HasInstanceMaterial());
    EXPECT_EQ(paint->color(), Red);
    MaterialPropertyBlock read;
    b->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor(Material::MainColor), Green);
    // An empty block removes the override, so the colour falls back from green to the shared red.
    b->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_EQ(b->ResolvedColor(), Red);

    // Assigning another shared material drops the instance; the next material() clones that one.
    auto other = std::make_shared<Material>("Other");
    // From here on `own` refers to the dropped instance and must not be used.
    a->sharedMaterial = other;
    EXPECT_FALSE(a->HasInstanceMaterial());
    EXPECT_EQ(a->material().name, "Other (Instance)");
    EXPECT_NE(a->sharedMaterial, other);
}

TEST(Material, DefaultsAndPropertyBlockArrays)
{
    Material m;
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.color(), Color{});
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    // A missing float reads as zero, so HasProperty is what tells it apart from a stored zero.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    m.SetVector("_Offset", {1, 2, 3, 4});
    EXPECT_EQ(m.GetColor("_Offset"), Color{}); // a vector is not a colour
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_TRUE(block.GetVectorArray("_Points").empty());
    const Vector4 first[3] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
    block.SetVectorArray("_Points", first);
    // The address is taken before the second write, which has the same length of three, so an
    // equal address shows that the storage was reused.
    const Vector4* storage = block.GetVectorArray("_Points").data();
    const Vector4 second[3] = {{4, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}};
    block.SetVectorArray("_Points", second);
    ASSERT_EQ(block.GetVectorArray("_Points").size(), 3u);
    EXPECT_EQ(block.GetVectorArray("_Points")[2], second[2]);
    EXPECT_EQ(block.GetVectorArray("_Points").data(), storage); // rewritten in place
    EXPECT_FALSE(block.IsEmpty());
}

TEST_F(MeshRendererScene, RenderPassRecordsWhatTheCamerasSee)
{
    GameObject* camObject = GameObject::Create("Camera");
    Camera* camera = camObject->AddComponent<Camera>();
    MeshRenderer* ahead = MakeBox("Ahead", {1, 1, 1});
    ahead->transform().SetPosition({0, 0, 10});
    MeshRenderer* behind = MakeBox("Behind", {1, 1, 1});
    behind->transform().SetPosition({0, 0, -10});
    MeshRenderer* off = MakeBox("Off", {1, 1, 1});
    off->transform().SetPosition({0, 0, 5});
    // It stands in front of the camera at z 5, so only being disabled can keep it out of view.
    off->SetEnabled(false);
    // Behind the camera but big enough to reach into the view.
    MeshRenderer* big = MakeBox("Big", {1, 1, 30});
    // With a length of 30 centred on z -10 it spans -25 to 5, so its front end lies ahead of the
    // camera although its centre does not.
    big->transform().SetPosition({0, 0, -10});

    EXPECT_FALSE(ahead->isVisible()); // nothing is drawn before the first pass
    engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(big->isVisible());
    RenderSystem* pass = RenderSystem::Current();
    ASSERT_NE(pass, nullptr);
    // The two drawn are the box ahead and the big one.
    EXPECT_EQ(pass->Drawn().size(), 2u);

    // A destroyed renderer leaves the lists; a disabled camera sees nothing.
    Object::Destroy(&big->gameObject());
    camera->SetEnabled(false);
    engine.Tick(1.0 / 60.0);
    // The boxes ahead and behind remain: the disabled one is not listed, and the big one is gone
    // after the tick. Being listed does not depend on being seen.
    EXPECT_EQ(pass->Renderers().size(), 2u);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_TRUE(pass->Drawn().empty());
}

} // namespace
