# The engine's string table of message names, generated from hooks/message_names.txt.
set(message_names ${CMAKE_CURRENT_SOURCE_DIR}/hooks/message_names.txt)
set(message_name_table ${CMAKE_CURRENT_BINARY_DIR}/hooks/message_name_table.cpp)
add_custom_command(OUTPUT ${message_name_table}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${message_names} -DOUTPUT=${message_name_table}
        -DHEADER=message_name_table.h -DNAME=kMessageNameTable
        -P ${CMAKE_CURRENT_SOURCE_DIR}/hooks/string_table.cmake
    DEPENDS ${message_names} ${CMAKE_CURRENT_SOURCE_DIR}/hooks/string_table.cmake
    COMMENT "Generating the message-name table")
add_library(qvresources_hooks STATIC ${message_name_table})
target_include_directories(qvresources_hooks PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/hooks)
target_link_libraries(qvresources_hooks PUBLIC qvplatform)
