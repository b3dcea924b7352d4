# The windows and the program.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Svg)
qt_standard_project_setup()

# The images are drawn as SVG and rendered to bitmaps here, at build time: the program then
# loads plain bitmaps and needs no SVG module when it starts.
add_executable(render_svg app/tools/render_svg.cpp)
target_link_libraries(render_svg PRIVATE Qt6::Svg Qt6::Gui)

# Renders SOURCE to OUTPUT at WIDTH x HEIGHT and adds OUTPUT to the list named LIST; a
# rendering that goes into the resources gets its resource path as ALIAS.
function(tarvello_render list source output width height)
  add_custom_command(
    OUTPUT ${output}
    COMMAND render_svg ${CMAKE_CURRENT_SOURCE_DIR}/app/images/${source} ${output} ${width} ${height}
    DEPENDS render_svg ${CMAKE_CURRENT_SOURCE_DIR}/app/images/${source}
    COMMENT "Rendering ${output}"
    VERBATIM)
  if(ARGC GREATER 5)
    set_source_files_properties(${output} PROPERTIES QT_RESOURCE_ALIAS ${ARGV5})
  endif()
  set(${list} ${${list}} ${output} PARENT_SCOPE)
endfunction()

# What the windows carry. The images every start draws are raw pixels (.argb, app/images.h),
# which need no decoding: the portrait at 1x and the window icon at 16, 32 and 64 px. The
# portrait's renderings for high-dpi screens (the common scales 1.25 to 3, each 148 x 179 times
# the scale, rounded as the toolkit rounds it), read only on such screens, stay compressed PNGs.
set(images ${CMAKE_BINARY_DIR}/images)
file(MAKE_DIRECTORY ${images})
set(tarvello_images)
tarvello_render(tarvello_images portrait.svg ${images}/portrait.argb 148 179 images/portrait.argb)
foreach(rendering 1.25:185:224 1.5:222:269 1.75:259:313 2:296:358 3:444:537)
  string(REPLACE ":" ";" rendering ${rendering})
  list(GET rendering 0 scale)
  list(GET rendering 1 width)
  list(GET rendering 2 height)
  tarvello_render(tarvello_images portrait.svg ${images}/portrait@${scale}x.png ${width} ${height}
                  images/portrait@${scale}x.png)
endforeach()
foreach(n 16 32 64)
  tarvello_render(tarvello_images icon.svg ${images}/icon-${n}.argb ${n} ${n} icons/${n}.argb)
endforeach()

# The icon at the sizes of the icon theme, for the install rules; menus and docks use these.
set(tarvello_theme_icons)
foreach(n 16 22 24 32 48 64 128 256)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${n}x${n}/apps)
  file(MAKE_DIRECTORY ${dir})
  tarvello_render(tarvello_theme_icons icon.svg ${dir}/org.example.tarvello.png ${n} ${n})
endforeach()
add_custom_target(tarvello_theme_icons ALL DEPENDS ${tarvello_theme_icons})

# The windows, apart from start-up, so that the window tests link them too.
add_library(tarvello_windows STATIC
  app/announce.cpp
  app/blue.cpp
  app/captiontext.cpp
  app/clipboard.cpp
  app/focuslinks.cpp
  app/focusmark.cpp
  app/handlers.cpp
  app/images.cpp
  app/readonlytext.cpp
  battle/accessible.cpp
  battle/cardlist.cpp
  battle/dialogquestions.cpp
  battle/fmLog.cpp
  battle/fmTarvello.cpp
  battle/longentry.cpp
  battle/menus.cpp
  battle/oddsPanel.cpp
  battle/picturebox.cpp
  battle/waylandsurface.cpp
  battle/widgets.cpp
  pursuit/fmPursuit.cpp
  help/fmHelp.cpp
  help/notetext.cpp)
target_link_libraries(tarvello_windows PUBLIC tarvello_core tarvello_odds Qt6::Widgets)
# The draw's dialogs make one request of a Wayland compositor that the toolkit does not make
# (battle/waylandsurface.cpp): they reach the window's surface through the platform's interface.
target_link_libraries(tarvello_windows PRIVATE Qt6::GuiPrivate)
target_compile_definitions(tarvello_windows PRIVATE TARVELLO_CONTACT="${TARVELLO_CONTACT}")
# Uncompressed, so that the raw images are read in place.
qt_add_resources(tarvello_windows tarvello_images PREFIX / OPTIONS --no-compress
                 FILES ${tarvello_images})

add_executable(tarvello app/main.cpp)
target_link_libraries(tarvello PRIVATE tarvello_windows)

# Only the build tool renders SVG: the program and its windows load plain bitmaps.
foreach(target tarvello tarvello_windows)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links MATCHES "Svg")
    message(FATAL_ERROR "${target} must not link the SVG module (it links: ${links})")
  endif()
endforeach()
