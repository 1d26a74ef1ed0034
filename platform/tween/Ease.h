#pragma once
// The standard easing curves (Penner's equations), normalised: Evaluate(kind, u) takes the share
// of the duration elapsed (0..1) and returns the share of the change covered. Back and elastic
// leave [0,1] on purpose. Elastic uses the tween service's amplitude 1.70158 (not Penner's 1) and
// a period of 0.3 (0.45 for InOut); back overshoots by 1.70158 (1.70158 * 1.525 for InOut).
namespace Platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// u is clamped to [0,1] first.
float Evaluate(Ease ease, float u);

} // namespace Platform
