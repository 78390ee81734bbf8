# Run by CPack on the staged files of the .deb, before it packs them (CPACK_PRE_BUILD_SCRIPTS):
# what Debian asks of a package and only a package needs, so that building and playing need
# no help2man. Fails the package when a step fails.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(stage ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(debian ${CPACK_TORVANE_SOURCE_DIR}/packaging/debian)
set(doc ${stage}/share/doc/${CPACK_PACKAGE_NAME})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Torvane package: ${ARGN} failed (${result}): ${error}")
  endif()
endfunction()

# gzip -9n: the best compression, and no name or time stamp, so the same input packs the same.
function(compress source target)
  get_filename_component(folder ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  run(gzip -9nc ${source} OUTPUT_FILE ${target})
endfunction()

# Copies, not file(INSTALL): CPack's DESTDIR would move those into a staging folder inside this one.
file(MAKE_DIRECTORY ${stage}/share/lintian/overrides)
run(${CMAKE_COMMAND} -E copy ${debian}/copyright ${doc}/copyright)
run(${CMAKE_COMMAND} -E copy ${debian}/lintian-overrides ${stage}/share/lintian/overrides/${CPACK_PACKAGE_NAME})
compress(${debian}/changelog ${doc}/changelog.Debian.gz)
# The copyright file holds the licence as Debian wants it.
file(REMOVE ${doc}/LICENSE)

# CPack strips the program; the compiler's notes go too, as Debian's own strip does.
find_program(strip strip)
run(${strip} --remove-section=.comment --remove-section=.note ${stage}/${CPACK_TORVANE_BINARY})

# The manual page says what the packaged program's own --help and --version say.
find_program(help2man help2man)
if(NOT help2man)
  message(FATAL_ERROR "Torvane package: help2man is missing (tools/setup.sh --test installs it)")
endif()
set(page ${CPACK_TEMPORARY_DIRECTORY}/torvane.6)
run(${help2man} --section=6 --no-info --name=${CPACK_PACKAGE_DESCRIPTION_SUMMARY} --output=${page}
    ${stage}/${CPACK_TORVANE_BINARY})
compress(${page} ${stage}/share/man/man6/torvane.6.gz)
file(REMOVE ${page})
