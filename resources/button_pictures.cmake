# The button pictures, drawn from the SVG icons once at build time at the
# sizes the windows use, at pixel ratios 1 and 2, so that starting the
# program draws no SVG. Svg_Icon(name, size) takes
# :/icons/png/NAME-SIZE.png (NAME-SIZE@2x.png at ratio 2) and draws the SVG
# only for another size or ratio. Sets KT_BUTTON_PICTURES_CPP, the compiled
# resources, for kt_ui_base (Q_INIT_RESOURCE(start_pictures) and
# Q_INIT_RESOURCE(button_pictures)).
set(KT_BUTTON_PICTURE_SIZES 11 16 24 40)
# The main window's pictures, which every start reads, go into a small
# resource of their own (start_pictures), so a start reads a few kilobytes
# of pictures instead of pages all over the whole set.
set(KT_START_PICTURES info-40 options-40 close-40
    new-24 open-24 parameters-24 receive-24 send-24 update-24 datamap-24)

add_executable(kt_render_icon ${CMAKE_SOURCE_DIR}/packaging/render_icon.cpp)
target_link_libraries(kt_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(kt_render_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)

set(dir ${CMAKE_BINARY_DIR}/button_pictures)
file(MAKE_DIRECTORY ${dir}/icons/png)
file(GLOB svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/*.svg)
# The <file> lines of each resource's .qrc.
set(start_pictures_files "")
set(button_pictures_files "")
set(all_pngs)
foreach(svg ${svgs})
  get_filename_component(name ${svg} NAME_WE)
  set(args)
  set(pngs)
  foreach(size ${KT_BUTTON_PICTURE_SIZES})
    math(EXPR double "${size} * 2")
    foreach(pair "${size};${name}-${size}.png" "${double};${name}-${size}@2x.png")
      list(GET pair 0 pixels)
      list(GET pair 1 file)
      list(APPEND args ${pixels} ${dir}/icons/png/${file})
      list(APPEND pngs ${dir}/icons/png/${file})
      if("${name}-${size}" IN_LIST KT_START_PICTURES)
        string(APPEND start_pictures_files "    <file>icons/png/${file}</file>\n")
      else()
        string(APPEND button_pictures_files "    <file>icons/png/${file}</file>\n")
      endif()
    endforeach()
  endforeach()
  # The sanitizer build instruments the tool too; Qt's own allocations
  # kept until exit are no fault of the build.
  add_custom_command(OUTPUT ${pngs}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:kt_render_icon> ${svg} ${args}
    DEPENDS kt_render_icon ${svg}
    COMMENT "Drawing the button pictures of ${name}" VERBATIM)
  list(APPEND all_pngs ${pngs})
endforeach()

set(KT_BUTTON_PICTURES_CPP)
foreach(resource start_pictures button_pictures)
  set(files "${${resource}_files}")
  set(qrc ${dir}/${resource}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n@files@  </qresource>\n</RCC>\n" @ONLY)
  set(cpp ${dir}/qrc_${resource}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt6::rcc --name ${resource} --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${all_pngs}
    COMMENT "Compiling the button pictures (${resource})" VERBATIM)
  list(APPEND KT_BUTTON_PICTURES_CPP ${cpp})
endforeach()
# Each resource file defines the same static tables (qt_resource_data, …):
# in a batched build they are compiled one by one.
set_source_files_properties(${KT_BUTTON_PICTURES_CPP} PROPERTIES GENERATED ON SKIP_AUTOGEN ON
                            SKIP_UNITY_BUILD_INCLUSION ON)
