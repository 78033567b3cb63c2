#include "platform/webview.h"
#include "core/steps.h"  // against the layers
