#pragma once

#include <QString>

namespace regfile {

// One line on standard error, named by the tool: "pelloway-registry: ...".
void PrintError(const QString& message);

} // namespace regfile
