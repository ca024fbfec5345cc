# Small helpers so each folder's CMakeLists.txt stays a few lines long.

# fw_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR
# (an interface library while DIR has none yet), with the project root on the
# include path so headers are named "gif/GIFImage.h", "platform/bitmap/FrameBitmap.h".
function(fw_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# fw_test(NAME DIR [RESOURCE_LOCK LOCK] [DEPS ...]): one GoogleTest program of every .cpp in DIR.
# Tests run offscreen and find the built programs and LibAV/ through FW_BIN_DIR.
# Programs whose tests start processes the others may look for take a RESOURCE_LOCK,
# so CTest never runs two of them at once.
function(fw_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "RESOURCE_LOCK" "")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${arg_UNPARSED_ARGUMENTS})
  set(lock "")
  if(arg_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  target_compile_definitions(${name} PRIVATE
    FW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FW_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    FW_FIXTURE_DIR="${CMAKE_BINARY_DIR}/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 ${lock})
endfunction()
