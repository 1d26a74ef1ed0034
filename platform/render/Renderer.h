#pragma once
// Something that draws: enabled (and on an active object) means it is drawn. This headless
// backend draws nothing; the render pass (RenderSystem) records each frame whether a renderer
// would have been drawn (`isVisible`: live and inside some enabled camera's view), and a drawing
// backend reads the same data: the world matrix from the Transform, the material, the block.
//
// Materials follow the usual engine rule: `sharedMaterial` may be shared by many renderers;
// `material()` gives this renderer its own copy, made from sharedMaterial on first use (and
// again if sharedMaterial is later replaced), which then becomes its sharedMaterial. A property
// block overrides values for this renderer only without cloning anything.
#include <glm/mat4x4.hpp>
#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

class RenderSystem;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial;
    // Headless record: drawn in the last render pass (worked out when first asked, see RenderSystem).
    bool isVisible() const;

    // World-space axis-aligned box around what is drawn.
    virtual Bounds bounds() const = 0;

    Material& material();
    // True once material() has given this renderer its own copy (and it is still in use).
    bool HasInstanceMaterial() const { return instance && instance == sharedMaterial; }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock; }
    bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }
    // The block itself, for a drawing backend that must not copy it every frame.
    const MaterialPropertyBlock& PropertyBlock() const { return propertyBlock; }

    // The values this renderer draws with: the block's override, else the material's, else the
    // neutral value.
    Color ResolvedColor(std::string_view property = Material::MainColor) const;
    float ResolvedFloat(std::string_view property) const;
    Vector4 ResolvedVector(std::string_view property) const;

    glm::mat4 localToWorldMatrix() const;

    // Overrides in derived renderers must call these.
    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class RenderSystem;
    // Called by the render pass before visibility is decided (trails record points here), for
    // renderers that set preparesFrames in their constructor: the pass skips the others.
    virtual void PrepareFrame(float /*deltaTime*/) {}
    bool preparesFrames = false;

private:
    bool visible = false;
    std::shared_ptr<Material> instance;
    MaterialPropertyBlock propertyBlock;
    RenderSystem* system = nullptr; // the pass this renderer is listed in, while enabled
};

} // namespace Platform
