/*
 * Checks the order in which a renderer looks up a named shader property, by setting the same name
 * in one place after another and reading the resolved value each time.
 */
#include "platform/render/ShaderGlobals.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace Platform;

namespace {

// A property resolves to the renderer's block, else its material, else the global value.
TEST(ShaderGlobalsTest, ARendererDrawsItsBlockOverItsMaterialOverTheGlobalValue)
{
    Engine engine;
    // The globals are static, so a value left by an earlier test could answer the lookup below,
    // which expects 0 for a name set nowhere.
    ShaderGlobals::Clear();
    auto* renderer = GameObject::Create("Wall")->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<Material>("Wall");
    EXPECT_EQ(renderer->ResolvedFloat("_Radius"), 0.0f);

    ShaderGlobals::SetFloat("_Radius", 3.0f);
    ShaderGlobals::SetVector("_Center", {1.0f, 2.0f, 3.0f, 0.0f});
    EXPECT_EQ(renderer->ResolvedFloat("_Radius"), 3.0f);
    EXPECT_EQ(renderer->ResolvedVector("_Center"), Vector4(1.0f, 2.0f, 3.0f, 0.0f));

    // From here on the global 3 is still set but hidden.
    renderer->sharedMaterial->SetFloat("_Radius", 5.0f);
    EXPECT_EQ(renderer->ResolvedFloat("_Radius"), 5.0f);

    MaterialPropertyBlock block;
    block.SetFloat("_Radius", 7.0f);
    renderer->SetPropertyBlock(block);
    EXPECT_EQ(renderer->ResolvedFloat("_Radius"), 7.0f);
    EXPECT_EQ(renderer->ResolvedVector("_Center"), Vector4(1.0f, 2.0f, 3.0f, 0.0f)) << "the block holds no centre";
    ShaderGlobals::Clear();
}

} // namespace
