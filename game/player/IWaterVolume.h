#pragma once
// The water volume is a course object (game/world); the player reads it through this.
#include "game/world/IWaterVolume.h"
