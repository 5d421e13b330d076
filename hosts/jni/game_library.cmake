# The library the Java host loads (libdressup.so): the JNI glue, the game and the engine.
# It is built with the build's own flags: the game and engine libraries it links are, so a
# sanitizer build gives a library that needs the sanitizer runtime preloaded.
dressup_add_jni_library(dressup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_host_app.cpp
  LIBS game host_common)
