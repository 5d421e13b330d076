# The library the Java host loads (libdressup.so): the JNI glue, the game and the engine.
# It is built with the build's own flags: the game and engine libraries it links are, so a
# sanitizer build gives a library that needs the sanitizer runtime preloaded.
dressup_add_jni_library(dressup
  SOURCES ${PROJECT_SOURCE_DIR}/game/shell/host_factory.cpp
  LIBS game)
