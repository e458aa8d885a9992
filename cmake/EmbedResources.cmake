# Embeds the RCDATA entries of Windows resource scripts into a target, so that the same script
# that feeds the Windows resource compiler names the resources the SDL platform layer finds.

set(PRISM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesScript.cmake)

# Lists the files named by the RCDATA lines of an .rc script, as absolute paths.
function(prism_rcdata_files rc_file out_var)
  file(STRINGS ${rc_file} lines REGEX "^[A-Za-z_][A-Za-z0-9_]*[ \t]+RCDATA[ \t]+\"")
  get_filename_component(rc_dir ${rc_file} DIRECTORY)
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[A-Za-z_][A-Za-z0-9_]*[ \t]+RCDATA[ \t]+\"([^\"]+)\".*$" "\\1" path "${line}")
    get_filename_component(path ${path} ABSOLUTE BASE_DIR ${rc_dir})
    list(APPEND files ${path})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

function(prism_embed_resources target)
  set(rc_files ${ARGN})
  set(depends ${rc_files} ${PRISM_EMBED_SCRIPT})
  foreach(rc IN LISTS rc_files)
    prism_rcdata_files(${rc} data_files)
    list(APPEND depends ${data_files})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  string(REPLACE ";" "|" rc_arg "${rc_files}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DRC_FILES=${rc_arg} -DOUTPUT=${output} -P ${PRISM_EMBED_SCRIPT}
    DEPENDS ${depends}
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
