#pragma once
// A state machine over animation clips driving the joints of a procedural rig (transforms found
// by name under `root`). States play one clip each; transitions fire on a trigger or a boolean,
// from one state or from any, and cross-fade the pose over their duration; a state whose clip
// does not loop may go on to a next state when it ends. Clip events and state entries and ends
// are raised as events, which is what game code waits for. Everything is bound once (Bind), so
// a playing animator does not allocate per frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Platform {

class Transform;

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    // For a clip that does not loop: the state it goes on to when it ends ("" = hold the last pose).
    std::string next;
    float nextFade = 0.2f;
};

struct AnimatorTransition {
    std::string from;          // "" = from any state (never into itself)
    std::string to;
    std::string trigger;       // fires when this trigger is set ...
    std::string boolName;      // ... or when this boolean has boolValue
    bool boolValue = true;
    float duration = 0.2f;     // s of cross-fade
};

class Animator : public Behaviour {
public:
    Transform* root = nullptr; // the rig; joints are found under it by name

    Event<std::string_view> OnStateEntered;
    Event<std::string_view> OnStateFinished; // a clip that does not loop reached its end
    Event<std::string_view> OnAnimationEvent;

    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);
    // Finds the joints of every track under `root` and records their rest rotations. Done by the
    // first Play when not done before; a new state or root needs it again.
    void Bind();

    void Play(std::string_view state, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float duration);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    std::string_view CurrentState() const;
    float StateTime() const { return stateTime; }           // s in the current state
    float NormalizedTime() const;                           // 0..1 for one pass of the clip
    bool IsInTransition() const { return fadeDuration > 0.0f && fadeTime < fadeDuration; }
    bool HasState(std::string_view name) const { return Find(name) >= 0; }

    void Update() override;
    // One step of `dt` seconds (Update passes the frame time).
    void Advance(float dt);

private:
    struct BoundTrack {
        int joint = -1;
        const JointTrack* track = nullptr;
    };
    struct Joint {
        Transform* transform = nullptr;
        Quaternion rest{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion from{1.0f, 0.0f, 0.0f, 0.0f}; // pose the cross-fade starts from
    };
    struct Flag {
        std::string name;
        bool value = false;
    };

    int Find(std::string_view name) const;
    Flag* FindFlag(std::vector<Flag>& list, std::string_view name);
    const Flag* FindFlag(const std::vector<Flag>& list, std::string_view name) const;
    void Enter(int state, float duration, float normalizedTime);
    void CheckTransitions();
    void ApplyPose();
    Quaternion SampleJoint(int joint, int state, float time) const;

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::vector<BoundTrack>> bound; // per state
    std::vector<Joint> joints;
    std::vector<Flag> triggers;
    std::vector<Flag> bools;
    bool isBound = false;
    int current = -1;
    float stateTime = 0.0f;
    float fadeTime = 0.0f;
    float fadeDuration = 0.0f;
    bool finishedRaised = false;
};

} // namespace Platform
