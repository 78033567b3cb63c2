#include "designs/wellcome.h"
#include "library/filme.h"
#include "bench/benchsupport.h"  // against the layers
