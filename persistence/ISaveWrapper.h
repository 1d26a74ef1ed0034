#pragma once
// A storage back end for save files. Load, SaveRaw and Delete of one file name never run at the
// same time (the save manager holds that file's lock around them); calls for different names
// may run on different threads at once when UseThreads() is true.
#include <memory>
#include <string>

namespace Kestova {

class SaveFile;
struct SaveWrapperConfig;

class ISaveWrapper {
public:
    virtual ~ISaveWrapper() = default;
    virtual void Init() = 0;
    // The stored file, initialised; an empty one when there is none or it cannot be read.
    virtual std::shared_ptr<SaveFile> Load(const std::string& fileName) = 0;
    // Stores the text crash-safely; false (with the reason logged) when it did not work, in
    // which case the previously stored file is still there.
    virtual bool SaveRaw(const std::string& fileName, const std::string& json) = 0;
    virtual void Delete(const std::string& fileName) = 0;
    // False while the stored files of the name could not be read and must not be written over
    // (nor uploaded over a cloud copy). Main thread.
    virtual bool CanWrite(const std::string& /*fileName*/) const { return true; }
    // Keeps the stored file of the name aside before a cloud copy replaces it (a stored file
    // that is not there needs no copy); false when that did not work.
    virtual bool KeepBeforeCloud(const std::string& /*fileName*/) { return true; }
    // Whether SaveRaw may run on a worker thread.
    virtual bool UseThreads() const = 0;
    virtual void Configure(const SaveWrapperConfig& config) = 0;
};

} // namespace Kestova
