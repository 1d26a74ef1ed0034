#pragma once
// The stages of a virtual camera's pipeline, run in this order every update.

namespace Platform {

enum class CameraStage { Body, Aim, Noise, Finalize };

} // namespace Platform
