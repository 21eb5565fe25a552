#include "pictures.h"

namespace art {

Canvas DrawIcon()
{
    Canvas c(32, 32, kWhite);
    c.FillEllipse(1, 1, 30, 30, kRed);
    return c;
}

} // namespace art
