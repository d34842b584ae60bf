// The wall clock behind an interface: the desktop reads the system clock, while tests and
// headless runs use a clock that the engine advances with the frames.
#pragma once

namespace engine {

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Seconds since the Unix epoch (UTC), with a fractional part.
    virtual double Now() const = 0;
    // Called by the engine with each frame's real duration.
    virtual void Advance(double seconds) = 0;
};

class SystemWallClock final : public WallClock {
  public:
    double Now() const override;
    void Advance(double) override {}
};

// Starts at a given instant and moves only when advanced.
class SteppedWallClock final : public WallClock {
  public:
    explicit SteppedWallClock(double start) : m_now(start) {}
    double Now() const override { return m_now; }
    void Advance(double seconds) override { m_now += seconds; }
    void Set(double now) { m_now = now; }

  private:
    double m_now;
};

}  // namespace engine
