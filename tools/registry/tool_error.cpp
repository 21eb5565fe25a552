#include "tools/registry/tool_error.h"

#include <cstdio>

namespace regfile {

void PrintError(const QString& message)
{
    std::fprintf(stderr, "pelloway-registry: %s\n", message.toLocal8Bit().constData());
}

} // namespace regfile
