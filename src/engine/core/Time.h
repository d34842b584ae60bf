// Frame time, the fixed step, game time and the frame count of the running engine.
#pragma once

namespace engine {

struct TimeState {
    float deltaTime = 0.0f;          // scaled duration of the current frame
    float unscaledDeltaTime = 0.0f;  // real duration of the current frame, capped
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double time = 0.0;       // game time at the start of this frame
    double fixedTime = 0.0;  // game time of the last fixed step
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;  // from the wall clock
    int frameCount = 0;
    bool inFixedStep = false;
};

// Read access to the running engine's clocks; inside a fixed step DeltaTime() is the step.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void TimeScale(float scale);
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    // The wall clock's time, seconds since the Unix epoch.
    static double WallNow();
    static int FrameCount();

    static const TimeState& State();
};

}  // namespace engine
