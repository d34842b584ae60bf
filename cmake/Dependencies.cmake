# Every library comes from the system (Debian packages installed by scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(pugixml REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)

# liblzf is only a peer measured beside our own code in tests and benchmarks.
find_path(LZF_INCLUDE_DIR lzf.h PATH_SUFFIXES liblzf REQUIRED)
find_library(LZF_LIBRARY lzf REQUIRED)

# Settings files and analytics lines of the platform stand-ins are JSON.
find_package(nlohmann_json REQUIRED)

# Box2D from Debian ships no CMake or pkg-config file.
find_path(BOX2D_INCLUDE_DIR box2d/box2d.h REQUIRED)
find_library(BOX2D_LIBRARY box2d REQUIRED)

# The matchmaking service and its client speak HTTP + JSON; Debian builds cpp-httplib as a
# library, so its flags (the TLS and compression it was built with) come from pkg-config and
# must match. Several tekko-server processes share their matches through Redis.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
