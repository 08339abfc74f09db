// The tree picture that both layouts store: the same bitmap as the ornament's first frame.
#pragma once

#include "forms/Graphics.h"

forms::TBitmap StoredTreePicture();
