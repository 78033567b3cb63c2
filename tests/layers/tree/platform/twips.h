#pragma once
#include "platform/forms/form.h"
#include <core/steps.h>  // against the layers
