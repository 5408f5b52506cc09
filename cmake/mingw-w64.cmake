# Cross-builds for Windows with Debian's mingw-w64 (the POSIX thread model, so
# that std::thread and friends work). Used through mingw-w64-x86_64.cmake or
# mingw-w64-i686.cmake, which name the target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ETYKIETY_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${ETYKIETY_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ETYKIETY_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ETYKIETY_MINGW_TRIPLE}-windres)

# Libraries and headers come from the target's tree only, programs from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ETYKIETY_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
