/*
 * Keeps a stack of camera layers and flattens it into one picture for the output camera. Each
 * frame ChooseLiveCamera advances the running blends and pushes a layer when the chosen camera
 * changes; once the cameras have updated, ApplyOutput refreshes the layer states, drops what a
 * finished blend hides and mixes the rest from the bottom up. The base layer's own timing is
 * ignored, and each layer above it has a positive duration, which the divisions by duration rely
 * on.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace Platform {

namespace {
// Deeper chains fold their oldest two layers into one still picture.
constexpr std::size_t MaxLayers = 8;

// Returns a reference, so the case without a camera needs a string that outlives the call.
const std::string& NameOf(const VirtualCamera* vcam)
{
    static const std::string none;
    return vcam ? vcam->gameObject().GetName() : none;
}
} // namespace

CameraBrain::~CameraBrain()
{
    // The system clears this pointer if it is destroyed first, so null means there is nothing left
    // to leave.
    if (system)
        system->Unregister(*this);
}

void CameraBrain::OnEnable()
{
    layers.reserve(MaxLayers);
    // An empty stack makes the next chosen camera appear as a cut, not as a blend from before the
    // brain was disabled.
    layers.clear();
    activeCamera.Reset();
    if (CameraSystem* s = CameraSystem::ForCurrentEngine())
        s->Register(*this);
}

void CameraBrain::OnDisable()
{
    if (system)
        system->Unregister(*this);
    layers.clear();
    activeCamera.Reset();
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const { return activeCamera.Get(); }

float CameraBrain::ActiveBlendWeight() const
{
    if (!IsBlending())
        return 0.0f;
    const Layer& top = layers.back();
    return top.definition.Weight(top.timeInBlend / top.duration);
}

float CameraBrain::ActiveBlendDuration() const { return IsBlending() ? layers.back().duration : 0.0f; }

float CameraBrain::ActiveBlendTimeInBlend() const { return IsBlending() ? layers.back().timeInBlend : 0.0f; }

bool CameraBrain::IsLiveInBlend(const VirtualCamera& vcam) const
{
    for (const Layer& layer : layers)
        if (layer.camera.Get() == &vcam)
            return true;
    return false;
}

float CameraBrain::BrainDeltaTime(float deltaTime, float unscaledDeltaTime) const
{
    return ignoreTimeScale ? unscaledDeltaTime : deltaTime;
}

CameraBlendDefinition CameraBrain::LookupBlend(const std::string& fromName, const std::string& toName) const
{
    const CameraCustomBlend* best = nullptr;
    int bestScore = -1;
    for (const CameraCustomBlend& entry : customBlends) {
        const bool fromAny = entry.from == CameraCustomBlend::AnyCamera;
        const bool toAny = entry.to == CameraCustomBlend::AnyCamera;
        if ((!fromAny && entry.from != fromName) || (!toAny && entry.to != toName))
            continue;
        // Two exact names score 2, one scores 1 and a double wildcard 0. So "A" to any beats any
        // to any, but ties with any to "B", where list order decides.
        const int score = (fromAny ? 0 : 1) + (toAny ? 0 : 1);
        if (score > bestScore) { // strictly greater: the first of equals wins
            best = &entry;
            bestScore = score;
        }
    }
    return best ? best->blend : defaultBlend;
}

void CameraBrain::PushLayer(VirtualCamera* camera, const CameraBlendDefinition& definition, float duration)
{
    if (layers.size() >= MaxLayers) {
        // Fold the two oldest layers into a still picture, keeping the look of the chain.
        Layer& second = layers[1];
        // The weight is frozen at its present value: an EaseInOut blend 0.5 s into its 2 s stays
        // at about 0.16 from here on.
        second.state = CameraStateData::Lerp(layers[0].state, second.state,
                                             second.definition.Weight(second.timeInBlend / second.duration));
        // Without this, ApplyOutput would overwrite the mixed state with the camera's own.
        second.camera.Reset();
        layers.erase(layers.begin());
    }
    Layer layer;
    layer.camera = Ref<VirtualCamera>(camera);
    layer.state = camera->State();
    layer.definition = definition;
    layer.duration = duration;
    layers.push_back(layer);
}

void CameraBrain::Collapse(std::size_t newBase)
{
    // Index 0 is already the base, and an index equal to the size would empty the stack.
    if (newBase == 0 || newBase >= layers.size())
        return;
    layers.erase(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(newBase));
    layers.front().duration = 0.0f;
    layers.front().timeInBlend = 0.0f;
}

void CameraBrain::ChooseLiveCamera(VirtualCamera* top, float deltaTime)
{
    // Blends already running advance first: a blend made this frame starts at time 0.
    if (deltaTime > 0.0f)
        for (std::size_t i = 1; i < layers.size(); ++i)
            layers[i].timeInBlend += deltaTime;

    VirtualCamera* previous = activeCamera.Get();
    // The same camera needs no new layer, unless the stack is empty and it has to be shown afresh.
    if (top == previous && (!top || !layers.empty()))
        return;
    activeCamera = Ref<VirtualCamera>(top);
    if (!top) {
        // Nothing to show: the output camera keeps its last picture.
        layers.clear();
        return;
    }
    if (layers.empty()) {
        PushLayer(top, {}, 0.0f); // the first picture is a cut
        return;
    }
    const std::string& fromName = previous ? NameOf(previous) : NameOf(layers.back().camera.Get());
    const CameraBlendDefinition definition = LookupBlend(fromName, NameOf(top));
    float duration = definition.Duration();
    // Applies only to a single running blend with the same definition both ways. With 0.5 s of 2 s
    // gone, the return takes 2 * 0.25 = 0.5 s; with no progress yet it becomes a cut.
    if (duration > 0.0f && layers.size() == 2 && layers[0].camera.Get() == top && layers[1].definition == definition &&
        layers[1].duration > 0.0f) {
        // Going back to the camera we are leaving: undo only the way made so far.
        duration *= Mathf::Clamp01(layers[1].timeInBlend / layers[1].duration);
    }
    // Clearing the stack drops running blends too, so a cut in the middle of a blend takes effect
    // at once.
    if (duration <= 0.0f) {
        layers.clear();
        PushLayer(top, {}, 0.0f);
        return;
    }
    PushLayer(top, definition, duration);
}

void CameraBrain::ApplyOutput()
{
    if (layers.empty())
        return;
    for (Layer& layer : layers)
        if (VirtualCamera* vcam = layer.camera.Get())
            layer.state = vcam->State();
    // A finished blend makes everything under it irrelevant.
    for (std::size_t i = layers.size() - 1; i >= 1; --i)
        if (layers[i].timeInBlend >= layers[i].duration) {
            // The search runs from the top, so the highest finished layer becomes the base and the
            // unfinished blends above it go on.
            Collapse(i);
            break;
        }

    // Each layer mixes over the result so far, so a chained blend starts from the picture in
    // progress instead of jumping to a camera.
    output = layers[0].state;
    for (std::size_t i = 1; i < layers.size(); ++i)
        output = CameraStateData::Lerp(output, layers[i].state,
                                       layers[i].definition.Weight(layers[i].timeInBlend / layers[i].duration));

    transform().SetPositionAndRotation(output.position, output.rotation);
    // Without a Camera on this object only the pose is written.
    if (Camera* camera = GetComponent<Camera>()) {
        camera->fieldOfView = output.lens.fieldOfView;
        camera->nearClipPlane = output.lens.nearClipPlane;
        camera->farClipPlane = output.lens.farClipPlane;
    }
}

} // namespace Platform
