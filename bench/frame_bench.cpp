// The frame measurements. glFinish closes every timed span, so each figure includes the GL work
// the span queued, not only the time to queue it.
#include "frame_bench.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "alloc_counter.h"
#include "common/gl.h"
#include "scene/glow.h"
#include "support/reference_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Serves for the start of a span as well as its end: waiting out earlier GL work keeps it from
// being charged to the span that follows.
Clock::time_point finished() {
    glFinish();
    return Clock::now();
}

// Milliseconds within one frame. The fields are sums, so a step reported more than once in the
// frame adds to the same figure.
struct SplitTimes {
    double clear = 0.0;
    double update = 0.0;
    double glowCapture = 0.0;
    double figure = 0.0;
    double glowOverlay = 0.0;
    double viewCopy = 0.0;
};

// Times each step of the program's own frame as the scene reports it, with glFinish before each
// clock reading. The frame's calls are recorded once its update is done, outside the timed spans.
struct SplitTimer {
    Kaleidoscope* scene = nullptr;
    FrameCalls* calls = nullptr;
    Clock::time_point last;
    SplitTimes times;
};

// Charges the time since the previous report to the step just reached. The context must be the
// SplitTimer that splitFrame set up, with its `last` already read.
void stepReached(void* context, FrameStep step) {
    auto* timer = static_cast<SplitTimer*>(context);
    // Updated is the one step read without waiting for GL, so its figure covers the time up to the
    // report and not the completion of any GL work queued by then.
    const Clock::time_point now = step == FrameStep::Updated ? Clock::now() : finished();
    const double ms = msSince(timer->last, now);
    switch (step) {
    case FrameStep::Cleared:
        timer->times.clear += ms;
        break;
    case FrameStep::Updated:
        timer->times.update += ms;
        // Asked again, the wedge is the one the frame draws.
        recordFrameCalls(*timer->scene, timer->scene->wedgeForFrame(), timer->scene->glowActive(),
                         timer->calls);
        break;
    case FrameStep::GlowCaptured:
        timer->times.glowCapture += ms;
        break;
    case FrameStep::FigureDrawn:
        timer->times.figure += ms;
        break;
    case FrameStep::GlowOverlaid:
        timer->times.glowOverlay += ms;
        break;
    case FrameStep::ViewCopied:
        timer->times.viewCopy += ms;
        break;
    }
    // A fresh reading instead of `now` leaves the recording of the frame's calls out of the next
    // step's span.
    timer->last = Clock::now();
}

// Draws one frame with the observer attached and fills `calls` on the way, when the Updated step
// is reported. The caller must have advanced the rig to the wanted frame first.
SplitTimes splitFrame(SceneRig& rig, FrameCalls* calls) {
    Kaleidoscope& scene = rig.scene();
    SplitTimer timer;
    timer.scene = &scene;
    timer.calls = calls;
    const FrameStepObserver observer{stepReached, &timer};
    timer.last = finished();
    scene.stepObserver = &observer;
    scene.renderFrame();
    // The observer and its timer are locals, so the scene must not keep the pointer after this
    // returns. Detaching it also lets later whole frames run without the extra glFinish calls.
    scene.stepObserver = nullptr;
    // The frame's closing flush, after the last view's overlay.
    timer.times.glowOverlay += msSince(timer.last, finished());
    return timer.times;
}

struct FrameTime {
    double wall = 0.0;
    double cpu = 0.0;
};

// Adds this frame's allocations to the running totals in `allocations`, which the caller divides
// by the frame count. The counters are read right around renderFrame, so the closing glFinish
// counts towards the times but not the allocations.
FrameTime wholeFrame(Kaleidoscope& scene, AllocationCounts* allocations) {
    const Clock::time_point start = finished();
    const double cpuStart = processCpuMs();
    const AllocationCounts before = allocationCounts();
    scene.renderFrame();
    const AllocationCounts after = allocationCounts();
    const Clock::time_point end = finished();
    allocations->program += after.program - before.program;
    allocations->total += after.total - before.total;
    return {msSince(start, end), processCpuMs() - cpuStart};
}

FrameTime referenceFrame(const FrameCalls& calls) {
    const Clock::time_point start = finished();
    const double cpuStart = processCpuMs();
    emitFrameCalls(calls);
    const Clock::time_point end = finished();
    return {msSince(start, end), processCpuMs() - cpuStart};
}

// Expects tightly packed RGB bytes. A pixel counts once however many of its channels differ, and
// buffers of unequal size count as wholly different, giving the pixel count of `a`.
std::int64_t differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) {
        return static_cast<std::int64_t>(a.size() / 3);
    }
    std::int64_t count = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            ++count;
        }
    }
    return count;
}

// The position moves only together with `largest`, so it names the pixel that gave that value; on
// a tie the earlier frame's position stays. The other two maxima may come from different frames.
void worstOf(const PictureDifference& frame, PictureDifference* worst) {
    worst->meanPerChannel = std::max(worst->meanPerChannel, frame.meanPerChannel);
    worst->percentile995 = std::max(worst->percentile995, frame.percentile995);
    if (frame.largest > worst->largest) {
        worst->largest = frame.largest;
        worst->largestX = frame.largestX;
        worst->largestY = frame.largestY;
    }
}

}  // namespace

