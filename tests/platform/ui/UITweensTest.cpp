/*
 * Checks the tween shortcuts for UI elements against a service stepped by hand. Each table row
 * holds one function that starts a tween and one that reads a number back, so a single loop can
 * test them all in the same way. The second test destroys the target while its tween is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UITestScene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/UITweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace Platform;

TEST(UITweensTest, EachAnimationReachesItsTargetAndStartsFromTheValueAtItsStart)
{
    UITest::Scene ui;
    TweenService service;
    RectTransform* rt = ui.Add("Panel");
    auto* group = rt->gameObject().AddComponent<CanvasGroup>();
    auto* image = rt->gameObject().AddComponent<Image>();
    const struct {
        const char* name;
        // Kept as a function so that the tween begins when its row is reached, not when the table
        // is built.
        std::function<TweenCase()> start;
        std::function<float()> read; // a scalar of the animated value
        float from, to;
    } cases[] = {
        {"fade group", [&] { return DOFade(*group, 0.0f, 0.5f); }, [&] { return group->alpha(); }, 1.0f, 0.0f},
        {"fade graphic", [&] { return DOFade(*image, 0.25f, 0.5f); }, [&] { return image->color().a; }, 1.0f, 0.25f},
        {"colour", [&] { return DOColor(*image, {0.0f, 0.5f, 1.0f, 1.0f}, 0.5f); }, [&] { return image->color().g; }, 1.0f, 0.5f},
        {"fill", [&] { return DOFillAmount(*image, 0.2f, 0.5f); }, [&] { return image->fillAmount(); }, 1.0f, 0.2f},
        {"anchored move", [&] { return DOAnchoredPosition(*rt, {300.0f, -40.0f}, 0.5f); }, [&] { return rt->anchoredPosition().x; },
         0.0f, 300.0f},
        {"size", [&] { return DOSizeDelta(*rt, {10.0f, 20.0f}, 0.5f); }, [&] { return rt->sizeDelta().y; }, 100.0f, 20.0f},
        {"scale", [&] { return DOScale(*rt, 1.5f, 0.5f); }, [&] { return rt->gameObject().transform().localScale().z; }, 1.0f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.read(), c.from);
        // Linear easing makes the value at half time the plain mean: the size row goes from 100 to
        // 20 and must read 60.
        TweenCase tween = c.start().SetEase(Ease::Linear);
        service.Update(0.25f, 0.25f);
        EXPECT_NEAR(c.read(), (c.from + c.to) / 2, 1e-4f);
        service.Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(c.read(), c.to);
        EXPECT_FALSE(tween.IsActive()); // completed and removed
    }
    // The move row read just x; this covers y as well, and shows that the later rows left the
    // position alone.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(300.0f, -40.0f));
}

TEST(UITweensTest, AnAnimationOfADestroyedElementStopsQuietly)
{
    UITest::Scene ui;
    TweenService service;
    RectTransform* rt = ui.Add("Toast");
    auto* group = rt->gameObject().AddComponent<CanvasGroup>();
    bool completed = false;
    TweenCase tween = DOFade(*group, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    service.Update(0.1f, 0.1f);
    // About 0.1 of the 1.0 second has passed, so the tween ends because its target is gone, not
    // because it ran out, and its callback stays silent.
    Object::DestroyImmediate(&rt->gameObject());
    service.Update(0.1f, 0.1f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(service.ActiveCount(), 0);
}
