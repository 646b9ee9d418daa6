# libjpeg (6b interface, library version 62) as the target tapesto_jpeg.
# Linux: the system's libjpeg62-turbo.
# Windows: libjpeg-turbo from third_party/libjpeg-turbo (scripts/setup fetches it), built
# statically with the same toolchain, so that tapesto.exe needs no DLL.
# Fuzzing (TAPESTO_FUZZ): the same source built here with the sanitizers and the fuzzer's
# coverage, so that the fuzzer sees inside the decoder; plain C, no SIMD.
add_library(tapesto_jpeg INTERFACE)
if(NOT WIN32 AND NOT TAPESTO_FUZZ)
  find_package(JPEG REQUIRED)
  target_link_libraries(tapesto_jpeg INTERFACE JPEG::JPEG)
  return()
endif()

include(ExternalProject)

set(TAPESTO_JPEG_SOURCE ${CMAKE_SOURCE_DIR}/third_party/libjpeg-turbo)
if(NOT EXISTS ${TAPESTO_JPEG_SOURCE}/jpeglib.h)
  message(FATAL_ERROR "libjpeg-turbo's source is missing in ${TAPESTO_JPEG_SOURCE}: run scripts/setup")
endif()

set(TAPESTO_JPEG_PREFIX ${CMAKE_BINARY_DIR}/libjpeg-turbo)
set(TAPESTO_JPEG_INSTALL ${TAPESTO_JPEG_PREFIX}/install)
set(TAPESTO_JPEG_LIBRARY ${TAPESTO_JPEG_INSTALL}/lib/libjpeg.a)

if(TAPESTO_FUZZ)
  string(JOIN " " fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all
         -fno-omit-frame-pointer ${TAPESTO_FUZZ_COVERAGE})
  # Only the fuzz targets supply the coverage hook, so the library's own checks compile
  # without linking, and of its programs only the library is built.
  set(TAPESTO_JPEG_VARIANT -DWITH_SIMD=OFF "-DCMAKE_C_FLAGS=${fuzz_flags}"
      -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DRIGHT_SHIFT_IS_UNSIGNED=0)
  set(TAPESTO_JPEG_BUILD_TARGET --target jpeg-static)
  set(TAPESTO_JPEG_INSTALL_COMMAND
    INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${TAPESTO_JPEG_INSTALL}/lib
    COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a ${TAPESTO_JPEG_INSTALL}/lib/
    COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/jconfig.h <SOURCE_DIR>/jerror.h
            <SOURCE_DIR>/jmorecfg.h <SOURCE_DIR>/jpeglib.h ${TAPESTO_JPEG_INSTALL}/include/)
else()
  find_program(TAPESTO_NASM nasm REQUIRED)
  set(TAPESTO_JPEG_VARIANT -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
      -DCMAKE_ASM_NASM_COMPILER=${TAPESTO_NASM} -DWITH_SIMD=ON -DREQUIRE_SIMD=ON)
endif()
# Its own build does not share the outer build's job limit; these machines are shared.
set(TAPESTO_JPEG_JOBS 2 CACHE STRING "Parallel jobs for building libjpeg-turbo")

# Size: one section per function and datum, so that the link drops the encoder and the
# library's other unused parts (the program links with --gc-sections). Its error messages
# are never formatted, so msvcrt's stdio does instead of MinGW's own, which is larger.
set(TAPESTO_JPEG_C_FLAGS "-ffunction-sections -fdata-sections -D__USE_MINGW_ANSI_STDIO=0")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # 32-bit Windows unwinds C++ exceptions with DWARF tables, and the linker keeps every
  # table with the code it names, so the library's unused code could not be dropped. No
  # exception ever passes through libjpeg (its errors come back by longjmp, which on
  # 32-bit Windows needs no tables), so it goes without them. 64-bit Windows needs them
  # for longjmp and keeps them.
  string(APPEND TAPESTO_JPEG_C_FLAGS " -fno-asynchronous-unwind-tables -fno-unwind-tables")
endif()

ExternalProject_Add(libjpeg_turbo
  SOURCE_DIR ${TAPESTO_JPEG_SOURCE}
  PREFIX ${TAPESTO_JPEG_PREFIX}
  CMAKE_ARGS
    ${TAPESTO_JPEG_VARIANT}
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_C_FLAGS=${TAPESTO_JPEG_C_FLAGS}"
    -DCMAKE_INSTALL_PREFIX=${TAPESTO_JPEG_INSTALL}
    -DENABLE_SHARED=OFF
    -DENABLE_STATIC=ON
    -DWITH_JPEG7=OFF
    -DWITH_JPEG8=OFF
    -DWITH_TURBOJPEG=OFF
    -DWITH_JAVA=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${TAPESTO_JPEG_JOBS}
                ${TAPESTO_JPEG_BUILD_TARGET}
  ${TAPESTO_JPEG_INSTALL_COMMAND}
  BUILD_BYPRODUCTS ${TAPESTO_JPEG_LIBRARY}
  UPDATE_COMMAND ""
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_INSTALL ON
  LOG_OUTPUT_ON_FAILURE ON)

# An imported target needs its include folder at configure time.
file(MAKE_DIRECTORY ${TAPESTO_JPEG_INSTALL}/include)
add_library(tapesto_libjpeg_static STATIC IMPORTED GLOBAL)
set_target_properties(tapesto_libjpeg_static PROPERTIES
  IMPORTED_LOCATION ${TAPESTO_JPEG_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TAPESTO_JPEG_INSTALL}/include)
add_dependencies(tapesto_libjpeg_static libjpeg_turbo)
target_link_libraries(tapesto_jpeg INTERFACE tapesto_libjpeg_static)
