// The scene: eight wedge configurations, the disc field, the viewport, the frame clock and the
// user's display toggles. The shell builds one per window, with that window's GL context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "scene/figure_pass.h"
#include "scene/glow.h"
#include "scene/mirror_wedge.h"
#include "scene/scene_settings.h"
#include "scene/scene_viewport.h"
#include "scene/wedge_image.h"

class DiscField;
struct PlacedDisc;

constexpr int kWedgeConfigurations = 8;

// The steps of a frame, in order, each reported once done; the benchmark times them apart. A view
// is either drawn (glow captured, figure drawn, glow overlaid) or copied from an earlier view of
// its size.
enum class FrameStep { Cleared, Updated, GlowCaptured, FigureDrawn, GlowOverlaid, ViewCopied };

struct FrameStepObserver {
    void (*reached)(void* context, FrameStep step);
    void* context;
};

// Where the views of a window over several monitors are drawn when each monitor is a drawable of
// its own (a surface per output where the display system shows a window that way): the frame asks
// before each view.
struct ViewDrawables {
    // Makes the drawable that shows `view`, a part of the window, the one drawn into and read
    // from, cleared if the frame has not drawn into it yet, and gives the view's place in it.
    SceneViewport (*drawInto)(void* context, const SceneViewport& view);
    // Lays the pixels of `from` on `to`, of the same size, when they lie in different drawables;
    // false when they lie in one, which the frame then copies within.
    bool (*copyBetween)(void* context, const SceneViewport& from, const SceneViewport& to);
    void* context;
};

class Kaleidoscope {
public:
    Kaleidoscope(std::int32_t width, std::int32_t height);
    ~Kaleidoscope();
    Kaleidoscope(const Kaleidoscope&) = delete;
    Kaleidoscope& operator=(const Kaleidoscope&) = delete;

    void resize(std::int32_t newWidth, std::int32_t newHeight);
    void toggleMirrors();
    void toggleGlow();
    // The run's settings, right after construction: glow and mirrors as the toggles would leave
    // them, and a fixed wedge count selected and held.
    void applySettings(const SceneSettings& settings);

    // One frame into the back buffer: the figure once in each of `viewports`, or in the whole
    // window when there are none. Viewports of one size show the same pixels: the first is drawn
    // and the others are copied from it.
    void renderFrame();
    // The passes of one view, in order: the glow's small copy, the logo strip, the figure over
    // it and the glow over both, all in `area`, which the frame has cleared.
    void drawView(const SceneViewport& area, const MirrorWedge& wedge);
    // The still logo strip under the pass's figure, in the pass's viewport.
    void drawLogo(const FigurePass& pass);
    // The mirrored pass: the figure in the pass's viewport, through the view's projection.
    void drawFigure(const MirrorWedge& wedge, const FigurePass& pass);

    void selectWedge(std::int32_t index, bool animate);
    // Takes its random draw even while the wedge is held, and then keeps the wedge.
    void selectRandomWedge(bool animate);
    const MirrorWedge& wedgeForFrame();

    // The glow's small copy of the figure drawn in the active viewport's top-left corner, before
    // the picture is drawn. It waits there to be read back with the figure's wedge, which makes
    // the rasteriser finish its work anyway, or by readGlowCopy before anything is drawn over it.
    void captureGlow(const MirrorWedge& wedge);
    // The waiting copy read back into the glow texture, its corner wiped again, and its layers
    // summed; nothing when no copy waits. Leaves GL's viewport and scissor as it found them.
    void readGlowCopy();
    // The `layers` layers of the glow's copy (as the glow texture holds it) summed into the sum
    // texture, and the overlay's tiles that the sum lights.
    void sumGlowLayers(const unsigned char* copy, int layers, float step);
    // The summed glow over the active viewport's picture.
    void drawGlow();
    // Glow for this frame: supported, not switched off, and a viewport no smaller than the copy.
    bool glowActive() const;
    // Viewport and projection for a figure filling `area`, which the glow then goes over.
    void useViewport(const SceneViewport& area);

