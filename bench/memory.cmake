# Peak memory of the host programs, each run in a process of its own (bench/memory_bench.cpp).
add_project_bench(bench_memory SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_bench.cpp)
target_compile_definitions(bench_memory PRIVATE BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_memory dressup-headless)
if(TARGET dressup-desktop)
  add_dependencies(bench_memory dressup-desktop)
endif()