// Sums over the process's threads, so across a span it can exceed the wall-clock time when several
// run at once.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Makes three passes over the variant, each begun with a restart: warm-up, split and paired. The
// split pass stores the calls of frame i in calls[i], and the paired pass replays them against the
// whole frame i, so both must step through the same scene times.
VariantResult runVariant(SceneRig& rig, const Variant& variant, const FrameBudget& budget) {
    VariantResult result;
    result.variant = variant;
    result.width = rig.width();
    result.height = rig.height();
    Kaleidoscope& scene = rig.scene();
    result.wedgeCount = scene.wedges[variant.wedgeIndex].wedgeCount;

    // Warm-up: the driver compiles its shaders for each new combination of state on first use.
    rig.restart(variant);
    AllocationCounts ignored;
    for (int i = 0; i < budget.warmUpFrames; ++i) {
        rig.nextFrame();
        wholeFrame(scene, &ignored);
    }

    // The split run, which also records each frame's calls for the reference.
    const int frames = std::max(1, budget.frames);
    // Scene steps per measured frame, at 30 steps to the second. The default budget gives 64 * 30
    // / 32 = 60. The division is truncated, so 100 frames get a stride of 19 and cover 1900 / 30,
    // about 63.3 seconds, which is why the stretch is worked out again below.
    const int stride = std::max(1, static_cast<int>(budget.sceneSeconds * 30.0 / frames));
    result.sceneSeconds = static_cast<double>(stride * frames) / 30.0;
    std::vector<FrameCalls> calls(static_cast<std::size_t>(frames));
    std::vector<double> clear, update, capture, figure, overlay, parts;
    rig.restart(variant);
    for (int i = 0; i < frames; ++i) {
        rig.nextFrame(stride);
        const SplitTimes t = splitFrame(rig, &calls[static_cast<std::size_t>(i)]);
        clear.push_back(t.clear);
        update.push_back(t.update);
        capture.push_back(t.glowCapture);
        figure.push_back(t.figure);
        overlay.push_back(t.glowOverlay);
        // The view copy has no summary of its own and shows only in this total.
        parts.push_back(t.clear + t.update + t.glowCapture + t.figure + t.glowOverlay + t.viewCopy);
    }
    // Holds the last split frame, for comparison with the last whole frame of the paired run.
    const std::vector<std::uint8_t> splitPixels = rig.gl().readRgb();
    result.frames = frames;
    result.clear = summarize(clear);
    result.update = summarize(update);
    result.glowCapture = summarize(capture);
    result.figure = summarize(figure);
    result.glowOverlay = summarize(overlay);
    result.partsTotal = summarize(parts);

    // The paired run: each frame drawn by the program and by the reference, taking turns at going
    // first so that neither gains from the other's warm caches or suffers a shift in load. Every
    // pair's pictures are compared; the pixel reads lie outside the timed spans.
    std::vector<double> whole, reference, ratio, wholeCpu, referenceCpu, ratioCpu;
    AllocationCounts allocations;
    // The same variant and stride as in the split run, so that calls[i] describes the frame the
    // scene is about to draw. Changing one loop's stepping alone would compare different frames.
    rig.restart(variant);
    for (int i = 0; i < frames; ++i) {
        rig.nextFrame(stride);
        const FrameCalls& frameCalls = calls[static_cast<std::size_t>(i)];
        const bool last = i == frames - 1;
        FrameTime program;
        FrameTime emitted;
        if (i % 2 == 0) {
            program = wholeFrame(scene, &allocations);
            // Read back before the reference draws, since both paths draw through the same GL
            // context.
            const std::vector<std::uint8_t> programPixels = rig.gl().readRgb();
            if (last) {
                result.splitDifferences = differingPixels(splitPixels, programPixels);
            }
            emitted = referenceFrame(frameCalls);
            worstOf(comparePictures(programPixels, rig.gl().readRgb(), rig.width()),
                    &result.referenceDifference);
        } else {
            emitted = referenceFrame(frameCalls);
            const std::vector<std::uint8_t> referencePixels = rig.gl().readRgb();
            program = wholeFrame(scene, &allocations);
            const std::vector<std::uint8_t> programPixels = rig.gl().readRgb();
            if (last) {
                result.splitDifferences = differingPixels(splitPixels, programPixels);
            }
            worstOf(comparePictures(programPixels, referencePixels, rig.width()),
                    &result.referenceDifference);
        }
        whole.push_back(program.wall);
        reference.push_back(emitted.wall);
        // Taken within the pair, so 3 ms against 2 ms gives 1.5 whatever the load was for other
        // pairs. The summary of these ratios need not equal the ratio of the two summaries.
        ratio.push_back(program.wall / emitted.wall);
        wholeCpu.push_back(program.cpu);
        referenceCpu.push_back(emitted.cpu);
        ratioCpu.push_back(program.cpu / emitted.cpu);
    }
    result.frame = summarize(whole);
    result.reference = summarize(reference);
    result.ratio = summarize(ratio);
    result.frameCpu = summarize(wholeCpu);
    result.referenceCpu = summarize(referenceCpu);
    result.ratioCpu = summarize(ratioCpu);
    // Only the paired run's whole frames feed these totals; 64 allocations over 32 frames would
    // give 2 per frame.
    result.programAllocations = static_cast<double>(allocations.program) / frames;
    result.totalAllocations = static_cast<double>(allocations.total) / frames;
    result.heldBackWedgeChanges = rig.heldBackWedgeChanges();
    return result;
}
