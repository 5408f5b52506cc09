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

# "Copyright: 2026 the etykiety developers": the years, then the holder.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright copyright_line REGEX "^Copyright: " LIMIT_COUNT 1)
if(NOT copyright_line MATCHES "^Copyright: *([0-9, -]+[0-9]) +(.+)$")
  message(FATAL_ERROR "packaging/copyright has no \"Copyright: YEARS HOLDER\" line")
endif()
set(ETYKIETY_COPYRIGHT_YEARS "${CMAKE_MATCH_1}")
set(ETYKIETY_COPYRIGHT_HOLDER "${CMAKE_MATCH_2}")

# The icon, the same for every program built here.
set(ETYKIETY_ICON ${CMAKE_BINARY_DIR}/resources/etykiety.ico)
add_custom_command(OUTPUT ${ETYKIETY_ICON}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make_icon ${ETYKIETY_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make_icon
  COMMENT "Drawing the program's icon"
  VERBATIM)
add_custom_target(etykiety_icon DEPENDS ${ETYKIETY_ICON})

# Gives TARGET the resources of app/etykiety.rc for version VERSION
# (major.minor.patch), with the files they are made from written into DIR.
function(etykiety_windows_resources target version dir)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "etykiety_windows_resources: ${version} is no major.minor.patch version")
  endif()
  set(ETYKIETY_VERSION_MAJOR ${CMAKE_MATCH_1})
  set(ETYKIETY_VERSION_MINOR ${CMAKE_MATCH_2})
  set(ETYKIETY_VERSION_PATCH ${CMAKE_MATCH_3})
  set(ETYKIETY_VERSION_TEXT ${version})
  set(ETYKIETY_VERSION_QUAD ${version}.0)
  configure_file(${PROJECT_SOURCE_DIR}/app/etykiety_resources.h.in ${dir}/etykiety_resources.h @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/app/etykiety.manifest.in ${dir}/etykiety.exe.manifest @ONLY)
  set(rc ${PROJECT_SOURCE_DIR}/app/etykiety.rc)
  target_sources(${target} PRIVATE ${rc})
  # The resource compiler's inputs, which CMake's scan of includes does not see.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${dir}/etykiety_resources.h
    ${dir}/etykiety.exe.manifest ${ETYKIETY_ICON} ${PROJECT_SOURCE_DIR}/ui/program_icon_resource.h)
  add_dependencies(${target} etykiety_icon)
  # The target's own header and manifest first, then the icon.
  target_include_directories(${target} PRIVATE ${dir} ${CMAKE_BINARY_DIR}/resources)
endfunction()
