// The callbacks a player registers with its engine (ESSetOutCB / ESSetInCB).  Each one forwards
// to the matching event of the player given as the user reference.
#pragma once

#include "elamp.h"

namespace elsounds {

struct EngineCallbacks {
  ESOutputDataProc outputData;
  ESOutputActionProc outputAction;
  ESInputOpenProc inputOpen;
  ESInputCloseProc inputClose;
  ESInputGetSizeProc inputGetSize;
  ESInputSeekProc inputSeek;
  ESInputReadProc inputRead;
};

const EngineCallbacks& PlayerCallbacks();

}  // namespace elsounds
