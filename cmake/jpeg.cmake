# libjpeg (6b interface, library version 62) as the target tapesto_jpeg.
# Linux: the system's libjpeg62-turbo.
add_library(tapesto_jpeg INTERFACE)
if(NOT WIN32)
  find_package(JPEG REQUIRED)
  target_link_libraries(tapesto_jpeg INTERFACE JPEG::JPEG)
endif()
