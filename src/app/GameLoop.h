// Runs the game: builds the engine, opens the window (or not), and drives the frames.
#pragma once

#include "app/LaunchOptions.h"

// Returns the process exit code.
int RunGame(const LaunchOptions& options);
