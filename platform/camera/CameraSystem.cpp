/*
 * Orders the registered virtual cameras and drives them together with the brains once a frame.
 * RefreshQueue picks up priority changes, each brain is told the top camera, the cameras compute
 * their states, and the brains then write their output. The brains choose first so that a newly
 * live camera is updated in that same frame. The lists hold plain pointers, so cameras and brains
 * must unregister before they go away; both also point back to the system, and its destructor
 * clears those pointers.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>
#include <memory>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"

namespace Platform {

namespace {
// Only the address matters: it is the key under which the engine finds this system again.
const char SystemKey = 0;
constexpr std::size_t InitialCapacity = 32; // cameras and brains; grows only when exceeded

// Higher priority first, then the most recent activation.
bool Before(int aPriority, std::uint64_t aStamp, int bPriority, std::uint64_t bStamp)
{
    return aPriority != bPriority ? aPriority > bPriority : aStamp > bStamp;
}
} // namespace

CameraSystem::~CameraSystem()
{
    // Objects that outlive the system test this pointer before they unregister, as the brain's
    // destructor does.
    for (VirtualCamera* vcam : queue)
        vcam->system = nullptr;
    for (CameraBrain* brain : brains)
        brain->system = nullptr;
}

CameraSystem* CameraSystem::ForCurrentEngine(bool create)
{
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    if (EngineSystem* found = engine->FindOwnedSystem(&SystemKey))
        return static_cast<CameraSystem*>(found);
    if (!create)
        return nullptr;
    return &static_cast<CameraSystem&>(engine->AdoptSystem(&SystemKey, std::make_unique<CameraSystem>()));
}

void CameraSystem::Register(VirtualCamera& vcam)
{
    if (vcam.system == this)
        return;
    if (vcam.system)
        vcam.system->Unregister(vcam);
    if (queue.capacity() == 0)
        queue.reserve(InitialCapacity);
    vcam.system = this;
    vcam.queuedPriority = vcam.priority;
    // A fresh stamp puts the newcomer ahead of cameras with equal priority.
    vcam.activationStamp = ++nextStamp;
    queue.push_back(&vcam);
    Sort();
}

void CameraSystem::Unregister(VirtualCamera& vcam)
{
    // Removal keeps the order of the rest, so no sort has to follow.
    queue.erase(std::remove(queue.begin(), queue.end(), &vcam), queue.end());
    if (vcam.system == this)
        vcam.system = nullptr;
}

void CameraSystem::Register(CameraBrain& brain)
{
    if (brain.system == this)
        return;
    if (brains.capacity() == 0)
        brains.reserve(4);
    brain.system = this;
    brains.push_back(&brain);
}

void CameraSystem::Unregister(CameraBrain& brain)
{
    brains.erase(std::remove(brains.begin(), brains.end(), &brain), brains.end());
    if (brain.system == this)
        brain.system = nullptr;
}

void CameraSystem::MoveToTop(VirtualCamera& vcam)
{
    if (vcam.system != this)
        return;
    // The new stamp wins only among equals: a camera with higher priority stays in front.
    vcam.queuedPriority = vcam.priority;
    vcam.activationStamp = ++nextStamp;
    Sort();
}

bool CameraSystem::IsLive(const VirtualCamera& vcam) const
{
    for (const CameraBrain* brain : brains)
        if (brain->IsLiveInBlend(vcam))
            return true;
    return false;
}

void CameraSystem::RefreshQueue()
{
    bool changed = false;
    for (VirtualCamera* vcam : queue)
        if (vcam->priority != vcam->queuedPriority) {
            // A priority change counts as a new activation. If A and then B in the queue both move
            // to 20 in one frame, B gets the later stamp and ends up ahead.
            vcam->queuedPriority = vcam->priority;
            vcam->activationStamp = ++nextStamp;
            changed = true;
        }
    if (changed)
        Sort();
}

void CameraSystem::Sort()
{
    // Insertion sort: stable, in place (no allocation), and the queue is short and nearly sorted.
    for (std::size_t i = 1; i < queue.size(); ++i) {
        VirtualCamera* item = queue[i];
        std::size_t j = i;
        while (j > 0 && Before(item->queuedPriority, item->activationStamp, queue[j - 1]->queuedPriority,
                               queue[j - 1]->activationStamp)) {
            queue[j] = queue[j - 1];
            --j;
        }
        queue[j] = item;
    }
}

void CameraSystem::LateFrameUpdate(float deltaTime, float unscaledDeltaTime)
{
    RefreshQueue();
    VirtualCamera* top = TopCamera();
    for (std::size_t i = 0; i < brains.size(); ++i)
        brains[i]->ChooseLiveCamera(top, brains[i]->BrainDeltaTime(deltaTime, unscaledDeltaTime));

    // Cameras a brain shows run every frame. The standby ones take turns, one a frame, with the
    // time since their last turn: each stays near its framing for when it goes live, without
    // every waiting camera costing a whole pipeline each frame.
    const float cameraDelta = brains.empty() ? deltaTime : brains.front()->BrainDeltaTime(deltaTime, unscaledDeltaTime);
    std::size_t standby = 0;
    for (std::size_t i = 0; i < queue.size(); ++i)
        if (!IsLive(*queue[i]))
            ++standby;
    // With three standby cameras, each has its turn every third frame and receives the summed time
    // of those three frames.
    const std::size_t turn = standby ? standbyTurn++ % standby : 0;
    std::size_t standbyIndex = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        VirtualCamera* vcam = queue[i];
        vcam->standbyTime += cameraDelta;
        // Without brains this test lets every camera update each frame. The index advances only
        // for standby cameras, because the condition stops earlier for live ones.
        if (!brains.empty() && !IsLive(*vcam) && standbyIndex++ != turn)
            continue;
        vcam->UpdateCameraState(vcam->standbyTime);
        vcam->standbyTime = 0.0f;
    }

    for (std::size_t i = 0; i < brains.size(); ++i)
        brains[i]->ApplyOutput();
}

} // namespace Platform
