/*
 * Plays clips on a rig by writing local rotations to its joints. Bind resolves joint names to
 * indexes first, so a playing state does not search the rig. Advance lets a transition change the
 * state, then moves the clock, raises the clip events it passed and the end of the clip, and
 * finally writes the pose. State changes go through Enter, which captures the pose a fade starts
 * from and restarts the clock.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"

namespace Platform {

namespace {

// Depth-first search that tests the parent itself before its children, so with duplicate names the
// first one met in that order wins.
Transform* FindByName(Transform* parent, std::string_view name)
{
    if (!parent)
        return nullptr;
    if (parent->gameObject().GetName() == name)
        return parent;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Transform* hit = FindByName(parent->GetChild(i), name))
            return hit;
    return nullptr;
}

} // namespace

void Animator::AddState(AnimatorState state)
{
    states.push_back(std::move(state));
    // The new state has no entry in bound yet; clearing this makes the next Enter bind again.
    isBound = false;
}

// Registers the names it tests as false flags, keeping the value of a flag that already exists.
// The order of adding is the priority in CheckTransitions.
void Animator::AddTransition(AnimatorTransition transition)
{
    if (!transition.trigger.empty() && !FindFlag(triggers, transition.trigger))
        triggers.push_back({transition.trigger, false});
    if (!transition.boolName.empty() && !FindFlag(bools, transition.boolName))
        bools.push_back({transition.boolName, false});
    transitions.push_back(std::move(transition));
}

void Animator::Bind()
{
    joints.clear();
    // One entry per state, even for a state without a clip, so that state indexes fit both lists.
    bound.assign(states.size(), {});
    for (std::size_t s = 0; s < states.size(); ++s) {
        const AnimationClip* clip = states[s].clip.get();
        if (!clip)
            continue;
        for (const JointTrack& track : clip->tracks) {
            Transform* t = FindByName(root, track.joint);
            if (!t) {
                Debug::LogWarning("[Animator]: joint '" + track.joint + "' of clip '" + clip->name + "' not found.");
                continue;
            }
            // States that move the same transform share one joint entry, and with it one rest
            // rotation and one fade start.
            auto it = std::find_if(joints.begin(), joints.end(), [t](const Joint& j) { return j.transform == t; });
            // When the transform is new, the distance to end() equals the index push_back is about
            // to give it: with 3 joints known, 3.
            int index = static_cast<int>(it - joints.begin());
            if (it == joints.end())
                joints.push_back({t, t->localRotation(), t->localRotation()});
            // The pointer leads into the clip's own track list, which the state keeps alive
            // through its shared_ptr.
            bound[s].push_back({index, &track});
        }
    }
    isBound = true;
}

int Animator::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

Animator::Flag* Animator::FindFlag(std::vector<Flag>& list, std::string_view name)
{
    for (Flag& f : list)
        if (f.name == name)
            return &f;
    return nullptr;
}

const Animator::Flag* Animator::FindFlag(const std::vector<Flag>& list, std::string_view name) const
{
    for (const Flag& f : list)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Switches without a fade. An unknown name leaves the current state running.
void Animator::Play(std::string_view state, float normalizedTime) { 
    const int index = Find(state);
    if (index < 0) {
        Debug::LogWarning("[Animator]: no state '" + std::string(state) + "'.");
        return;
    }
    Enter(index, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration)
{
    const int index = Find(state);
    if (index < 0) {
        Debug::LogWarning("[Animator]: no state '" + std::string(state) + "'.");
        return;
    }
    Enter(index, duration, 0.0f);
}

// Entering the state that is already current restarts it. Binding comes first because the loop
// below needs the joints.
void Animator::Enter(int state, float duration, float normalizedTime)
{
    if (!isBound)
        Bind();
    // The fade starts from the pose on screen, which may itself be halfway through a fade.
    for (Joint& j : joints)
        j.from = j.transform ? j.transform->localRotation() : j.rest;
    current = state;
    const AnimationClip* clip = states[static_cast<std::size_t>(state)].clip.get();
    // Half of a 2 s clip starts at 1 s; values outside 0 to 1 are clamped.
    stateTime = clip ? std::clamp(normalizedTime, 0.0f, 1.0f) * clip->length : 0.0f;
    fadeTime = 0.0f;
    fadeDuration = std::max(duration, 0.0f);
    finishedRaised = false;
    // With a fade the weight is still 0, so the rig keeps its pose here; without one the new pose
    // shows at once. The event comes last so that listeners find the new state in place.
    ApplyPose();
    OnStateEntered.Invoke(states[static_cast<std::size_t>(state)].name);
}

// The trigger stays set across frames until a transition uses it up or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name)
{
    if (Flag* f = FindFlag(triggers, name))
        f->value = true;
    else
        triggers.push_back({std::string(name), true});
}

void Animator::ResetTrigger(std::string_view name)
{
    if (Flag* f = FindFlag(triggers, name))
        f->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    const Flag* f = FindFlag(triggers, name);
    return f && f->value;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (Flag* f = FindFlag(bools, name))
        f->value = value;
    else
        bools.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const
{
    const Flag* f = FindFlag(bools, name);
    return f && f->value;
}

// The view points into the state's own name, so copy it if it must outlive a change to the states.
std::string_view Animator::CurrentState() const
{
    return current >= 0 ? std::string_view(states[static_cast<std::size_t>(current)].name) : std::string_view();
}

float Animator::NormalizedTime() const
{
    if (current < 0)
        return 0.0f;
    const AnimationClip* clip = states[static_cast<std::size_t>(current)].clip.get();
    if (!clip || clip->length <= 0.0f)
        return 1.0f;
    // stateTime is not wrapped for a loop: 2.5 s into a 2 s clip gives 0.25, while a clip that
    // does not loop stays at 1.
    return clip->loop ? std::fmod(stateTime, clip->length) / clip->length : std::min(stateTime / clip->length, 1.0f);
}

void Animator::Update() { Advance(Time::deltaTime()); }

// Takes the first transition in the list that fires, at most one per step.
void Animator::CheckTransitions()
{
    for (const AnimatorTransition& t : transitions) {
        // Without this, a boolean that stays true would restart the target state on every step.
        if (current >= 0 && t.from.empty() && states[static_cast<std::size_t>(current)].name == t.to)
            continue;
        // Skipped before its trigger is read, so a trigger set during another state keeps waiting.
        if (!t.from.empty() && (current < 0 || states[static_cast<std::size_t>(current)].name != t.from))
            continue;
        bool fire = false;
        Flag* trigger = t.trigger.empty() ? nullptr : FindFlag(triggers, t.trigger);
        if (trigger && trigger->value) {
            trigger->value = false; // a trigger is used up by the transition it fires
            fire = true;
        } else if (!t.boolName.empty()) {
            const Flag* b = FindFlag(bools, t.boolName);
            fire = (b && b->value) == t.boolValue;
        }
        if (!fire)
            continue;
        const int to = Find(t.to);
        if (to < 0)
            continue;
        Enter(to, t.duration, 0.0f);
        return;
    }
}

void Animator::Advance(float dt)
{
    if (current < 0)
        return;
    CheckTransitions();
    const AnimatorState& state = states[static_cast<std::size_t>(current)];
    const AnimationClip* clip = state.clip.get();
    // Taken after the transitions, so a state entered in this step starts from 0 and already
    // advances by dt.
    const float before = stateTime;
    stateTime += dt * state.speed;
    // The fade runs on dt itself, unaffected by the state's speed.
    if (fadeDuration > 0.0f)
        fadeTime = std::min(fadeTime + dt, fadeDuration);

    if (clip && clip->length > 0.0f) {
        // Events between the last time and this one, across a wrap for a looping clip.
        const float length = clip->length;
        for (const AnimationEvent& e : clip->events) {
            bool passed;
            if (clip->loop) {
                const float a = before / length, b = stateTime / length;
                // Counts how often the event time has been passed. With a 2 s clip and an event at
                // 0.5 s, a step from 2.4 to 2.6 s takes the floor from 0 to 1, so it fires. The
                // extra test in the next line covers an event at 0 on the first step, where no
                // floor changes.
                const float ea = std::floor(a - e.time / length), eb = std::floor(b - e.time / length);
                passed = eb > ea || (before == 0.0f && e.time == 0.0f && stateTime > 0.0f);
            } else {
                passed = (before < e.time || (before == 0.0f && e.time == 0.0f)) && stateTime >= e.time;
            }
            if (passed)
                OnAnimationEvent.Invoke(e.name);
        }
        // The clock runs on past the end, so the flag keeps the end to one report per entry.
        if (!clip->loop && stateTime >= length && !finishedRaised) {
            finishedRaised = true;
            const int self = current;
            OnStateFinished.Invoke(state.name);
            // A listener that moved to a different state takes precedence over next.
            if (current == self && !state.next.empty()) {
                const int next = Find(state.next);
                if (next >= 0) {
                    Enter(next, state.nextFade, 0.0f);
                    // Enter has already written the new state's pose.
                    return;
                }
            }
        }
    }
    ApplyPose();
}

Quaternion Animator::SampleJoint(int joint, int state, float time) const
{
    const AnimationClip* clip = states[static_cast<std::size_t>(state)].clip.get();
    const Joint& j = joints[static_cast<std::size_t>(joint)];
    if (!clip)
        return j.rest;
    float t = time;
    if (clip->loop && clip->length > 0.0f)
        t = std::fmod(time, clip->length);
    // The sample is applied on top of the rest rotation. A joint this state has no track for
    // returns to rest instead of keeping the previous clip's pose.
    for (const BoundTrack& b : bound[static_cast<std::size_t>(state)])
        if (b.joint == joint)
            return j.rest * b.track->Sample(t);
    return j.rest;
}

void Animator::ApplyPose()
{
    if (current < 0)
        return;
    // 0.05 s into a 0.2 s fade gives 0.25. The start pose stays fixed while the target keeps
    // playing.
    const float w = fadeDuration > 0.0f ? fadeTime / fadeDuration : 1.0f;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        Joint& j = joints[i];
        if (!j.transform)
            continue;
        const Quaternion target = SampleJoint(static_cast<int>(i), current, stateTime);
        j.transform->SetLocalRotation(w >= 1.0f ? target : QuaternionMath::Slerp(j.from, target, w));
    }
}

} // namespace Platform
