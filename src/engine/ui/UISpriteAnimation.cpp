#include "engine/ui/UISpriteAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UISprite.h"

namespace engine {

void UISpriteAnimation::Frames(std::vector<Sprite> frames) {
    m_frames = std::move(frames);
    ResetToBeginning();
}

void UISpriteAnimation::ResetToBeginning() {
    m_dTime = 0.0;
    m_nFrame = 0;
    m_bPlaying = true;
    Show();
}

void UISpriteAnimation::Start() {
    Show();
}

void UISpriteAnimation::Update() {
    if (!m_bPlaying || m_frames.empty() || m_fFramesPerSecond <= 0.0f) return;
    // Real time: spinners keep turning while the game is paused.
    m_dTime += Time::UnscaledDeltaTime();
    const int count = static_cast<int>(m_frames.size());
    // A little slack so that frame times adding up to a whole picture do show it.
    int frame = static_cast<int>(std::floor(m_dTime * m_fFramesPerSecond + 1e-6));
    if (m_bLoop) {
        frame %= count;
    } else if (frame >= count - 1) {
        frame = count - 1;
        m_bPlaying = false;
    }
    if (frame != m_nFrame) {
        m_nFrame = frame;
        Show();
    }
}

void UISpriteAnimation::Show() {
    if (m_frames.empty()) return;
    if (UISprite* sprite = GetComponent<UISprite>()) sprite->Sprite(m_frames[m_nFrame]);
}

}  // namespace engine
