#include <QString>
#include <optional>
#include "platform/twips.h"
#include <platform/forms/form.h>
#include "../platform/twips.h"
#include "steps.h"
#include "player/form1.h"
