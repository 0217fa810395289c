# Every walkthrough picture the user guide shows must be one the walkthrough
# test took in this run and one copied beside the guide (make docs), so the
# guide never shows a step the program no longer takes.
# Variables: GUIDE (docs/user-guide.md), SHOTS (the artefacts folder).
file(READ "${GUIDE}" text)
string(REGEX MATCHALL "images/walkthrough_[0-9][0-9]_[a-z_]+\\.png" pictures "${text}")
if(NOT pictures)
  message(FATAL_ERROR "${GUIDE} shows no walkthrough picture")
endif()
get_filename_component(docs "${GUIDE}" DIRECTORY)
set(missing "")
foreach(picture IN LISTS pictures)
  get_filename_component(name "${picture}" NAME)
  if(NOT EXISTS "${SHOTS}/${name}")
    string(APPEND missing "\n  ${name}: the walkthrough no longer takes this step")
  elseif(NOT EXISTS "${docs}/${picture}")
    string(APPEND missing "\n  ${name}: not copied beside the guide (make docs)")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "The user guide shows pictures it cannot have:${missing}")
endif()
