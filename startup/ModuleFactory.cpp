/*
 * Turns a JSON module list into a ProjectInitSettings by looking up each slot's type in a table of
 * creators. Load reads the file and passes it to FromJson, which takes the slots in order,
 * validates each and runs its checks before its creator. Types must be registered before loading,
 * because an unknown one fails the whole load. RegisterStartupModules fills the table with the
 * start-up's own creators.
 */
#include "startup/ModuleFactory.h"

#include "platform/assets/ContentFile.h"
#include "startup/AudioInitModule.h"
#include "startup/HapticInitModule.h"
#include "startup/PoolInitModule.h"
#include "startup/ScreenInitModule.h"
#include "startup/TweenInitModule.h"

namespace Kestova {

using namespace Platform;

// Registering a type again replaces its creator, whereas AddCheck accumulates.
void ModuleFactory::Register(std::string type, Creator creator) { creators[std::move(type)] = std::move(creator); }

void ModuleFactory::AddCheck(std::string type, Check check) { checks[std::move(type)].push_back(std::move(check)); }

std::shared_ptr<ProjectInitSettings> ModuleFactory::Load(const std::string& filePath, const std::string& displayName) const
{
    return FromJson(ReadContentJson(filePath, displayName), ContentPath(displayName));
}

std::shared_ptr<ProjectInitSettings> ModuleFactory::FromJson(const nlohmann::json& root, const ContentPath& at) const
{
    RequireObject(root, at);
    const auto& slots = RequireArray(root, "modules", at);
    if (slots.empty())
        at.Field("modules").Fail("expected at least one module; without them nothing starts the game");
    std::vector<std::shared_ptr<InitModule>> modules;
    // Remembers where each type first appeared, for the duplicate error below.
    std::map<std::string, std::size_t> firstSlot;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ContentPath slotAt = at.Field("modules").Index(i);
        const auto& slot = slots[i];
        // An empty slot stays in the list as a null pointer, so users of the list must test for
        // null. It skips the type and duplicate checks, so several may appear.
        if (slot.is_null()) {
            modules.push_back(nullptr);
            continue;
        }
        RequireObject(slot, slotAt);
        const std::string type = ReadString(slot, "type", "", slotAt);
        auto it = creators.find(type);
        if (it == creators.end())
            slotAt.Field("type").Fail("unknown module type \"" + type + "\"");
        // emplace leaves an existing entry alone, so a type at slots 0 and 2 is reported at slot 2
        // with modules[0] named as the first.
        if (auto [first, isNew] = firstSlot.emplace(type, i); !isNew)
            slotAt.Field("type").Fail("\"" + type + "\" is listed twice (first at modules[" + std::to_string(first->second) + "]); one module of a type runs at a time");
        // Checks run in the order they were added; one that throws stops the load before the
        // module is created.
        if (auto found = checks.find(type); found != checks.end())
            for (const Check& check : found->second)
                check(slot, slotAt);
        modules.push_back(it->second(slot, slotAt));
    }
    return std::make_shared<ProjectInitSettings>(std::move(modules));
}

namespace {

// The defaults passed to the readers are the new module's own initial values, so they are declared
// only in the class.
std::shared_ptr<InitModule> CreateScreenModule(const nlohmann::json& s, const ContentPath& at)
{
    auto m = std::make_shared<ScreenInitModule>();
    m->setFrameRateAutomatically = ReadBool(s, "setFrameRateAutomatically", m->setFrameRateAutomatically, at);
    const int rate = ReadInt(s, "defaultFrameRate", static_cast<int>(m->defaultFrameRate), at);
    // Tested before the cast, since static_cast would accept a number with no enumerator, such as
    // 75.
    if (rate != 30 && rate != 60 && rate != 90 && rate != 120)
        at.Field("defaultFrameRate").Fail("expected 30, 60, 90 or 120, got " + std::to_string(rate));
    m->defaultFrameRate = static_cast<AllowedFrameRates>(rate);
    m->sleepTimeout = ReadInt(s, "sleepTimeout", m->sleepTimeout, at);
    return m;
}

} // namespace

void RegisterStartupModules(ModuleFactory& factory)
{
    // The tween, pool and audio creators ignore their slot's settings.
    factory.Register("TweenInitModule", [](const nlohmann::json&, const ContentPath&) { return std::make_shared<TweenInitModule>(); });
    factory.Register("PoolInitModule", [](const nlohmann::json&, const ContentPath&) { return std::make_shared<PoolInitModule>(); });
    factory.Register("AudioInitModule", [](const nlohmann::json&, const ContentPath&) { return std::make_shared<AudioInitModule>(); });
    factory.Register("HapticInitModule", [](const nlohmann::json& s, const ContentPath& at) {
        auto m = std::make_shared<HapticInitModule>();
        m->enabledByDefault = ReadBool(s, "enabledByDefault", m->enabledByDefault, at);
        return m;
    });
    factory.Register("ScreenInitModule", CreateScreenModule);
}

} // namespace Kestova
