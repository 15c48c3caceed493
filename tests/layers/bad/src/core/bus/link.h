#pragma once
// A link that reaches up into the panel: the check must refuse it.
#include "panel/session.h"
