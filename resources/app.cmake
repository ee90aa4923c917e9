# The program's resources: the string table and the compiled-program marker slot as code in the
# executable; the dialog templates, menus, accelerator tables and icons as files embedded with Qt's
# resource system, which the class library reads at run time (":/dialogs/100.rc", ":/menus/MAINMENU.rc", ...).
add_library(qvresources_app STATIC
    ${CMAKE_CURRENT_LIST_DIR}/app_strings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compiled_marker_slot.cpp)
target_include_directories(qvresources_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qvresources_app PUBLIC qvplatform)
# The dialog templates, menus, accelerator tables, icons and the id headers, embedded into the given
# target: the window part, so that a process that shows no window registers none of them at its start.
function(quorvex_embed_app_resources target)
    # Every file of these folders is embedded, so a new template or picture is a new file and nothing else.
    file(GLOB app_resource_files CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/resources/dialogs/*.rc
        ${CMAKE_SOURCE_DIR}/resources/menus/*.rc
        ${CMAKE_SOURCE_DIR}/resources/accelerators/*.rc
        ${CMAKE_SOURCE_DIR}/resources/icons/*
        ${CMAKE_SOURCE_DIR}/resources/cursors/*
        ${CMAKE_SOURCE_DIR}/resources/pictures/*)
    # Compressed with zlib, which the toolkit's core loads anyway: a start reads an icon or two, and zstd's
    # decoder would bring its own pages and a context far larger than the icons for them.
    qt_add_resources(${target} quorvex_resources
        PREFIX /
        BASE ${CMAKE_SOURCE_DIR}/resources
        OPTIONS --compress-algo zlib
        FILES ${app_resource_files})
    # The id headers (<area>/*_ids.h, "#define NAME value" lines) that the scripts #include and the C++
    # code includes too, so a script and its dialog class cannot disagree on a number.
    file(GLOB app_id_headers CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/app/*_ids.h
        ${CMAKE_SOURCE_DIR}/editor/*_ids.h
        ${CMAKE_SOURCE_DIR}/dialogs/*_ids.h
        ${CMAKE_SOURCE_DIR}/viewer/*_ids.h)
    qt_add_resources(${target} quorvex_id_headers
        PREFIX /include
        BASE ${CMAKE_SOURCE_DIR}
        FILES ${app_id_headers})
endfunction()
