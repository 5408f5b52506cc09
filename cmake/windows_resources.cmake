# The Windows resources of etykiety.exe (app/etykiety.rc): the icon that
# scripts/make_icon draws, the version information of the project's version
# and of packaging/copyright, and the application manifest.
enable_language(RC)

set(ETYKIETY_FILE_DESCRIPTION "Writes the label data file of an order")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ETYKIETY_MANIFEST_ARCHITECTURE amd64)
else()
  set(ETYKIETY_MANIFEST_ARCHITECTURE x86)
endif()
set(ETYKIETY_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)

# "Copyright: 2026 the etykiety developers": the years, then the holder.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright copyright_line REGEX "^Copyright: " LIMIT_COUNT 1)
if(NOT copyright_line MATCHES "^Copyright: *([0-9, -]+[0-9]) +(.+)$")
  message(FATAL_ERROR "packaging/copyright has no \"Copyright: YEARS HOLDER\" line")
endif()
set(ETYKIETY_COPYRIGHT_YEARS "${CMAKE_MATCH_1}")
set(ETYKIETY_COPYRIGHT_HOLDER "${CMAKE_MATCH_2}")

set(resources ${CMAKE_BINARY_DIR}/resources)
configure_file(${PROJECT_SOURCE_DIR}/app/etykiety_resources.h.in ${resources}/etykiety_resources.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/etykiety.manifest.in ${resources}/etykiety.exe.manifest @ONLY)
add_custom_command(OUTPUT ${resources}/etykiety.ico
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make_icon ${resources}/etykiety.ico
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make_icon
  COMMENT "Drawing the program's icon"
  VERBATIM)

target_sources(etykiety PRIVATE ${PROJECT_SOURCE_DIR}/app/etykiety.rc)
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/etykiety.rc PROPERTIES OBJECT_DEPENDS
  "${resources}/etykiety.ico;${resources}/etykiety.exe.manifest;${resources}/etykiety_resources.h;${PROJECT_SOURCE_DIR}/ui/program_icon_resource.h")
target_include_directories(etykiety PRIVATE ${resources})
