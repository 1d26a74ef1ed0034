#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Finite.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

namespace {

constexpr float MinSlipSpeed = 1.0f;       // m/s, slip denominators never go below this

// Every enabled wheel, in enable order: vehicles are found through it.
std::vector<WheelCollider*>& LiveWheels()
{
    static std::vector<WheelCollider*> wheels;
    return wheels;
}

float CurveSlope(const WheelFrictionCurve& curve, float slip)
{
    constexpr float e = 1e-3f;
    return (curve.Evaluate(slip + e) - curve.Evaluate(slip - e)) / (2.0f * e);
}

// Solves the symmetric system G y = r of size n <= 3 (Cramer); false when singular.
bool Solve(int n, const double g[3][3], const double r[3], double y[3])
{
    auto det3 = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    // Unused rows and columns stay identity, so the 3 x 3 determinant equals that of the n x n
    // block and one formula serves every size.
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double rr[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        rr[i] = r[i];
        for (int j = 0; j < n; ++j)
            m[i][j] = g[i][j];
    }
    const double d = det3(m);
    double scale = 0.0;
    for (int i = 0; i < n; ++i)
        scale = std::max(scale, std::fabs(m[i][i]));
    // A determinant grows with the n-th power of the entries, so the limit does too; a fixed one
    // would depend on the size of the numbers.
    if (std::fabs(d) <= 1e-9 * std::pow(std::max(scale, 1e-12), n))
        return false;
    for (int c = 0; c < n; ++c) {
        double mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mc[i][j] = (j == c) ? rr[i] : m[i][j];
        y[c] = det3(mc) / d;
    }
    return true;
}

} // namespace

struct WheelCollider::Vehicle {
    const Rigidbody* body = nullptr; // identity only
    float speedThreshold = 5.0f;     // m/s
    int stepsBelow = 3;
    int stepsAbove = 1;
    bool explicitMasses = false;
    // Every wheel asks for its share in the same pre-step pass: the first one solves for all.
    std::uint64_t sharesPass = 0;
    std::vector<std::pair<const WheelCollider*, float>> shares;
    // The box this pass's wheel casts are expected in (the last pass's casts, widened by a step of
    // motion), for PhysicsWorld::RaycastInRegion; a cast outside it is a plain one.
    std::uint64_t regionPass = 0;
    Vector3 regionMin{0.0f}, regionMax{0.0f};
    bool castsSeen = false;
    Vector3 castsMin{0.0f}, castsMax{0.0f}; // this pass's casts so far
};

// Explicit sprung masses live beside the wheels; kept out of the header.
namespace {
// Found by the wheel's address, so the destructor must erase the entry: a later wheel at the same
// address would take over its mass.
struct ExplicitMass {
    const WheelCollider* wheel;
    float kg;
};
std::vector<ExplicitMass>& ExplicitMasses()
{
    static std::vector<ExplicitMass> masses;
    return masses;
}
float* FindExplicit(const WheelCollider* wheel)
{
    for (auto& e : ExplicitMasses())
        if (e.wheel == wheel)
            return &e.kg;
    return nullptr;
}
void EraseExplicit(const WheelCollider* wheel)
{
    auto& v = ExplicitMasses();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const ExplicitMass& e) { return e.wheel == wheel; }), v.end());
}
} // namespace

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider()
{
    auto& live = LiveWheels();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    EraseExplicit(this);
    // Find must still return the same world, because one that was destroyed or replaced cannot be
    // called through the stored pointer.
    if (listener >= 0 && world && PhysicsWorld::Find() == world)
        world->RemovePreStepListener(listener);
}

bool WheelCollider::Refuse(const char* what, float value, const char* rule) const
{
    Debug::LogError(fmt::format("[WheelCollider]: '{}' refused {} {}: {}.", gameObject().GetName(), what, value, rule));
    return false;
}

void WheelCollider::SetCenter(Vector3 value)
{
    if (!Finite(value)) {
        Debug::LogError(fmt::format("[WheelCollider]: '{}' refused center ({}, {}, {}): it must be finite.", gameObject().GetName(), value.x,
                                    value.y, value.z));
        return;
    }
    centerValue = value;
}

void WheelCollider::SetRadius(float value)
{
    // NaN fails the comparison, so !(value > 0) refuses it as well; isfinite is left to catch
    // infinity.
    if (!(value > 0.0f) || !std::isfinite(value))
        Refuse("radius", value, "it must be positive");
    else
        radiusValue = value;
}

