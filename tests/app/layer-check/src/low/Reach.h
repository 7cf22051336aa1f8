#pragma once
#include "low/Low.h"
// Reaches up a layer.
#include "mid/Mid.h"
