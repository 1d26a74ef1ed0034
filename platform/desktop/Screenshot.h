#pragma once
// Pictures of what the window shows: the framebuffer read back (rows bottom first, as GL gives
// them) and written as PNG through stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows top first
    // (x, y) with y from the top; out of range reads zeros.
    const std::uint8_t* At(int x, int y) const;
};

// The bound framebuffer's colour.
Picture ReadFramebuffer(int width, int height);
// false with `error` set when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);
bool ReadPng(const std::string& path, Picture& picture, std::string& error);

} // namespace Platform
