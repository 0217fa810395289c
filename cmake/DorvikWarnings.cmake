# Warning set shared by every target of the project.
add_library(dorvik_warnings INTERFACE)
target_compile_options(dorvik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(DORVIK_WERROR)
  target_compile_options(dorvik_warnings INTERFACE -Werror)
endif()
if(DORVIK_SANITIZE)
  # float-cast-overflow is not part of "undefined": a double too large for an
  # int (an item number, a day number) must stop the run, too.
  target_compile_options(dorvik_warnings INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(dorvik_warnings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
