/*
 * Logs an error and returns false, because there is no picture to save.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/Log.h"

namespace engine {

bool NullRenderBackend::SaveScreenshot(const std::string& file) {
    Log::Error("# no screenshot without a window : {}", file);
    return false;
}

}  // namespace engine
