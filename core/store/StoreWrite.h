#pragma once

// Marks the store's writing methods. Every change of stored data goes through
// the core (the profile session and the services beside it), which writes it
// and announces it, so that every window can follow it. The libraries above
// the core are built with QUORVANE_ABOVE_CORE and turn the warning into an
// error: a call from a window, chart or report does not build. The core, the
// tests and the benchmarks still call them.
#ifdef QUORVANE_ABOVE_CORE
#define QUORVANE_STORE_WRITE [[deprecated("changes of stored data go through the session")]]
#else
#define QUORVANE_STORE_WRITE
#endif