    void startClock();
    void startSceneClock();
    void updateClock();

    // A virtual-key code of 255 or below that the window procedure does not handle itself.
    void handleKey(unsigned int virtualKey);

    // The scene is a record that the shell and the disc field read directly.
    MirrorWedge wedges[kWedgeConfigurations];
    std::unique_ptr<DiscField> discField;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The monitors' parts of a window that spans several, each showing the whole figure.
    std::vector<SceneViewport> viewports;
    // The view being drawn, as the last useViewport set it; the whole window outside a frame of
    // several viewports.
    SceneViewport activeViewport;
    MirrorWedge* currentWedge = nullptr;
    std::int32_t currentWedgeIndex = 0;
    bool mirrored = true;
    float fps = 10.0f;
    // Seconds in double precision: a float stops resolving a frame's step after a few days.
    double sceneTime = 0.0;
    double lastSampleTime = 0.0;
    std::int32_t framesSinceSample = 0;
    std::int32_t targetFps = 30;
    std::int32_t sleepMs = 41;
    bool mirrorsOff = false;
    bool glowOff = false;
    // Set by a fixed wedge count: the random changes keep the wedge; the keys still choose it.
    bool wedgeHeld = false;
    // The glow's layers summed at the copy's size, made by the scene in its own context (0
    // without glow).
    GLuint glowSumTexture = 0;
    // The glow's copy as read back from the view's corner, its layers' sum, one byte a texel each,
    // and the tiles of the overlay that the sum lights.
    std::vector<unsigned char> glowCopyPixels;
    // The glow's copy is drawn in its corner and not read back yet.
    bool glowCopyWaiting = false;
    std::vector<unsigned char> glowSumPixels;
    GlowLitTiles glowLitTiles{};
    // Told of every step of every frame when set; the program itself sets none.
    const FrameStepObserver* stepObserver = nullptr;
    // Asked where each view is drawn when set; without it every view lies in the window's one
    // drawable where `viewports` says.
    ViewDrawables viewDrawables{};
    // Draws the discs of every copy even where one wedge's image laid around the centre would do;
    // the tests compare the two.
    bool drawsEveryCopy = false;
    // The context can sample textures at a coarser mip level than the pixels drawn ask for
    // (EXT_texture_lod_bias, or OpenGL 1.4); small views draw their wedge finer with it.
    bool textureLodBias = false;
    // The mirrored figure's one wedge, the same drawn small for the glow's copy of the figure,
    // and the directions of the copies' sides around the centre.
    WedgeImage wedgeImage;
    WedgeImage glowWedgeImage;
    std::vector<double> wedgeSides;

private:
    // Pixels per unit at unit distance from the eye, in the viewport the pass draws into.
    static float passPixelsPerUnit(const FigurePass& pass);
    void reached(FrameStep step) const;
    // The earlier viewport of the same size as viewport `index`, drawn already; null if none.
    const SceneViewport* firstOfSameSize(std::size_t index) const;
    // The drawable that shows `view` made current, and the view's place in it.
    SceneViewport drawableFor(const SceneViewport& view) const;
    // The pixels of the view `from`, drawn already, laid on the view `to` of its size.
    void copyView(const SceneViewport& from, const SceneViewport& to) const;
    void setUpGlow();
    void deleteGlow();
    // Every copy's discs drawn, each cut to its wedge, or the one uncut copy without mirrors.
    void drawEveryCopy(const MirrorWedge& wedge, const PlacedDisc* placed, int count);
    // The mirrored figure laid around the centre from one wedge drawn once; false, with nothing
    // drawn, where that cannot be done for the pass.
    bool drawFigureFromWedgeImage(const MirrorWedge& wedge, const FigurePass& pass, const PlacedDisc* placed,
                                  int count);
};
