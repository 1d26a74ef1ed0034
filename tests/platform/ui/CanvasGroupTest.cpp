/*
 * Checks how the settings of nested canvas groups combine for an image below them. The tests
 * change the two groups and ask the static functions of CanvasGroup about the leaf, which finds
 * its groups by walking up through its parents. Alpha, interaction and raycasts are looked at
 * separately, because the raycast walk can end sooner than the other two.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace Platform;

namespace {

// Root canvas > Outer (group) > Inner (group) > Leaf (image).
class CanvasGroupTest : public ::testing::Test {
protected:
    CanvasGroupTest()
    {
        outer = ui.Add("Outer");
        inner = ui.Add("Inner", outer);
        leaf = ui.Add("Leaf", inner);
        outerGroup = outer->gameObject().AddComponent<CanvasGroup>();
        innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
        image = leaf->gameObject().AddComponent<Image>();
    }
    GameObject& Leaf() { return leaf->gameObject(); }

    UITest::Scene ui;
    RectTransform *outer, *inner, *leaf;
    CanvasGroup *outerGroup, *innerGroup;
    Image* image;
};

} // namespace

TEST_F(CanvasGroupTest, AlphasMultiplyUntilAGroupIgnoresItsParents)
{
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    image->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(Leaf()), 0.25f);
    // The groups give 0.5 * 0.5 = 0.25, and the image's own 0.8 brings that to 0.2. The static
    // function leaves the image's alpha out.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);

    innerGroup->SetIgnoreParentGroups(true);
    // The outer group drops out: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);

    // A disabled group counts for nothing, its ignoreParentGroups included.
    innerGroup->SetEnabled(false);
    // The same 0.4 by another way: the inner group is now skipped and the outer one counts again.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);

    innerGroup->SetAlpha(7.0f);
    EXPECT_FLOAT_EQ(innerGroup->alpha(), 1.0f);
    innerGroup->SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(innerGroup->alpha(), 0.0f);
}

TEST_F(CanvasGroupTest, InteractionAndRaycastsFollowTheNearestGroupsUpToAnIgnoringOne)
{
    // One row sets the flags of both groups and gives the one answer expected of both questions.
    struct Case {
        const char* what;
        bool outerFlag, innerFlag, innerIgnores;
        bool expected;
    };
    const Case cases[] = {
        {"both allow", true, true, false, true},
        {"outer forbids", false, true, false, false},
        {"inner forbids", true, false, false, false},
        {"outer forbids, inner ignores it", false, true, true, true},
        {"inner forbids and ignores", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets all five values anew, so nothing carries over from the row before.
        // Interaction and raycasts get the same flags, which lets one table test both.
        outerGroup->SetInteractable(c.outerFlag);
        innerGroup->SetInteractable(c.innerFlag);
        outerGroup->SetBlocksRaycasts(c.outerFlag);
        innerGroup->SetBlocksRaycasts(c.innerFlag);
        innerGroup->SetIgnoreParentGroups(c.innerIgnores);
        EXPECT_EQ(CanvasGroup::GroupsAllowInteraction(Leaf()), c.expected);
        EXPECT_EQ(CanvasGroup::GroupsBlockRaycasts(Leaf()), c.expected);
    }
}

TEST_F(CanvasGroupTest, RaycastWalkStopsAtAnOverridingNestedCanvasButInteractionDoesNot)
{
    outerGroup->SetBlocksRaycasts(false);
    outerGroup->SetInteractable(false);
    outerGroup->SetAlpha(0.5f);
    // The canvas sits on Inner, between the leaf and the outer group that forbids everything.
    auto* nested = inner->gameObject().AddComponent<Canvas>();
    EXPECT_FALSE(CanvasGroup::GroupsBlockRaycasts(Leaf())); // nested, not overriding: still walked

    nested->SetOverrideSorting(true);
    // The walk now ends at Inner, whose own group allows raycasts, so the outer group is not
    // reached. The next two checks show that interaction and alpha still are under its influence.
    EXPECT_TRUE(CanvasGroup::GroupsBlockRaycasts(Leaf()));
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(Leaf()));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(Leaf()), 0.5f);
}
