/*
 * Moves RGBA pictures between the GL framebuffer, memory and PNG files, four bytes a pixel with
 * the top row first. A readback is flipped and made opaque before it is returned, so it can go
 * straight to the PNG writer. The stb function bodies are compiled here, so no other source file
 * of the program may define the same two implementation macros.
 */
#include "platform/desktop/Screenshot.h"

#include <epoxy/gl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace Platform {

const std::uint8_t* Picture::At(int x, int y) const
{
    // Callers always get four readable bytes, so a pixel outside the picture needs no check on
    // their side.
    static const std::uint8_t zero[4] = {0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width || y >= height)
        return zero;
    return &rgba[static_cast<std::size_t>((y * width + x) * 4)];
}

Picture ReadFramebuffer(int width, int height)
{
    Picture p;
    p.width = width;
    p.height = height;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width * height * 4));
    // An alignment of 8 left in place would pad the rows of an odd width, and the row arithmetic
    // below assumes none.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    p.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width * 4);
    // GL delivers the bottom row first: with a height of 3, picture row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&p.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    // What the window shows is opaque, whatever the blending left in alpha.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The result in ec is not looked at, since a directory that could not be made shows up as a
    // failed write below.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (picture.width <= 0 || picture.height <= 0) {
        error = "cannot write the screenshot \"" + path + "\": nothing was drawn";
        return false;
    }
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
        error = "cannot write the screenshot \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Picture& picture, std::string& error)
{
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds; n receives the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read \"" + path + "\": " + stbi_failure_reason();
        return false;
    }
    picture.width = w;
    picture.height = h;
    picture.rgba.assign(data, data + static_cast<std::size_t>(w * h * 4));
    stbi_image_free(data);
    return true;
}

} // namespace Platform
