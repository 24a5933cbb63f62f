// The application's results: the one shape of base, under the name the application uses.
#pragma once

#include "base/result.h"
