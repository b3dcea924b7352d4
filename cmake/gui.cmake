# The windows and the program.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Svg)
qt_standard_project_setup()

# The images are drawn as SVG and rendered to PNG here, at build time: the program then loads
# plain bitmaps and needs no SVG module when it starts.
add_executable(render_svg app/tools/render_svg.cpp)
target_link_libraries(render_svg PRIVATE Qt6::Svg Qt6::Gui)

set(tarvello_images)
function(tarvello_render source output width height alias)
  add_custom_command(
    OUTPUT ${output}
    COMMAND render_svg ${CMAKE_CURRENT_SOURCE_DIR}/app/images/${source} ${output} ${width} ${height}
    DEPENDS render_svg ${CMAKE_CURRENT_SOURCE_DIR}/app/images/${source}
    COMMENT "Rendering ${alias}"
    VERBATIM)
  set_source_files_properties(${output} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  set(tarvello_images ${tarvello_images} ${output} PARENT_SCOPE)
endfunction()

# The portrait at 1x, 2x and 3x, for high-dpi screens.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/images)
tarvello_render(portrait.svg ${CMAKE_BINARY_DIR}/images/portrait.png 148 179 images/portrait.png)
tarvello_render(portrait.svg ${CMAKE_BINARY_DIR}/images/portrait@2x.png 296 358
                images/portrait@2x.png)
tarvello_render(portrait.svg ${CMAKE_BINARY_DIR}/images/portrait@3x.png 444 537
                images/portrait@3x.png)
# The icon at the sizes of the icon theme, where the install rules also find them.
foreach(n 16 22 24 32 48 64 128 256)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${n}x${n}/apps)
  file(MAKE_DIRECTORY ${dir})
  tarvello_render(icon.svg ${dir}/org.example.tarvello.png ${n} ${n} icons/${n}.png)
endforeach()
# Every rendering is built, for the install rules; the windows carry only the sizes a title bar
# and a task list use, and the icon theme serves the rest.
add_custom_target(tarvello_renderings ALL DEPENDS ${tarvello_images})
list(FILTER tarvello_images EXCLUDE REGEX "/(22x22|24x24|48x48|128x128|256x256)/")

# The windows, apart from start-up, so that the window tests link them too.
add_library(tarvello_windows STATIC
  battle/fmTarvello.cpp
  pursuit/fmPursuit.cpp
  help/fmHelp.cpp)
target_link_libraries(tarvello_windows PUBLIC tarvello_core Qt6::Widgets)
target_compile_definitions(tarvello_windows PRIVATE TARVELLO_CONTACT="${TARVELLO_CONTACT}")
qt_add_resources(tarvello_windows tarvello_images PREFIX / FILES ${tarvello_images})

add_executable(tarvello app/main.cpp)
target_link_libraries(tarvello PRIVATE tarvello_windows)

# Only the build tool renders SVG: the program and its windows load plain bitmaps.
foreach(target tarvello tarvello_windows)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links MATCHES "Svg")
    message(FATAL_ERROR "${target} must not link the SVG module (it links: ${links})")
  endif()
endforeach()
