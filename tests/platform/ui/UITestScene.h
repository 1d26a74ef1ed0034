/*
 * Sets up a scene for one test and compares layout values within a tolerance. A test creates a
 * scene of a given size, adds elements under its root canvas and passes what it reads to the
 * comparison functions, which return an assertion result so that a failure prints both values.
 */
#pragma once
// A running engine with a screen and a root canvas, for the UI tests.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace UITest {

struct Scene {
    explicit Scene(int width = 800, int height = 600)
    {
        // The resolution is set before the canvas exists, so the canvas starts out at the test's
        // size.
        Platform::Screen::SetResolution(width, height);
        root = Platform::RectTransform::Create("Canvas");
        canvas = root->gameObject().AddComponent<Platform::Canvas>();
    }
    // Without a parent the element goes directly under the root canvas.
    Platform::RectTransform* Add(std::string name, Platform::RectTransform* parent = nullptr)
    {
        return Platform::RectTransform::Create(std::move(name), parent ? parent : root);
    }

    // Members are initialised before the constructor body, so the engine exists by the time the
    // body creates objects.
    Platform::Engine engine;
    Platform::RectTransform* root = nullptr;
    Platform::Canvas* canvas = nullptr;
};

// The type of the first argument picks the overload, so callers can write the expected value as a
// braced list.
inline ::testing::AssertionResult Near(Platform::Vector2 actual, Platform::Vector2 expected, float tolerance = 1e-3f)
{
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

inline ::testing::AssertionResult Near(Platform::Rect actual, Platform::Rect expected, float tolerance = 1e-3f)
{
    const float d[] = {actual.x - expected.x, actual.y - expected.y, actual.width - expected.width, actual.height - expected.height};
    for (float v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure() << "[" << actual.x << " " << actual.y << " " << actual.width << " " << actual.height
                                                 << "] is not [" << expected.x << " " << expected.y << " " << expected.width
                                                 << " " << expected.height << "]";
    return ::testing::AssertionSuccess();
}

} // namespace UITest
