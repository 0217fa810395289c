# Fails when a core file includes a header from a folder that comes after its
# own in the layer order. Run as: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
#
# Layer order: trim, actuator and sheets are siblings and may not use each other.
set(index 0)
foreach(layer IN ITEMS platform reference models item sizing trim actuator sheets pdf wizard exchange quotes update)
  if(layer STREQUAL "actuator" OR layer STREQUAL "sheets")
    set(rank_${layer} ${rank_trim})
  else()
    set(rank_${layer} ${index})
    math(EXPR index "${index} + 1")
  endif()
endforeach()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(source IN LISTS sources)
  get_filename_component(stem ${source} NAME)
  string(REGEX MATCH "^[^/]+" own ${source})
  if(stem MATCHES "^f" OR NOT DEFINED rank_${own})
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" used "${line}")
    if(NOT DEFINED rank_${used} OR used STREQUAL own)
      continue()
    endif()
    if(NOT rank_${used} LESS rank_${own})
      string(APPEND faults "  ${source} (${own}) includes ${used}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Core files include headers from later layers:\n${faults}"
    "Order: platform, reference, models, item, sizing, trim / actuator / sheets, pdf, wizard, exchange, quotes, update.")
endif()