void WheelCollider::SetMass(float value)
{
    if (!(value > 0.0f) || !std::isfinite(value))
        Refuse("mass", value, "it must be positive");
    else
        massValue = value;
}

void WheelCollider::SetWheelDampingRate(float value)
{
    if (!(value >= 0.0f) || !std::isfinite(value))
        Refuse("wheel damping rate", value, "it must be zero or positive");
    else
        dampingRate = value;
}

void WheelCollider::SetSuspensionDistance(float value)
{
    if (!(value >= 0.0f) || !std::isfinite(value))
        Refuse("suspension distance", value, "it must be zero or positive");
    else
        travel = value;
}

void WheelCollider::SetForceAppPointDistance(float value)
{
    if (!std::isfinite(value))
        Refuse("force application point distance", value, "it must be finite");
    else
        appPointDistance = value;
}

void WheelCollider::SetSuspensionSpring(JointSpring value)
{
    if (!(value.spring >= 0.0f) || !std::isfinite(value.spring))
        Refuse("spring", value.spring, "it must be zero or positive");
    else if (!(value.damper >= 0.0f) || !std::isfinite(value.damper))
        Refuse("damper", value.damper, "it must be zero or positive");
    else if (!(value.targetPosition >= 0.0f && value.targetPosition <= 1.0f))
        Refuse("target position", value.targetPosition, "it must be within 0..1");
    else
        spring = value;
}

namespace {
const char* CurveProblem(const WheelFrictionCurve& c)
{
    const float v[] = {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness};
    for (float x : v)
        if (!std::isfinite(x) || x < 0.0f)
            return "every value must be finite and not negative";
    return nullptr;
}
} // namespace

void WheelCollider::SetForwardFriction(WheelFrictionCurve value)
{
    if (const char* problem = CurveProblem(value))
        Debug::LogError(fmt::format("[WheelCollider]: '{}' refused forward friction: {}.", gameObject().GetName(), problem));
    else
        forwardCurve = value;
}

void WheelCollider::SetSidewaysFriction(WheelFrictionCurve value)
{
    if (const char* problem = CurveProblem(value))
        Debug::LogError(fmt::format("[WheelCollider]: '{}' refused sideways friction: {}.", gameObject().GetName(), problem));
    else
        sidewaysCurve = value;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (!std::isfinite(degrees))
        Refuse("steer angle", degrees, "it must be finite");
    else
        steer = degrees;
}

void WheelCollider::SetMotorTorque(float value)
{
    if (!std::isfinite(value))
        Refuse("motor torque", value, "it must be finite");
    else
        motor = value;
}

void WheelCollider::SetBrakeTorque(float value)
{
    if (!(value >= 0.0f) || !std::isfinite(value))
        Refuse("brake torque", value, "it must be zero or positive");
    else
        brake = value;
}

float WheelCollider::rpm() const { return omega * 60.0f / (2.0f * std::numbers::pi_v<float>); }

float WheelCollider::rotationSpeed() const { return omega * Mathf::Rad2Deg; }

void WheelCollider::SetRotationSpeed(float degreesPerSecond)
{
    if (!std::isfinite(degreesPerSecond))
        Refuse("rotation speed", degreesPerSecond, "it must be finite");
    else
        omega = degreesPerSecond / Mathf::Rad2Deg;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// Keeps this wheel's Vehicle while the body matches, then adopts one from a live wheel on the same
// body, and only then makes a new one with default settings. The check of
// other->attachedRigidbody() skips a wheel that now sits under another body but still holds its
// old Vehicle.
std::shared_ptr<WheelCollider::Vehicle> WheelCollider::SharedVehicle(Rigidbody* body)
{
    if (vehicle && vehicle->body == body)
        return vehicle;
    for (WheelCollider* other : LiveWheels())
        if (other != this && other->vehicle && other->vehicle->body == body && other->attachedRigidbody() == body) {
            vehicle = other->vehicle;
            return vehicle;
        }
    vehicle = std::make_shared<Vehicle>();
    vehicle->body = body;
    return vehicle;
}

// Acts on the shared Vehicle, so a call on one wheel sets the substeps for the others that share
// it.
void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold)
{
    if (!std::isfinite(speedThreshold) || stepsBelowThreshold < 1 || stepsAboveThreshold < 1) {
        Debug::LogError(fmt::format("[WheelCollider]: '{}' refused vehicle substeps ({}, {}, {}): the threshold must be finite and "
                                    "both step counts at least 1.",
                                    gameObject().GetName(), speedThreshold, stepsBelowThreshold, stepsAboveThreshold));
        return;
    }
    auto shared = SharedVehicle(attachedRigidbody());
    shared->speedThreshold = speedThreshold;
    shared->stepsBelow = stepsBelowThreshold;
    shared->stepsAbove = stepsAboveThreshold;
}

