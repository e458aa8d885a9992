# Script mode (prism_platform_resources): writes a C++ table of every RCDATA resource in RC_FILES
# ('|'-separated) to OUTPUT.
string(REPLACE "|" ";" rc_files "${RC_FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(rc IN LISTS rc_files)
  get_filename_component(rc_dir ${rc} DIRECTORY)
  file(STRINGS ${rc} lines REGEX "^[A-Za-z_][A-Za-z0-9_]*[ \t]+RCDATA[ \t]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+RCDATA.*$" "\\1" name "${line}")
    string(REGEX REPLACE "^[A-Za-z_][A-Za-z0-9_]*[ \t]+RCDATA[ \t]+\"([^\"]+)\".*$" "\\1" path "${line}")
    get_filename_component(path ${path} ABSOLUTE BASE_DIR ${rc_dir})
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" hex_length)
    if(hex_length EQUAL 0)
      string(APPEND entries "    {\"${name}\", nullptr, 0},\n")
    else()
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      string(APPEND arrays "const unsigned char resource${index}[] = {${bytes}};\n")
      string(APPEND entries "    {\"${name}\", resource${index}, sizeof resource${index}},\n")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from the resource scripts; do not edit.
#include \"app/platform/sdl/sdl_resources.h\"

namespace {
${arrays}}  // namespace

const EmbeddedResource embeddedResources[] = {
${entries}    {nullptr, nullptr, 0},
};
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
