// How fast a play scene's stage runs: stopped dead while the run is paused (no physics step,
// no hazard, no timed sequence moves), slowed for a moment when the creature dies, at full
// speed otherwise. The time scale is the engine's, so the scene puts it back on leaving.
#pragma once

class PlayClock {
  public:
    // The slow motion of a death: this share of full speed, for this long in real seconds.
    static constexpr float DEATH_SCALE = 0.3f;
    static constexpr float DEATH_SECONDS = 0.6f;

    void Freeze();
    // Full speed again; answers the real seconds the freeze lasted, which a race clock on
    // the wall clock leaves out (0 when it was not frozen).
    double Thaw();
    bool IsFrozen() const { return m_bFrozen; }
    // Slows the stage down for DEATH_SECONDS of real time; a freeze meanwhile wins.
    void SlowDown();
    bool IsSlow() const { return m_fSlowLeft > 0.0f; }
    // Counts the slow motion down; called every frame.
    void Update();
    // Full speed, whatever was going on.
    void Reset();

  private:
    void Apply() const;

    bool m_bFrozen = false;
    double m_dFrozenAt = 0.0;  // wall clock
    float m_fSlowLeft = 0.0f;  // real seconds
};
