# Lists every #include <...> under src/game and src/platform and accepts only
# the C++ standard library and glm: game and platform code reach every other
# library through the engine's API. Run by the SystemHeaderAllowList test:
#   cmake -DSOURCE_DIR=... -P tests/build/SystemHeadersAllowed.cmake
set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
  concepts condition_variable coroutine deque exception execution expected filesystem
  format forward_list fstream functional future initializer_list iomanip ios iosfwd
  iostream istream iterator latch limits list locale map memory memory_resource mutex
  new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
  semaphore set shared_mutex source_location span sstream stack stdexcept stop_token
  streambuf string string_view syncstream system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/game/* ${SOURCE_DIR}/src/platform/*)
set(refused "")
foreach(file ${sources})
  if(NOT file MATCHES "\\.(h|hpp|cpp|def|inl)$")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
    if(header MATCHES "^glm/")
      continue()
    endif()
    list(FIND standard_headers "${header}" found)
    if(found EQUAL -1)
      file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
      string(APPEND refused "  ${where}: <${header}>\n")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "game and platform code include only the standard library and glm; "
    "reach other libraries through (or add) an engine API:\n${refused}")
endif()
message(STATUS "game and platform code include only the standard library and glm")