// Without a Vehicle the answer uses the same figures as Vehicle's defaults; change both together.
// At the defaults 4 m/s, forwards or backwards, gives 3 substeps and 5 m/s gives 1.
int WheelCollider::SubstepsForSpeed(float forwardSpeed) const
{
    if (!vehicle)
        return std::fabs(forwardSpeed) < 5.0f ? 3 : 1;
    return std::fabs(forwardSpeed) < vehicle->speedThreshold ? vehicle->stepsBelow : vehicle->stepsAbove;
}

// The wheel's centre at its target position, the reference for sprung masses and the force
// application point, in the wheel object's frame.
Vector3 WheelCollider::RestBaseLocal() const
{
    // With travel 0.3 and target 0.5 the rest position lies 0.15 below centerValue.
    return centerValue - Vector3(0.0f, (1.0f - spring.targetPosition) * travel, 0.0f);
}

float WheelCollider::ComputeSprungMass(Rigidbody& body) const
{
    // Minimum deviation from an even split subject to the two conditions a resting body
    // imposes: the masses sum to the body's mass, and their centre (over the ground plane of the
    // body) is the centre of mass. Wheels in a line drop the condition across that line.
    const std::uint64_t pass = world ? world->PreStepPass() : 0;
    // A pass of 0, as when there is no world, bypasses the cache and solves afresh.
    const bool share = pass != 0 && vehicle && vehicle->body == &body;
    if (share && vehicle->sharesPass == pass)
        for (const auto& [wheel, kg] : vehicle->shares)
            if (wheel == this)
                return kg;
    // Every wheel asks for its share on every step: the scratch storage is kept between calls.
    static thread_local std::vector<const WheelCollider*> wheels;
    static thread_local std::vector<double> px, pz, masses;
    wheels.clear();
    for (const WheelCollider* w : LiveWheels())
        if (w->attachedRigidbody() == &body)
            wheels.push_back(w);
    const auto self = std::find(wheels.begin(), wheels.end(), this);
    if (self == wheels.end())
        return 0.0f;
    const std::size_t n = wheels.size();
    const double total = body.mass();
    const Transform& bodyFrame = body.transform();
    const Vector3 com = body.centerOfMass();
    px.assign(n, 0.0);
    pz.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        // Positions are taken in the body's frame relative to the centre of mass, so the balance
        // conditions become sum(m x) = 0 and sum(m z) = 0.
        const Vector3 p = bodyFrame.InverseTransformPoint(wheels[i]->transform().TransformPoint(wheels[i]->RestBaseLocal()));
        px[i] = p.x - com.x;
        pz[i] = p.z - com.z;
    }
    const double even = total / static_cast<double>(n);
    masses.assign(n, even);
    // Rows: 1, x, z. Residuals of the even split: 0, -even * sum(x), -even * sum(z).
    struct Subset {
        int rows[3];
        int count;
    };
    // Tried in order: sum, x and z; sum and z; sum and x; sum alone, which leaves the even split.
    // Example: a 1200 kg body with two wheels at x = 0, z = 1 and z = -2. The first set is
    // singular; the second gives y = (66.7, 133.3), so the wheels get 800 and 400 kg, and 800 * 1
    // - 400 * 2 = 0.
    static constexpr Subset subsets[] = {{{0, 1, 2}, 3}, {{0, 2, 0}, 2}, {{0, 1, 0}, 2}, {{0, 0, 0}, 1}};
    auto row = [&](int r, std::size_t i) { return r == 0 ? 1.0 : (r == 1 ? px[i] : pz[i]); };
    for (const Subset& subset : subsets) {
        const int* rows = subset.rows;
        const int k = subset.count;
        double g[3][3] = {}, res[3] = {}, y[3] = {};
        for (int a = 0; a < k; ++a) {
            for (int b = 0; b < k; ++b)
                for (std::size_t i = 0; i < n; ++i)
                    g[a][b] += row(rows[a], i) * row(rows[b], i);
            for (std::size_t i = 0; i < n; ++i)
                res[a] -= even * row(rows[a], i);
            // The even split already adds up to the body's mass, so this condition has nothing
            // left to correct.
            if (rows[a] == 0)
                res[a] = 0.0;
        }
        if (!Solve(k, g, res, y))
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            double m = even;
            for (int a = 0; a < k; ++a)
                m += y[a] * row(rows[a], i);
            masses[i] = m;
        }
        break;
    }
    // A centre of mass outside the wheels' footprint would ask for negative shares.
    double sum = 0.0;
    // Clipping raises the sum, so the results are scaled back below: 1300 and -100 of 1200 kg
    // become 1300 and 0, then 1200 and 0.
    for (double& m : masses)
        sum += (m = std::max(m, 0.0));
    const std::size_t index = static_cast<std::size_t>(self - wheels.begin());
    if (share) {
        vehicle->shares.clear();
        for (std::size_t i = 0; i < n; ++i)
            vehicle->shares.emplace_back(wheels[i], sum > 0.0 ? static_cast<float>(masses[i] * total / sum) : static_cast<float>(even));
        vehicle->sharesPass = pass;
    }
    return sum > 0.0 ? static_cast<float>(masses[index] * total / sum) : static_cast<float>(even);
}

