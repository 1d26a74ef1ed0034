/*
 * Keeps a current and a next icon, and the blend between them, in material property blocks.
 * SetBoosters stores the list and resets to the first icon; Update then derives the index and
 * blend from the clock and passes them to UpdateIcons, which also mixes the two frame colours.
 * Chunk activation switches the component on and off. The animation does not build on the frame
 * before, so skipped frames leave no drift.
 */
#include "game/boosters/BoosterCubeBehavior.h"

#include <cmath>

#include "game/boosters/Booster.h"
#include "game/world/PickupMotionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace Kestova {

using namespace Platform;

void BoosterCubeBehavior::Awake()
{
    // The motion runs only in active chunks.
    SetEnabled(chunkActive);
}

void BoosterCubeBehavior::OnChunkActivated()
{
    chunkActive = true;
    SetEnabled(true);
}

void BoosterCubeBehavior::OnChunkDeactivated()
{
    chunkActive = false;
    SetEnabled(false);
}

void BoosterCubeBehavior::SetBoosters(const std::vector<std::shared_ptr<Booster>>& list)
{
    // Done on the first call only: a later one could take a base already moved by the bob and
    // would give the cube a new phase.
    if (!blocksCreated) {
        blocksCreated = true;
        if (model)
            modelBasePosition = model->localPosition();
        phase = Random::Value() * 10.0f;
    }
    boosters = list;
    // -1 matches no index, so UpdateIcons writes the icon rectangles even when the old list was
    // also at 0.
    currentIconIndex = -1;
    propertyBlock.SetFloat(ShinePhase, phase);
    propertyBlock.SetFloat(IconBlend, 0.0f);
    UpdateIcons(0, 0.0f);
}

void BoosterCubeBehavior::SetFrameMaterial(const std::shared_ptr<Material>& material)
{
    if (frameRenderer && material)
        frameRenderer->sharedMaterial = material;
}

// The engine's property blocks hold no textures: each icon is a whole picture, so its rectangle
// is the unit square and the texture travels with the sprite's name on the booster.
void BoosterCubeBehavior::WriteIcon(const char*, const char* rectName, const Booster&)
{
    propertyBlock.SetVector(rectName, Vector4(0.0f, 0.0f, 1.0f, 1.0f));
}

void BoosterCubeBehavior::UpdateIcons(int index, float blend)
{
    if (boosters.empty())
        return;
    const int count = static_cast<int>(boosters.size());
    // The second modulo brings negative indexes into range: with 3 boosters, -1 becomes 2.
    index = ((index % count) + count) % count;
    const Booster* current = boosters[index].get();
    const Booster* next = boosters[(index + 1) % count].get();
    if (index != currentIconIndex) {
        currentIconIndex = index;
        if (current)
            WriteIcon(IconTex, IconRect, *current);
        if (next)
            WriteIcon(IconTexNext, IconRectNext, *next);
    }
    propertyBlock.SetFloat(IconBlend, blend);
    if (glassRenderer)
        glassRenderer->SetPropertyBlock(propertyBlock);
    // A single booster has nothing to fade to, so the frame's block is left as it is.
    if (count > 1 && frameRenderer && current && next) {
        const Color from = current->FrameMaterial() ? current->FrameMaterial()->GetColor(ColorProperty) : Color{};
        const Color to = next->FrameMaterial() ? next->FrameMaterial()->GetColor(ColorProperty) : Color{};
        const float k = Mathf::Clamp01(blend);
        framePropertyBlock.SetColor(ColorProperty, Color{from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                                                         from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k});
        frameRenderer->SetPropertyBlock(framePropertyBlock);
    }
}

void BoosterCubeBehavior::Update()
{
    // The turn, the bob and the icons' blend are for the eye, worked out afresh each frame from
    // the clock: skipped while nothing looks at what is drawn (headless).
    const RenderSystem* render = RenderSystem::Current();
    if (!chunkActive || !render || !render->Watched())
        return;
    if (model) {
        model->SetRotation(PickupMotionController::Rotation());
        const Vector3 bob(0.0f, PickupMotionController::BobOffset(), 0.0f);
        // The local position is relative to the parent, so the vertical bob is turned into the
        // parent's space; a tilted parent would otherwise tilt it.
        const Transform* parent = model->parent();
        model->SetLocalPosition(modelBasePosition + (parent ? parent->InverseTransformDirection(bob) : bob));
    }
    const int count = static_cast<int>(boosters.size());
    if (count <= 1 || iconSwapInterval <= 0.0f)
        return;
    const float t = (Time::time() + phase) / iconSwapInterval;
    const float whole = std::floor(t);
    const int index = static_cast<int>(std::fmod(whole, static_cast<float>(count)));
    // A zero fade becomes a tiny one, which avoids dividing by zero and looks like a hard cut.
    const float fade = iconFadeDuration > 0.0f ? iconFadeDuration : 1e-6f;
    // The blend stays 0 until the fade at the end of an icon's turn. With 3 boosters, an interval
    // of 1 and a fade of 0.25, clock plus phase of 3.9 gives index 0 and (0.9 - 0.75) / 0.25 =
    // 0.6.
    const float blend = Mathf::Clamp01((iconSwapInterval * (t - whole) - (iconSwapInterval - fade)) / fade);
    UpdateIcons(index, blend);
}

} // namespace Kestova
