/*
 * Queues screenshot paths during a frame and turns the back buffer into PNG files afterwards.
 * CaptureScreenshot stores only a path; ProcessPending empties the queue and passes each path to
 * WriteBackBuffer, which reads the pixels, flips them, encodes them in memory and writes the file.
 * The queue is one process-wide list without a lock.
 */
#include "engine/render/ScreenCapture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/render/OpenGl.h"
#include "engine/render/RenderSystem.h"

namespace ink {

namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (!RenderSystem::HasGraphics()) {
        Log::Warning("No screenshot written to ", path, ": the game runs without a window");
        return;
    }
    Pending().push_back(path);
}

size_t ScreenCapture::PendingCount() {
    return Pending().size();
}

void ScreenCapture::ProcessPending(int width, int height) {
    std::vector<std::string> pending;
    // The swap empties the shared queue before the first write, so a capture that fails is not
    // tried again.
    pending.swap(Pending());
    for (const std::string& path : pending) {
        WriteBackBuffer(path, width, height);
    }
}

bool ScreenCapture::WriteBackBuffer(const std::string& path, int width, int height) {
    if (!RenderSystem::HasGraphics() || width <= 0 || height <= 0) {
        Log::Error("Cannot write the screenshot ", path, ": nothing is drawn");
        return false;
    }
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The picture is read bottom row first; files are top row first. Alpha is forced opaque so
    // the file looks like the screen.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 720, output row 0 comes from source row 719 and output row 719 from
        // source row 0.
        std::copy_n(&pixels[size_t(height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    }
    for (size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 255;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder to create.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    std::string png;
    // The encoder hands its bytes to this callback. Collecting them in a string means a failed
    // encoding never touches the target file.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    std::string error;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), int(row))) {
        Log::Error("Cannot write the screenshot ", path, ": it could not be encoded");
        return false;
    }
    if (!AtomicFile::Write(path, {png}, error)) {
        Log::Error("Cannot write the screenshot ", path, " (", error, ")");
        return false;
    }
    Log::Info("Screenshot written to ", path);
    return true;
}

}  // namespace ink
