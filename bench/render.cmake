add_project_bench(bench_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/phone_bench.cpp
          ${CMAKE_CURRENT_LIST_DIR}/label_bench.cpp
  LIBS engine headless_runner)
# The screens are drawn from the art pack this build makes.
if(TARGET art_pack)
  add_dependencies(bench_render art_pack)
endif()
