# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain (the posix thread model,
# windres for the resource script) and finds libraries only for that target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PRISM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PRISM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PRISM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PRISM_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${PRISM_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${PRISM_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")

# Libraries, headers and packages come only from the target's roots: those the caller names
# (-DCMAKE_FIND_ROOT_PATH=<prefix> for the locally built libjpeg-turbo and libpng), then the
# toolchain's own, where zlib from libz-mingw-w64-dev lives. Build tools come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PRISM_MINGW_TRIPLET})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

