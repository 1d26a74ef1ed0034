// Every module class carries the registration record of the module table: its path, whether it
// is part of the core set, and its sort key.
#include <string>

#include <gtest/gtest.h>

#include "devtools/DevPanelInitModule.h"
#include "economy/CurrencyInitModule.h"
#include "game/boosters/PreRunModifierInitModule.h"
#include "game/flow/GameInitModule.h"
#include "persistence/SaveInitModule.h"
#include "startup/AudioInitModule.h"
#include "startup/HapticInitModule.h"
#include "startup/PoolInitModule.h"
#include "startup/ScreenInitModule.h"
#include "startup/TweenInitModule.h"
#include "startup/network/NetworkCheckInitModule.h"

using namespace Kestova;

// Compares the registration record of eleven module classes with a table written out by hand. Each
// row pairs a class's static Registration with the path, core flag and order expected of it, and a
// single loop checks them all. A new module is not picked up by itself: it needs an include and a
// row here.
TEST(ModuleRegistration, EveryModuleCarriesItsTableRow)
{
    const struct {
        RegisterModuleAttribute record;
        const char* path;
        bool core;
        int order;
    } rows[] = {
        {SaveInitModule::Registration, "Save Controller", true, 900},
        {TweenInitModule::Registration, "Tween", true, 800},
        {PoolInitModule::Registration, "Pool", true, 800},
        {AudioInitModule::Registration, "Audio Controller", true, 0},
        {HapticInitModule::Registration, "Haptic", false, 0},
        {CurrencyInitModule::Registration, "Currencies", false, 0},
        {PreRunModifierInitModule::Registration, "PreRunModifiers", false, 0},
        {GameInitModule::Registration, "Game Settings", false, 0},
        {ScreenInitModule::Registration, "Screen Settings", false, 0},
        {NetworkCheckInitModule::Registration, "Network Check", false, 0},
        {DevPanelInitModule::Registration, "Dev Panel", false, 0},
    };
    for (const auto& row : rows) {
        // Wrapped in a std::string so that the characters are compared; two plain C strings would
        // be compared by address.
        EXPECT_EQ(std::string(row.record.Path), row.path);
        // The path is added to the message because all rows share this line, and a bare true or
        // false would not tell which module failed.
        EXPECT_EQ(row.record.Core, row.core) << row.path;
        EXPECT_EQ(row.record.Order, row.order) << row.path;
    }
}
