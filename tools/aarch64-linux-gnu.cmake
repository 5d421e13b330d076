# Toolchain for 64-bit ARM Linux (the phone's CPU): Debian's cross compiler with the arm64
# (multiarch) -dev packages, programs run under qemu's user-mode emulator. tools/cross-setup.sh
# installs all of it; ./dev cross arm64 uses it through the arm64-* presets.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# What runs at build time (artgen, soundgen, the test discovery) and the tests themselves go
# through the emulator. No library prefix (-L / QEMU_LD_PREFIX): the cross toolchain's loader
# with the multiarch C library hangs every program that starts a second thread; the arm64
# programs find their loader and libraries in the multiarch folders as on a real machine.
find_program(DRESSUP_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DRESSUP_QEMU_AARCH64})

# pkg-config reads only the arm64 .pc files: left alone it hands out the machine's x86 ones,
# and the link silently takes the x86 libraries' paths.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
