# The windows and the program.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
qt_standard_project_setup()

# The windows, apart from start-up, so that the window tests link them too.
add_library(tarvello_windows STATIC
  battle/fmTarvello.cpp
  pursuit/fmPursuit.cpp
  help/fmHelp.cpp)
target_link_libraries(tarvello_windows PUBLIC tarvello_core Qt6::Widgets)

add_executable(tarvello app/main.cpp)
target_link_libraries(tarvello PRIVATE tarvello_windows)
