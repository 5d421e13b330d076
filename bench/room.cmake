add_project_bench(bench_room SOURCES ${CMAKE_CURRENT_LIST_DIR}/room_bench.cpp LIBS game)
if(TARGET art_pack)
  add_dependencies(bench_room art_pack)
endif()
