#pragma once
// The track contact belongs to the level world (the terrain tracks draw it); vehicles fill it.
#include "game/world/TrackContact.h"
