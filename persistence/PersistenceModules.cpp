/*
 * Connects the save system to start-up: registers the record keys, and a factory function that
 * builds the save module from its JSON settings.
 */
#include "persistence/PersistenceModules.h"

#include <nlohmann/json.hpp>

#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/SaveInitModule.h"
#include "platform/assets/ContentFile.h"
#include "startup/ModuleFactory.h"

namespace Kestova {

using namespace Platform;

namespace {

std::shared_ptr<InitModule> CreateSaveModule(const nlohmann::json& s, const ContentPath& at)
{
    auto m = std::make_shared<SaveInitModule>();
    m->autoSaveDelay = ReadFloat(s, "autoSaveDelay", m->autoSaveDelay, at);
    m->webGLPrefix = ReadString(s, "webGLPrefix", m->webGLPrefix, at);
    // Optional: without it the module's list stays as constructed. Entries are checked one by one,
    // so an empty or non-text third entry fails with its own position, index 2, in the message.
    if (s.contains("namedFiles")) {
        const auto& names = RequireArray(s, "namedFiles", at);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string() || names[i].get_ref<const std::string&>().empty())
                at.Field("namedFiles").Index(i).Fail("expected a file name");
            m->namedFiles.push_back(names[i].get<std::string>());
        }
    }
    return m;
}

} // namespace

void RegisterPersistenceModules(ModuleFactory& factory)
{
    GeneratedSaveKeyRegistration::Register();
    factory.Register("SaveInitModule", CreateSaveModule);
}

} // namespace Kestova
