// A sim backend with its application object, the way every form-layer test starts.
#pragma once

#include "forms/Application.h"
#include "forms/sim/SimBackend.h"

struct SimApp {
  forms::sim::SimBackend sim;
  forms::TApplication app{sim, L"pinewink"};
};
