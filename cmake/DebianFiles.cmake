# Run by CPack on the staged tree before it packs it: what Debian asks of every package beyond the
# install rules. The copyright and the changelog go to /usr/share/doc/prismhollow, manual pages and
# changelog compressed without a time stamp (gzip -n), so that the same source packs the same.

file(GLOB_RECURSE staged_pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/man/*")
set(doc_dir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/prismhollow")
file(MAKE_DIRECTORY "${doc_dir}")
file(COPY "${CPACK_PRISM_DEBIAN_DIR}/copyright" "${CPACK_PRISM_DEBIAN_DIR}/changelog" DESTINATION "${doc_dir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(file IN LISTS staged_pages ITEMS "${doc_dir}/changelog")
  execute_process(COMMAND gzip -9n "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
