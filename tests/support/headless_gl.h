// A real GL context for tests: a hidden window of the platform's display-less video, made through the
// platform layer the program uses, current for the object's lifetime.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/win32_api.h"

class HeadlessGl {
public:
    explicit HeadlessGl(int width = 256, int height = 256);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    bool ready() const { return glContext != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The back buffer as RGB rows, bottom row first, as glReadPixels gives it.
    std::vector<std::uint8_t> readRgb() const;

private:
    int width_;
    int height_;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
};

// Writes RGB rows (bottom row first) as a PNG, so that a failing pixel test leaves its evidence.
bool writeRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height);
