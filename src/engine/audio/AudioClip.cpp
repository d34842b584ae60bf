/*
 * Loading goes through the current engine's mixer and its clip cache, while the accessors fall
 * back to an empty string when the handle holds no data.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Name and Path return references, so the fallback must outlive the call.
const std::string kEmpty;
}  // namespace

AudioClip AudioClip::Load(const std::string& path) {
    if (!Engine::HasCurrent()) {
        Log::Error("# audio clip loaded without an engine : {}", path);
        return {};
    }
    return AudioMixer::Get().LoadClip(path);
}

const std::string& AudioClip::Name() const {
    return m_data ? m_data->name : kEmpty;
}

const std::string& AudioClip::Path() const {
    return m_data ? m_data->path : kEmpty;
}

}  // namespace engine
