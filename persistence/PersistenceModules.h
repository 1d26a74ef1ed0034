#pragma once
// Registers the persistence layer's start-up module types with the content module factory, and
// the persisted record keys: call once before the module list is read.
namespace Kestova {

class ModuleFactory;

// Module type "SaveInitModule" ("Save Controller"), with settings autoSaveDelay (s),
// webGLPrefix and namedFiles; also runs GeneratedSaveKeyRegistration::Register().
void RegisterPersistenceModules(ModuleFactory& factory);

} // namespace Kestova