float WheelCollider::sprungMass() const
{
    // A wheel with no entry in the table, such as one enabled after SetSprungMass, falls back to
    // the computed share.
    if (vehicle && vehicle->explicitMasses)
        if (const float* kg = FindExplicit(this))
            return *kg;
    Rigidbody* body = attachedRigidbody();
    return body ? ComputeSprungMass(*body) : 0.0f;
}

void WheelCollider::SetSprungMass(float kg)
{
    if (!(kg >= 0.0f) || !std::isfinite(kg)) {
        Refuse("sprung mass", kg, "it must be zero or positive");
        return;
    }
    Rigidbody* body = attachedRigidbody();
    auto shared = SharedVehicle(body);
    // The flag is set after the loop because sprungMass would otherwise look in the table instead
    // of solving. Nothing is rebalanced: with four wheels at 300 kg, setting one to 500 leaves the
    // others at 300 and the total at 1700.
    if (!shared->explicitMasses) {
        // The rest of the vehicle keeps the shares it had when it turned explicit.
        for (WheelCollider* w : LiveWheels())
            if (w != this && w->attachedRigidbody() == body) {
                const float current = w->sprungMass();
                w->SharedVehicle(body);
                EraseExplicit(w);
                ExplicitMasses().push_back({w, current});
            }
        shared->explicitMasses = true;
    }
    EraseExplicit(this);
    ExplicitMasses().push_back({this, kg});
}

void WheelCollider::ResetSprungMasses()
{
    Rigidbody* body = attachedRigidbody();
    auto shared = SharedVehicle(body);
    shared->explicitMasses = false;
    for (WheelCollider* w : LiveWheels())
        if (w->attachedRigidbody() == body)
            EraseExplicit(w);
    // Erased separately, since this wheel may be disabled and so not in LiveWheels.
    EraseExplicit(this);
}

void WheelCollider::OnEnable()
{
    LiveWheels().push_back(this);
    if (Rigidbody* body = attachedRigidbody())
        SharedVehicle(body);
    world = &PhysicsWorld::Get();
    listener = world->AddPreStepListener([this](float dt) { PreStep(dt); });
}

