# Cross-building for 64-bit Arm on Debian, with multiarch instead of a
# sysroot: the compilers of crossbuild-essential-arm64, the arm64 libraries
# of the :arm64 packages, and Qt's tools (moc, rcc, uic) from the build
# machine's own Qt packages.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Programs run on the build machine; libraries and headers are the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /)

# The build machine's pkg-config, reading the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The build machine's Qt, for the tools its CMake packages describe.
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt prefix")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake CACHE PATH
    "The build machine's Qt CMake packages")

# Tests and build steps that run a target program go through the user-mode
# emulator, so no kernel support for foreign binaries is needed.
find_program(PELLUMARA_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(PELLUMARA_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PELLUMARA_QEMU_AARCH64})
endif()
