/*
 * Builds the developer panel's object tree in code and registers the module that carries its
 * on/off setting. BuildDevPanel creates a root with no parent, hangs a toggle and a column of six
 * buttons under it, then gives their pointers to two components on that root and returns the panel
 * one. RegisterDevPanelModule reads nothing itself: it registers a lambda, and the settings file
 * is read when that lambda runs.
 */
#include "content/ui/DevPanelPrefab.h"

#include <nlohmann/json.hpp>

#include "content/ContentReaders.h"
#include "content/ui/Widgets.h"
#include "devtools/DevPanelInitModule.h"
#include "devtools/DevPanelSettings.h"
#include "platform/assets/ContentFile.h"
#include "startup/ModuleFactory.h"
#include "devtools/DevPanel.h"
#include "devtools/DevPanelGameButtons.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/PageRaycaster.h"

namespace Kestova {

using namespace Platform;
using namespace Kestova::Widgets;

DevPanel* BuildDevPanel(std::shared_ptr<const LevelsDatabase> levels)
{
    RectTransform* root = Element("Dev Panel", static_cast<Transform*>(nullptr));
    GameObject& object = root->gameObject();
    AddScaledCanvas(object, 100); // over every page
    AddGraphicRaycaster(object);
    RectTransform* safeArea = Stretched("Safe Area", root);

    Button* toggle = MakeButton("Toggle", safeArea, "button_dev", {0.0f, 0.5f}, {80.0f, 0.0f}, {110.0f, 110.0f}, "DEV", 32);
    RectTransform* column = Box("Buttons", safeArea, {0.0f, 0.5f}, {260.0f, -100.0f}, {260.0f, 700.0f});
    auto add = [column](const char* name, float y) {
        return MakeButton(name, column, "button_dev", {0.5f, 1.0f}, {0.0f, y}, {240.0f, 90.0f}, name, 32);
    };
    // Everything is wired before the panel wakes: its Awake switches the object off without a dev build.
    auto* buttons = object.AddComponent<DevPanelGameButtons>();
    buttons->levelsDatabase = std::move(levels);
    // Button centres are 100 units apart and each button is 90 tall, which leaves 10 between
    // neighbours; the last, centred at -550, ends at -595, inside the column's 700. The label
    // doubles as the object's name, so a new text also changes the hierarchy path.
    buttons->addCoinsButton = add("Add Coins", -50.0f);
    buttons->addGemsButton = add("Add Gems", -150.0f);
    buttons->level1Button = add("Level 1", -250.0f);
    buttons->level2Button = add("Level 2", -350.0f);
    buttons->level3Button = add("Level 3", -450.0f);
    buttons->level4Button = add("Level 4", -550.0f);
    auto* panel = object.AddComponent<DevPanel>();
    panel->safeAreaRectTransform = safeArea;
    panel->buttonsContainer = &column->gameObject();
    panel->panelToggleButton = &toggle->gameObject();
    return panel;
}

} // namespace Kestova

namespace Kestova {

using Platform::ContentPath;

void RegisterDevPanelModule(ModuleFactory& factory, const std::string& contentDir)
{
    // contentDir is captured by copy, so the lambda stays valid after the caller's string is gone.
    factory.Register("DevPanelInitModule", [contentDir](const nlohmann::json& settings, const ContentPath& at) {
        auto module = std::make_shared<DevPanelInitModule>();
        const std::string file = ReadString(settings, "settings", "", at);
        if (file.empty())
            return module; // the module reports the missing settings when it starts
        const ContentTable table = ReadContentTable(contentDir, file);
        const nlohmann::json& root = table.root;
        const ContentPath& fileAt = table.at;
        auto asset = std::make_shared<DevPanelSettings>();
        // The fallback is the value a new DevPanelSettings already holds, which keeps the default
        // in that type alone.
        asset->isEnabled = ReadBool(root, "isEnabled", asset->isEnabled, fileAt);
        module->settings = asset;
        return module;
    });
}

} // namespace Kestova
