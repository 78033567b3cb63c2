#include "core/steps.h"
#include <library/filme.h>  // against the layers
