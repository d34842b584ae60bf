# Every library comes from the system (Debian packages installed by scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
