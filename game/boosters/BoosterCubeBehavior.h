#pragma once
// The glass cube a booster pickup or box is seen as: it shows its boosters' icons (cycling and
// cross-fading when there are several, the frame's colour following), and turns and bobs with
// the other pickups while its chunk is active. Cubes are out of step with each other by a phase
// drawn once per cube.
#include <memory>
#include <vector>

#include "game/core/IChunkActivatable.h"
#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Material;
class Renderer;
class Transform;
} // namespace Platform

namespace Kestova {

class Booster;

class BoosterCubeBehavior : public Platform::Behaviour, public IChunkActivatable {
public:
    static constexpr const char* IconTex = "_IconTex";
    static constexpr const char* IconRect = "_IconRect";
    static constexpr const char* IconTexNext = "_IconTexNext";
    static constexpr const char* IconRectNext = "_IconRectNext";
    static constexpr const char* IconBlend = "_IconBlend";
    static constexpr const char* ShinePhase = "_ShinePhase";
    static constexpr const char* ColorProperty = "_Color";

    // Authored; inside the pickup's own hierarchy.
    Platform::Transform* model = nullptr;
    Platform::Renderer* glassRenderer = nullptr;
    Platform::Renderer* frameRenderer = nullptr;
    float iconSwapInterval = 1.0f; // s each icon is shown, its fade included
    float iconFadeDuration = 0.25f; // s

    void Awake() override;
    void Update() override;
    void OnChunkActivated() override;
    void OnChunkDeactivated() override;

    void SetBoosters(const std::vector<std::shared_ptr<Booster>>& list);
    void SetFrameMaterial(const std::shared_ptr<Platform::Material>& material);
    void UpdateIcons(int index, float blend);

    const std::vector<std::shared_ptr<Booster>>& Boosters() const { return boosters; }
    int CurrentIconIndex() const { return currentIconIndex; }
    bool ChunkActive() const { return chunkActive; }
    const Platform::MaterialPropertyBlock& GlassBlock() const { return propertyBlock; }
    const Platform::MaterialPropertyBlock& FrameBlock() const { return framePropertyBlock; }

private:
    void WriteIcon(const char* textureName, const char* rectName, const Booster& booster);

    Platform::MaterialPropertyBlock propertyBlock;
    Platform::MaterialPropertyBlock framePropertyBlock;
    bool blocksCreated = false;
    std::vector<std::shared_ptr<Booster>> boosters;
    int currentIconIndex = -1;
    Platform::Vector3 modelBasePosition{0.0f};
    float phase = 0.0f;
    bool chunkActive = false;
};

} // namespace Kestova
