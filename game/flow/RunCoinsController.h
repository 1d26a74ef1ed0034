#pragma once
// Moved to game/core: the course objects of game/world mark themselves and count coins too.
#include "game/core/RunCoinsController.h"
