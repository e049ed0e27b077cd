# Whether std::thread works in this build. MinGW's win32 thread model has
# none (its libstdc++ has no gthreads); there the tool's WorkInOrder
# (tools/platform/in_order.h) works on the calling thread. The code asks
# BREVANE_HAS_THREADS, 1 or 0, which the target brevane_threads passes on,
# and never which C++ library it was built with.
find_package(Threads REQUIRED)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LIBRARIES Threads::Threads)
check_cxx_source_compiles("#include <thread>
int main() {
    std::thread worker([] {});
    worker.join();
}" BREVANE_STD_THREAD_WORKS)
unset(CMAKE_REQUIRED_LIBRARIES)
add_library(brevane_threads INTERFACE)
target_link_libraries(brevane_threads INTERFACE Threads::Threads)
target_compile_definitions(brevane_threads INTERFACE BREVANE_HAS_THREADS=$<BOOL:${BREVANE_STD_THREAD_WORKS}>)
