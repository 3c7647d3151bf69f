# Warnings for the project's own targets.
function(quiltara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A static library of the project: sources relative to the calling folder, the project root on
# the include path (headers are included as "platform/base/...", "engine/...").
function(quiltara_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  quiltara_warnings(${target})
endfunction()
