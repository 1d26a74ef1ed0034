#pragma once
// Holds the mesh a sibling MeshRenderer draws.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace Platform {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace Platform