void WheelCollider::OnDisable()
{
    auto& live = LiveWheels();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (listener >= 0 && world && PhysicsWorld::Find() == world)
        world->RemovePreStepListener(listener);
    listener = -1;
    world = nullptr;
    // The spin, the Vehicle and an explicit sprung mass are not reset, so they carry over to the
    // next enable.
    grounded = wasGrounded = false;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    if (!grounded)
        return false;
    hit = lastHit;
    hit.collider = ground.Get();
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const
{
    const Transform& t = transform();
    const Vector3 down = -t.up();
    // The wheel hangs travel - compression below its centre: with travel 0.3, that is 0.3 when
    // airborne and 0.1 at compression 0.2.
    position = t.TransformPoint(centerValue) + down * (travel - compression);
    // Applied right to left: the roll about the axle first, then steering, then the object's
    // rotation. Swapped, the wheel would roll about an unsteered axle.
    rotation = t.rotation() * QuaternionMath::AngleAxis(steer, Vector3(0.0f, 1.0f, 0.0f)) * QuaternionMath::AngleAxis(spinDegrees, Vector3(1.0f, 0.0f, 0.0f));
}

// The spin is kept. Clearing wasGrounded makes the next contact take its compression speed from
// the velocity; a jump from 0 within one step could look like a violent hit to the damper.
void WheelCollider::Airborne()
{
    grounded = false;
    wasGrounded = false;
    compression = 0.0f;
}

// One grounded wheel's step between its ray cast and its forces: what the spin integration reads
// and keeps.
struct WheelCollider::Tyre {
    WheelCollider* wheel = nullptr;
    Rigidbody* body = nullptr;
    Rigidbody* groundBody = nullptr;
    RaycastHit ray;
    Vector3 down{0.0f}, n{0.0f}, forward{0.0f}, sideways{0.0f};
    float dt = 0.0f, h = 0.0f, r = 0.0f, inertia = 0.0f, load = 0.0f, vLong = 0.0f, vLat = 0.0f, denominator = 0.0f, sprung = 0.0f;
    int steps = 1;
    bool applyForces = false;
    float slip = 0.0f, slipValue = 0.0f, forwardSlip = 0.0f, forwardForceSum = 0.0f;
};

// The wheels whose pre-steps come one after another in a pass (a vehicle's, as a rule) step
// together: each one's ray, suspension and tyre frame, then their spin integrations side by side,
// then each one's forces, in the listeners' order. Nothing a wheel reads is written by another
// wheel's step (forces change no velocity before the integration), so the results are those of
// stepping them one by one; side by side, the processor overlaps the integrations' long chains of
// divisions.
void WheelCollider::PreStep(float dt)
{
    if (!(dt > 0.0f))
        return;
    const std::uint64_t pass = world ? world->PreStepPass() : 0;
    if (pass != 0 && batchedPass == pass)
        return; // stepped with the wheel before it
    constexpr int MaxBatch = 8;
    WheelCollider* batch[MaxBatch] = {this};
    int count = 1;
    if (pass != 0) {
        const PhysicsWorldImpl& impl = world->Impl();
        for (std::size_t i = impl.listenerIndex + 1; i < impl.passListeners && count < MaxBatch; ++i) {
            const auto& [id, call] = impl.listeners[i];
            if (!call)
                continue; // removed: it does not run
            WheelCollider* next = nullptr;
            for (WheelCollider* w : LiveWheels())
                if (w->listener == id && w->world == world && w != this)
                    next = w;
            if (!next || next->batchedPass == pass)
                break;
            next->batchedPass = pass;
            batch[count++] = next;
        }
    }
    Tyre tyres[MaxBatch];
    int grounded = 0;
    for (int i = 0; i < count; ++i)
        if (batch[i]->Prepare(dt, tyres[grounded]))
            ++grounded;
    Integrate(tyres, grounded);
    for (int i = 0; i < grounded; ++i)
        tyres[i].wheel->Finish(tyres[i]);
}

bool WheelCollider::Prepare(float dt, Tyre& tyre)
{
    Rigidbody* body = attachedRigidbody();
    if (!body) {
        if (!warnedNoBody)
            Debug::LogWarning(fmt::format("[WheelCollider]: '{}' has no Rigidbody in its parents; it does nothing.", gameObject().GetName()));
        warnedNoBody = true;
        Airborne();
        return false;
    }
    warnedNoBody = false;
    SharedVehicle(body);

    const Transform& t = transform();
    const Vector3 up = t.up();
    const Vector3 down = -up;
    const Vector3 anchor = t.TransformPoint(centerValue);
    const float r = radiusValue;
    const float inertia = 0.5f * massValue * r * r;
    const bool applyForces = !body->isKinematic();

    // The world the wheel registered with: finding it again (and asking layer by layer) cost a
    // search per layer.
    const int mask = static_cast<int>((world ? *world : PhysicsWorld::Get()).LayerCollisionMask(gameObject().layer()));

    const Vector3 bodyVelocity = body->velocity();
    const int steps = SubstepsForSpeed(glm::dot(bodyVelocity, body->transform().forward()));
    const float h = dt / static_cast<float>(steps);

    RaycastHit ray;
    bool hitGround;
    if (const std::uint64_t pass = world ? world->PreStepPass() : 0; pass != 0 && vehicle) {
        Vehicle& v = *vehicle;
        const Vector3 end = anchor + down * (travel + r);
        const Vector3 castMin = glm::min(anchor, end), castMax = glm::max(anchor, end);
        if (v.regionPass != pass) {
            const float reach = 0.5f + 1.5f * glm::length(bodyVelocity) * dt;
            const Vector3 widen = Vector3(v.castsSeen ? reach : reach + 2.5f);
            v.regionMin = (v.castsSeen ? v.castsMin : castMin) - widen;
            v.regionMax = (v.castsSeen ? v.castsMax : castMax) + widen;
            v.regionPass = pass;
            v.castsSeen = false;
        }
        v.castsMin = v.castsSeen ? glm::min(v.castsMin, castMin) : castMin;
        v.castsMax = v.castsSeen ? glm::max(v.castsMax, castMax) : castMax;
        v.castsSeen = true;
        hitGround = world->RaycastInRegion(v.regionMin, v.regionMax, anchor, down, ray, travel + r, mask, QueryTriggerInteraction::Ignore, body);
    } else {
        hitGround = Physics::Raycast(anchor, down, ray, travel + r, mask, QueryTriggerInteraction::Ignore, body);
    }
    if (!hitGround) {
        Airborne();
        // Free spin: motor, damping and brake only.
        for (int k = 0; k < steps; ++k) {
            float next = omega + h * (motor - dampingRate * omega) / (inertia + h * dampingRate);
            const float brakeStep = h * brake / inertia;
            next = std::fabs(next) <= brakeStep ? 0.0f : next - std::copysign(brakeStep, next);
            omega = next;
        }
        spinDegrees = std::fmod(spinDegrees + omega * dt * Mathf::Rad2Deg, 360.0f);
        if (spinDegrees < 0.0f)
            spinDegrees += 360.0f;
        return false;
    }

    // Suspension.
    const float x = std::clamp(travel + r - ray.distance, 0.0f, travel);
    Rigidbody* groundBody = (ray.rigidbody && ray.rigidbody != body) ? ray.rigidbody : nullptr;
    const Vector3 groundVelocity = groundBody ? groundBody->GetPointVelocity(ray.point) : Vector3(0.0f);
    const Vector3 contactVelocity = body->GetPointVelocity(ray.point) - groundVelocity;
    const float compressionSpeed = wasGrounded ? (x - compression) / dt : glm::dot(contactVelocity, down);
    compression = x;
    grounded = wasGrounded = true;

    const Vector3 n = glm::normalize(ray.normal);
    const float springForce = std::max(0.0f, spring.spring * (x - spring.targetPosition * travel) + spring.damper * compressionSpeed);
    const float load = springForce * std::max(0.0f, glm::dot(n, up));

    // Tyre frame along the ground.
    const Vector3 steeredForward = t.rotation() * (QuaternionMath::AngleAxis(steer, Vector3(0.0f, 1.0f, 0.0f)) * Vector3(0.0f, 0.0f, 1.0f));
    Vector3 forward = steeredForward - n * glm::dot(n, steeredForward);
    forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::normalize(glm::cross(t.right(), n));
    const Vector3 sideways = glm::cross(n, forward); // right, read left-handed
    const float vLong = glm::dot(contactVelocity, forward);
    const float vLat = glm::dot(contactVelocity, sideways);
    const float denominator = std::max(std::fabs(vLong), MinSlipSpeed);

    // As sprungMass(), with the body already found.
    const float* explicitKg = vehicle && vehicle->explicitMasses ? FindExplicit(this) : nullptr;
    const float sprung = std::max(explicitKg ? *explicitKg : ComputeSprungMass(*body), 1e-3f);

    tyre.wheel = this;
    tyre.body = body;
    tyre.groundBody = groundBody;
    tyre.ray = ray;
    tyre.down = down;
    tyre.n = n;
    tyre.forward = forward;
    tyre.sideways = sideways;
    tyre.dt = dt;
    tyre.h = h;
    tyre.r = r;
    tyre.inertia = inertia;
    tyre.load = load;
    tyre.vLong = vLong;
    tyre.vLat = vLat;
    tyre.denominator = denominator;
    tyre.sprung = sprung;
    tyre.steps = steps;
    tyre.applyForces = applyForces;
    // A substep's slip is the one the previous substep ended with (the same expression of the
    // same omega): its curve value is carried over instead of evaluated again.
    tyre.slip = (vLong - omega * r) / denominator;
    tyre.slipValue = forwardCurve.Evaluate(tyre.slip);
    tyre.forwardSlip = 0.0f;
    tyre.forwardForceSum = 0.0f;
    return true;
}

// Longitudinal: the spin is integrated implicitly in the road's stiffness, so a peak at a small
// slip and a light wheel do not ring. The tyres' substeps interleave; each tyre's arithmetic is
// its own, in its own order.
void WheelCollider::Integrate(Tyre* tyres, int count)
{
    // Like the engine's wheel, the tyre ignores the ground's material: surfaces change grip by
    // the friction curves the game sets per wheel.
    constexpr float grip = 1.0f;
    int most = 0;
    for (int i = 0; i < count; ++i)
        most = std::max(most, tyres[i].steps);
    for (int k = 0; k < most; ++k)
        for (int i = 0; i < count; ++i) {
            Tyre& y = tyres[i];
            if (k >= y.steps)
                continue;
            WheelCollider& w = *y.wheel;
            const float load = y.load, r = y.r, h = y.h, denominator = y.denominator;
            const float roadTorque = load * y.slipValue * grip * r;
            const float roadStiffness = load * std::max(0.0f, CurveSlope(w.forwardCurve, y.slip)) * grip * r * r / denominator;
            const float effective = y.inertia + h * (roadStiffness + w.dampingRate);
            float next = w.omega + h * (w.motor + roadTorque - w.dampingRate * w.omega) / effective;
            const float brakeStep = h * w.brake / effective;
            next = std::fabs(next) <= brakeStep ? 0.0f : next - std::copysign(brakeStep, next);
            w.omega = next;

            const float slide = y.vLong - w.omega * r;
            y.forwardSlip = slide / denominator;
            const float forwardValue = w.forwardCurve.Evaluate(y.forwardSlip);
            float force = -load * forwardValue * grip;
            y.slip = y.forwardSlip;
            y.slipValue = forwardValue;
            const float limit = y.sprung * std::fabs(slide) / y.dt;
            force = std::clamp(force, -limit, limit);
            y.forwardForceSum += force;
        }
}

void WheelCollider::Finish(const Tyre& y)
{
    constexpr float grip = 1.0f;
    const float dt = y.dt, r = y.r, load = y.load;
    const float forwardForce = y.forwardForceSum / static_cast<float>(y.steps);

    const float sidewaysSlip = std::atan(y.vLat / y.denominator);
    const float sideLimit = y.sprung * std::fabs(y.vLat) / dt;
    const float sidewaysForce = std::clamp(-load * sidewaysCurve.Evaluate(sidewaysSlip) * grip, -sideLimit, sideLimit);

    spinDegrees = std::fmod(spinDegrees + omega * dt * Mathf::Rad2Deg, 360.0f);
    if (spinDegrees < 0.0f)
        spinDegrees += 360.0f;

    // Both forces act at the application point, fixed in the body by the wheel's rest pose.
    const Vector3 bodyUp = y.body->transform().up();
    const Vector3 appPoint = transform().TransformPoint(RestBaseLocal()) + y.down * r + bodyUp * appPointDistance;
    const Vector3 total = y.n * load + y.forward * forwardForce + y.sideways * sidewaysForce;
    if (y.applyForces && Finite(total)) {
        y.body->AddForceAtPosition(total, appPoint);
        if (y.groundBody && !y.groundBody->isKinematic())
            y.groundBody->AddForceAtPosition(-total, y.ray.point);
    }

    lastHit.collider = y.ray.collider;
    ground = y.ray.collider;
    lastHit.point = y.ray.point;
    lastHit.normal = y.n;
    lastHit.forwardDir = y.forward;
    lastHit.sidewaysDir = y.sideways;
    lastHit.force = load;
    lastHit.forwardSlip = y.forwardSlip;
    lastHit.sidewaysSlip = sidewaysSlip;
}

} // namespace Platform
