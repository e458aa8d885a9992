# Writes OUTPUT in the format of sha256sum: one line "<SHA-256>  <file name>" for each of FILES,
# named without their folder, so that `sha256sum -c` checks them where they were downloaded.
# Run as a script: cmake -DOUTPUT=<file> -DFILES=<file;file...> -P Checksums.cmake

set(lines "")
foreach(path IN LISTS FILES)
  file(SHA256 ${path} hash)
  get_filename_component(name ${path} NAME)
  string(APPEND lines "${hash}  ${name}\n")
endforeach()
file(WRITE ${OUTPUT}.partial "${lines}")
file(RENAME ${OUTPUT}.partial ${OUTPUT})
