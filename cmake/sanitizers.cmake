# Checked builds. LEXOR_SANITIZE compiles and links the whole tree with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, both
# stopping at the first report. LEXOR_BUILD_FUZZ adds the libFuzzer targets of
# fuzz/ (clang only, sanitized as well): the libraries under test carry
# libFuzzer's coverage hooks (fuzz/CMakeLists.txt), the fuzz targets link it.
# Both options are declared with the others in the top CMakeLists.txt.

if(LEXOR_BUILD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LEXOR_BUILD_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()

if(LEXOR_SANITIZE OR LEXOR_BUILD_FUZZ)
  set(lexor_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  # Frame pointers for whole stack traces; the standard library's bounds checks
  # catch what lies inside a vector's capacity, where ASan sees nothing.
  add_compile_options(${lexor_sanitizers} -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${lexor_sanitizers})

  # The run-time options for every program that CTest starts, unless the
  # caller has set its own: stop at the first report, find leaks, and print
  # the stack of an undefined-behaviour report.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_env.cmake.in ${CMAKE_BINARY_DIR}/sanitizer_env.cmake @ONLY)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_BINARY_DIR}/sanitizer_env.cmake)
endif()
