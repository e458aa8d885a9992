# Reading the Windows resource scripts (resources/*.rc) that name the program's resources; each
# backend gets them into the executable its own way (prism_platform_resources).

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
