// Flips the UISprite on its object through a list of pictures at a number of frames per
// second (a spinner, a blinking mark), looping or stopping on the last picture.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class UISpriteAnimation : public Component {
  public:
    const std::vector<Sprite>& Frames() const { return m_frames; }
    void Frames(std::vector<Sprite> frames);
    float FramesPerSecond() const { return m_fFramesPerSecond; }
    void FramesPerSecond(float fps) { m_fFramesPerSecond = fps > 0.0f ? fps : 0.0f; }
    bool Loop() const { return m_bLoop; }
    void Loop(bool loop) { m_bLoop = loop; }

    bool IsPlaying() const { return m_bPlaying; }
    void Play() { m_bPlaying = true; }
    void Pause() { m_bPlaying = false; }
    // Back to the first picture, playing.
    void ResetToBeginning();
    int FrameIndex() const { return m_nFrame; }

    void Start() override;
    void Update() override;

  private:
    void Show();

    std::vector<Sprite> m_frames;
    float m_fFramesPerSecond = 30.0f;
    bool m_bLoop = true;
    bool m_bPlaying = true;
    double m_dTime = 0.0;
    int m_nFrame = 0;
};

}  // namespace engine
