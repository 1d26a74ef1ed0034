#pragma once
// Named shader properties (colours, floats, vectors, vector arrays) in small flat lists, shared by
// Material and MaterialPropertyBlock. Writing a property that already exists never allocates:
// game code sets colours and floats every frame.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

class MaterialProperties {
public:
    void SetColor(std::string_view name, Color value) { Slot(colors, name) = value; }
    void SetFloat(std::string_view name, float value) { Slot(floats, name) = value; }
    void SetVector(std::string_view name, Vector4 value) { Slot(vectors, name) = value; }
    // Same length as before: copied in place, no allocation.
    void SetVectorArray(std::string_view name, std::span<const Vector4> values)
    {
        std::vector<Vector4>& slot = Slot(arrays, name);
        slot.assign(values.begin(), values.end());
    }

    const Color* FindColor(std::string_view name) const { return Find(colors, name); }
    const float* FindFloat(std::string_view name) const { return Find(floats, name); }
    const Vector4* FindVector(std::string_view name) const { return Find(vectors, name); }
    const std::vector<Vector4>* FindVectorArray(std::string_view name) const { return Find(arrays, name); }

    bool Has(std::string_view name) const
    {
        return FindColor(name) || FindFloat(name) || FindVector(name) || FindVectorArray(name);
    }
    bool IsEmpty() const { return colors.empty() && floats.empty() && vectors.empty() && arrays.empty(); }
    void Clear()
    {
        colors.clear();
        floats.clear();
        vectors.clear();
        arrays.clear();
    }

    // For a drawing backend: every property in the order it was first set.
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors; }
    const std::vector<std::pair<std::string, float>>& Floats() const { return floats; }
    const std::vector<std::pair<std::string, Vector4>>& Vectors() const { return vectors; }
    const std::vector<std::pair<std::string, std::vector<Vector4>>>& VectorArrays() const { return arrays; }

private:
    template <class T>
    static T& Slot(std::vector<std::pair<std::string, T>>& list, std::string_view name)
    {
        for (auto& [key, value] : list)
            if (key == name)
                return value;
        return list.emplace_back(std::string(name), T{}).second;
    }
    template <class T>
    static const T* Find(const std::vector<std::pair<std::string, T>>& list, std::string_view name)
    {
        for (const auto& [key, value] : list)
            if (key == name)
                return &value;
        return nullptr;
    }

    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Vector4>> vectors;
    std::vector<std::pair<std::string, std::vector<Vector4>>> arrays;
};

} // namespace Platform
