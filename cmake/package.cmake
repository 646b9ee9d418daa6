# The release archive, tapesto-<version>-win32.zip (win64 from the 64-bit build): one folder
# tapesto\ with the stripped tapesto.exe, help.chm and readme.txt, and nothing else.
# scripts/release makes it; so does `cpack --config <build>/CPackConfig.cmake`.
if(NOT WIN32)
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# readme.txt is for Japanese Windows: Shift-JIS (code page 932) with CR LF. Its source is
# UTF-8; a character without a Shift-JIS form fails the build instead of turning into "?".
set(TAPESTO_README_SOURCE ${CMAKE_BINARY_DIR}/dist/readme.utf8.txt)
set(TAPESTO_README ${CMAKE_BINARY_DIR}/dist/readme.txt)
configure_file(${CMAKE_SOURCE_DIR}/dist/readme.txt.in ${TAPESTO_README_SOURCE} @ONLY)
add_custom_command(
  OUTPUT ${TAPESTO_README}
  COMMAND Python3::Interpreter -c
    "import sys; text = open(sys.argv[1], encoding='utf-8').read(); open(sys.argv[2], 'w', encoding='cp932', newline='\\r\\n').write(text)"
    ${TAPESTO_README_SOURCE} ${TAPESTO_README}
  DEPENDS ${TAPESTO_README_SOURCE}
  COMMENT "Writing readme.txt in Shift-JIS"
  VERBATIM)

# Everything the archive holds, built.
add_custom_target(tapesto_release_files ALL DEPENDS ${TAPESTO_README})
add_dependencies(tapesto_release_files tapesto)

# help.chm is built beside tapesto.exe by its own target, wherever that is defined.
function(tapesto_release_needs_help)
  if(TARGET tapesto_help)
    add_dependencies(tapesto_release_files tapesto_help)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tapesto_release_needs_help)

install(TARGETS tapesto RUNTIME DESTINATION tapesto)
install(FILES $<TARGET_FILE_DIR:tapesto>/help.chm ${TAPESTO_README} DESTINATION tapesto)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TAPESTO_PACKAGE_SYSTEM win64)
else()
  set(TAPESTO_PACKAGE_SYSTEM win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tapesto)
set(CPACK_PACKAGE_VENDOR "")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME ${TAPESTO_PACKAGE_SYSTEM})
set(TAPESTO_PACKAGE_FILE_NAME tapesto-${PROJECT_VERSION}-${TAPESTO_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${TAPESTO_PACKAGE_FILE_NAME})
# The folder inside the archive is tapesto\, not the archive's own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
