#pragma once
// The makers' information files moved to the foundation, where the HTML page maker reaches
// them too; this name stays for the print and page makers' includes.
#include "app/foundation/makerfiles.h"
