#pragma once
#include "../steps.h"
#include "../../library/filme.h"  // against the layers
#include <support/fakes.h>  // against the layers
