#include "core/steps.h"
#include "designs/wellcome.h"  // against the layers
#include <designs/wellcome.h>  // against the layers
#include "../designs/wellcome.h"  // against the layers
#include "./../library/filme.h"  // against the layers
#include "../tests/support/fakes.h"  // against the layers
#include "../../outside.h"  // against the layers
