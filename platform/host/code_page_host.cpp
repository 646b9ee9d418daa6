#include "platform/system.h"

namespace tapesto {

CodePage SystemCodePage() { return CodePage(kUtf8); }

}  // namespace tapesto
