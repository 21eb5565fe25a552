#pragma once

#include <QString>

namespace regfile {

// The descriptor of this process that `path` names through the descriptor
// links of /proc (/dev/stdout, /dev/stdin, /dev/fd/N, /proc/self/fd/N, or
// a link to one of them), or -1 when it names none. What such a name leads
// to is the file the descriptor has open, with the descriptor's own offset
// and mode (a file opened for appending, a pipe that has no other name):
// it is read or written through that descriptor, never opened anew or
// replaced.
int DescriptorNamedBy(const QString& path);

} // namespace regfile
