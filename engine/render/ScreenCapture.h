#pragma once

#include <string>

namespace ink {

// Screenshots of the window as PNG files. A request made during a frame is written once the
// frame is completely drawn (widgets included), just before it is shown.
class ScreenCapture {
public:
    // Queues a capture of this frame into `path`. Without a window it is logged and dropped.
    static void CaptureScreenshot(const std::string& path);
    // Writes every queued capture from the current back buffer of `width` x `height` pixels.
    // The platform calls this after drawing and before swapping.
    static void ProcessPending(int width, int height);
    static size_t PendingCount();

    // Reads the current back buffer now and writes it. False (logged) on failure.
    static bool WriteBackBuffer(const std::string& path, int width, int height);
};

}  // namespace ink
