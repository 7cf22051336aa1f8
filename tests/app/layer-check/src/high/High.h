#pragma once
#include "high/part/Part.h"
#include "low/Low.h"
#include "mid/Mid.h"
