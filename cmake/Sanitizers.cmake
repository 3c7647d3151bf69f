if(QUILTARA_SANITIZE)
  # Applied globally so that every object of the project and its tests carries the checks.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
