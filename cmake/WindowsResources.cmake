# The Windows programs' resources: a version resource with the project's
# version (project() in CMakeLists.txt), the icon cmake/windows/make_icon.py
# draws, and a manifest declaring per-monitor DPI awareness (so that the
# 768 x 768 map is shown 1:1 at any display scaling), long paths and the
# supported versions of Windows.
#   brevane_windows_resources(TARGET NAME DESCRIPTION)
set(BREVANE_RESOURCES ${CMAKE_BINARY_DIR}/resources)
set(BREVANE_ICON ${BREVANE_RESOURCES}/brevane.ico)
set(icon_script ${CMAKE_SOURCE_DIR}/cmake/windows/make_icon.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_script})
if(NOT EXISTS ${BREVANE_ICON} OR ${icon_script} IS_NEWER_THAN ${BREVANE_ICON})
  find_program(BREVANE_PYTHON python3 REQUIRED)
  file(MAKE_DIRECTORY ${BREVANE_RESOURCES})
  execute_process(COMMAND ${BREVANE_PYTHON} ${icon_script} ${BREVANE_ICON} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${icon_script} failed: ${status}")
  endif()
endif()

function(brevane_windows_resources target program description)
  set(BREVANE_PROGRAM ${program})
  set(BREVANE_DESCRIPTION ${description})
  set(BREVANE_VERSION_FOUR ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(BREVANE_MANIFEST ${BREVANE_RESOURCES}/${program}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.manifest.in ${BREVANE_MANIFEST} @ONLY)
  set(rc ${BREVANE_RESOURCES}/${program}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # The resource compiler reads the icon and the manifest through the .rc.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${BREVANE_ICON};${BREVANE_MANIFEST}")
endfunction()

brevane_windows_resources(brevane brevane "Brevane map viewer")
brevane_windows_resources(brevane-tool brevane-tool "Brevane tool: makes, renders and inspects data sets")
