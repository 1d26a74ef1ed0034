#pragma once
// Draws the UI canvas model over the scene: every drawing root canvas in sorting order (nested
// canvases that override sorting at their own order), its graphics in hierarchy order, each
// where its RectTransform says on the screen (scaler and safe area are already in the layout).
// Images come from the generated icon atlas (simple, sliced, filled), raw images from their
// Texture2D, text from the FreeType glyph pages; canvas group alpha is in each graphic's
// effective alpha. Quads that share a texture go out in one draw call.
#include <memory>
#include <string>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RenderStats.h"

namespace Platform {

class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    bool Init(std::string& error, GlslTarget target = GlslTarget::Core330);
    void Render(int width, int height, RenderStats& stats);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Platform
