/*
 * Returns argv unchanged: on the host it is used as it comes.
 */
#include "tools/utf8_arguments.h"

namespace tapesto {

char** Utf8Arguments(int, char** argv) { return argv; }

}  // namespace tapesto
