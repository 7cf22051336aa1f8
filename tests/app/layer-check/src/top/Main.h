#pragma once
// Outside every library: may include anything.
#include "high/High.h"
