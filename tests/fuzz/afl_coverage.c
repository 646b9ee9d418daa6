/* Edge coverage for afl-fuzz from GCC's own instrumentation (-fsanitize-coverage=trace-pc):
   GCC calls this at the start of every basic block, and it marks the edge from the block
   before, as afl's own instrumentation does. afl++'s runtime supplies the shared map and
   the fork server. Build with -no-pie, so that block addresses, and so the map, are the
   same in every run. */
#include <stdint.h>

extern uint8_t* __afl_area_ptr;

#define MAP_SIZE (1u << 16)

static __thread uintptr_t previous;

void __sanitizer_cov_trace_pc(void) {
  uintptr_t block = (uintptr_t)__builtin_return_address(0);
  block = (block >> 4) ^ (block << 8);
  __afl_area_ptr[(block ^ previous) & (MAP_SIZE - 1)]++;
  previous = block >> 1;
}
