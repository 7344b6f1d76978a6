# Cross build for arm64 with Debian's cross compiler (crossbuild-essential-arm64) against
# the multiarch :arm64 -dev packages of every dependency; programs built here run under
# qemu-user (tests, and the build's own tools such as png_to_jpeg).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and headers of the arm64 packages, programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the arm64 packages")

# The arm64 loader and libraries of the :arm64 packages lie in the build machine's root.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
