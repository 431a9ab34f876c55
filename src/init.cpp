// The library's initialisation hook, which R finds by name when it loads the
// package; everything it does lives in the host layer.
#include "host/registration.h"

extern "C" void R_init_gridstat(DllInfo* dll) { gridstat::host::register_routines(dll); }
