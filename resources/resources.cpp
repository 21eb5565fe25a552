// The resources of this library are compiled in by qt_add_resources; this
// file only gives the library a translation unit of its own.
namespace pelloway_resources {
int linked = 0;
}
