// What a saver run is asked for: the picture's settings, and how the figures cover several
// monitors. Each place the settings come from (the settings file, the registry, the switches)
// says some of them; the switches are laid over what is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scene/scene_settings.h"

// How the saver covers a desktop of several monitors.
enum class MonitorChoice {
    Each,  // a figure sized for each monitor
    Span,  // one figure over the whole desktop, centred on it
    Main,  // a figure on the main monitor, the others black
};

// The frame rates a person may choose for the saver: a quiet picture on a laptop up to a smooth
// one on a fast display.
constexpr std::int32_t kFewestFramesPerSecond = 5;
constexpr std::int32_t kMostFramesPerSecond = 144;
constexpr std::int32_t kDefaultFramesPerSecond = 30;

struct RunSettings {
    SceneSettings scene;
    MonitorChoice monitors = MonitorChoice::Each;
    // The saver forms' frame rate, which their pacing holds.
    std::int32_t framesPerSecond = kDefaultFramesPerSecond;
};

// What one place says, setting by setting; an empty one leaves the setting as it was.
struct SettingChoices {
    std::optional<bool> glow;
    std::optional<bool> mirrors;
    std::optional<std::int32_t> wedges;
    std::optional<MonitorChoice> monitors;
    std::optional<std::int32_t> framesPerSecond;
};

// `base` with every setting that `choices` names replaced.
RunSettings withChoices(RunSettings base, const SettingChoices& choices);

// The words a person writes for the settings, in the settings file and after the switches: a
// fixed wedge count (plain decimal digits, 10 to 24, even), or changing for none, and each, span or
// main.
bool readWedgeCount(const std::string& text, std::int32_t& count);
bool readWedgesValue(const std::string& text, std::int32_t& wedges);
bool readMonitorChoice(const std::string& text, MonitorChoice& choice);
// A frame rate: plain decimal digits, 5 to 144.
bool readFramesPerSecond(const std::string& text, std::int32_t& framesPerSecond);
bool isFramesPerSecond(std::int64_t value);

// The words for a setting's value, as the settings file writes them: "changing" or the count, and
// each, span or main.
std::string wedgesWord(std::int32_t wedges);
const char* monitorChoiceWord(MonitorChoice choice);
