# Cross-building for 64-bit ARM Linux with Debian's aarch64-linux-gnu compiler.
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DQB_ARM64_SYSROOT=/path/to/sysroot -DQB_HOST_TOOLS=build
#
# QB_ARM64_SYSROOT: a folder holding the ARM64 libraries as a Debian root holds
# them (usr/include, usr/lib/aarch64-linux-gnu); scripts/test-arm64.sh fills one.
# QB_HOST_TOOLS: a native build of this project, whose content pipeline programs
# the cross build runs (see tools/CMakeLists.txt).
# Programs of the build (the tests and their discovery) run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The toolchain file is read again by every try_compile: pass the choice on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QB_ARM64_SYSROOT)
set(QB_ARM64_SYSROOT "${QB_ARM64_SYSROOT}" CACHE PATH "Root of the ARM64 libraries")
if(NOT EXISTS "${QB_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "QB_ARM64_SYSROOT='${QB_ARM64_SYSROOT}' holds no usr/lib/aarch64-linux-gnu")
endif()

find_program(QB_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(NOT QB_QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64-static not found: install Debian's qemu-user-static")
endif()

set(CMAKE_SYSROOT "${QB_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${QB_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${QB_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${QB_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${QB_ARM64_SYSROOT}/usr/share/pkgconfig")

# -L: the ARM64 loader and libraries are looked up in the sysroot first.
set(CMAKE_CROSSCOMPILING_EMULATOR "${QB_QEMU_AARCH64};-L;${QB_ARM64_SYSROOT}")
