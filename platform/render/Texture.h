#pragma once
// A texture with its texels kept on the CPU: the headless backend draws into them and tests read
// them back; a drawing backend uploads them (or, for a render texture, draws the same commands on
// the GPU). Row 0 is v = 0. Texels are 8 bits per channel.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

enum class TextureFormat {
    R8,     // one channel
    RGBA32, // four channels
};

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture(std::string textureName, int width, int height, TextureFormat format);
    virtual ~Texture();

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return w; }
    int height() const { return h; }
    TextureFormat format() const { return fmt; }
    static int Channels(TextureFormat format) { return format == TextureFormat::R8 ? 1 : 4; }
    int Channels() const { return Channels(fmt); }

    // Channels() bytes per texel, row by row; empty while a render texture is not created.
    std::span<const std::uint8_t> Pixels() const { return pixels; }
    std::span<std::uint8_t> MutablePixels()
    {
        ++version;
        return pixels;
    }
    // 0..1 per channel; a one-channel texel reads (r, 0, 0, 1). Outside the texture: zero.
    Color GetPixel(int x, int y) const;
    // The first channel, 0..1 (0 outside the texture).
    float GetValue(int x, int y) const;
    // Every texel set to `color` (the channels the format has).
    void Fill(Color color);
    // Grows on every change of the texels, for a backend that uploads them.
    std::uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

    // A 1 x 1 opaque black texture, shared: what a shader reads for "no texture".
    static const std::shared_ptr<Texture>& Black();

protected:
    void Allocate();
    void Free();

private:
    int w;
    int h;
    TextureFormat fmt;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
};

} // namespace Platform
