include(CheckCXXSourceCompiles)

# A sanitizer option the compiler accepts (compiling and linking), appended to the list named
# by out; others are left out, so one list serves gcc and clang.
function(quiltara_sanitizer_if_offered out flag)
  string(MAKE_C_IDENTIFIER "quiltara_has${flag}" var)
  set(CMAKE_REQUIRED_FLAGS "${flag}")
  set(CMAKE_REQUIRED_LINK_OPTIONS "${flag}")
  check_cxx_source_compiles("int main() { return 0; }" ${var})
  if(${var})
    set(${out} ${${out}} ${flag} PARENT_SCOPE)
  endif()
endfunction()

if(QUILTARA_SANITIZE OR QUILTARA_FUZZ)
  # Applied globally so that every object of the project and its tests carries the checks.
  set(sanitizers -fsanitize=address,undefined)
  # Checks that not every compiler counts in "undefined": a float converted to an integer
  # type it does not fit, and the integer checks.
  quiltara_sanitizer_if_offered(sanitizers -fsanitize=float-cast-overflow)
  quiltara_sanitizer_if_offered(sanitizers -fsanitize=signed-integer-overflow,shift,integer-divide-by-zero)
  quiltara_sanitizer_if_offered(sanitizers -fsanitize=implicit-signed-integer-truncation)
  if(QUILTARA_FUZZ)
    # libFuzzer's coverage; its main is linked into the fuzz targets alone.
    list(APPEND sanitizers -fsanitize=fuzzer-no-link)
    add_compile_options(-O1 -g)
  endif()
  add_compile_options(${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${sanitizers})
endif()
