# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and std::mutex need). Programs are linked
# statically: a single .exe to ship, no DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RIZUVOR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RIZUVOR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RIZUVOR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RIZUVOR_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RIZUVOR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine on the build machine.
find_program(RIZUVOR_WINE wine)
if(RIZUVOR_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RIZUVOR_WINE})
endif()
