# Read by ctest before it starts any test. Every test, and every program a
# test starts, runs in the C.UTF-8 locale: Qt needs a UTF-8 locale and, where
# none is set, says on standard error that it switched to one, which the
# tests that compare a tool's standard error would read; and messages such as
# strerror's stay the same whatever the machine's language.
set(ENV{LC_ALL} C.UTF-8)
