#pragma once
// Reading authored content (JSON under content/). A bad file fails loudly with the file, the
// field and what was wrong; loaders throw ContentError and the start-up turns it into a fatal
// error. Include only from loaders: it brings in the JSON library.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A position in a content file, for messages: "content/data/x.json: modules[2].sleepTimeout".
class ContentPath {
public:
    explicit ContentPath(std::string fileName) : file(std::move(fileName)) {}
    ContentPath Field(const std::string& key) const;
    ContentPath Index(std::size_t i) const;
    std::string ToString() const;
    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& File() const { return file; }

private:
    std::string file;
    std::string path;
};

// Parses a whole file; throws ContentError naming the file when it is missing or not JSON.
nlohmann::json ReadContentJson(const std::string& filePath, const std::string& displayName);

// Optional typed members of an object; a member of the wrong type is an error, a missing one
// gives the default.
bool ReadBool(const nlohmann::json& object, const std::string& key, bool fallback, const ContentPath& at);
int ReadInt(const nlohmann::json& object, const std::string& key, int fallback, const ContentPath& at);
float ReadFloat(const nlohmann::json& object, const std::string& key, float fallback, const ContentPath& at);
std::string ReadString(const nlohmann::json& object, const std::string& key, const std::string& fallback, const ContentPath& at);
const nlohmann::json& RequireObject(const nlohmann::json& value, const ContentPath& at);
const nlohmann::json& RequireArray(const nlohmann::json& object, const std::string& key, const ContentPath& at);

} // namespace Platform
