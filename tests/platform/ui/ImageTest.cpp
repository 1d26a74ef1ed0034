#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

using namespace Platform;
using UITest::Near;

TEST(ImageTest, FillAmountIsClampedToTheUnitRange)
{
    UITest::Scene ui;
    auto* image = ui.Add("Bar")->gameObject().AddComponent<Image>();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    const struct {
        float in, out;
    } cases[] = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {INFINITY, 1.0f}, {-INFINITY, 0.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << "set to " << c.in;
    }
    LogCapture log;
    image->SetFillAmount(0.4f);
    image->SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.fillAmount: NaN is not an amount; ignored."));
}

TEST(ImageTest, FillOriginBelongsToTheFillMethod)
{
    UITest::Scene ui;
    auto* image = ui.Add("Ring")->gameObject().AddComponent<Image>();
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
    image->SetFillOrigin(static_cast<int>(Image::Origin360::Left));
    image->SetFillMethod(Image::FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin(), 3); // the same method keeps the origin
    image->SetFillMethod(Image::FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin(), 0);

    LogCapture log;
    image->SetFillOrigin(2);
    EXPECT_EQ(image->fillOrigin(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.fillOrigin: 2 is not an origin of fill method Horizontal; ignored."));
}

TEST(ImageTest, SpriteSizeGivesTheAspectAndThePreservedRect)
{
    UITest::Scene ui;
    auto* rt = ui.Add("Picture");
    rt->SetSizeDelta({200, 200});
    rt->SetPivot({0.5f, 0.0f});
    auto* image = rt->gameObject().AddComponent<Image>();
    EXPECT_FALSE(image->hasSprite());
    image->SetSprite("banner", 400, 100);
    EXPECT_FLOAT_EQ(image->spriteAspect(), 4.0f);
    EXPECT_TRUE(Near(image->drawnRect(), rt->rect())); // preserveAspect off

    image->SetPreserveAspect(true);
    EXPECT_TRUE(Near(image->drawnRect(), {-100, 0, 200, 50})); // bottom pivot keeps it on the bottom edge
    image->SetType(Image::Type::Sliced);
    EXPECT_TRUE(Near(image->drawnRect(), rt->rect()));

    LogCapture log;
    image->SetSprite("broken", 0, 10);
    EXPECT_EQ(image->sprite(), "banner");
    EXPECT_TRUE(log.Contains(LogType::Error, "Image.SetSprite: picture \"broken\" has size 0x10; sizes must be positive. Sprite unchanged."));
    image->SetSprite("");
    EXPECT_FALSE(image->hasSprite());
}
