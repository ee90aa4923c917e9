# Turns a text file of "<number> <text>" lines into a C++ StringResource table.
# cmake -DINPUT=names.txt -DOUTPUT=table.cpp -DHEADER=table.h -DNAME=kTable -P string_table.cmake
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9]+) (.+)$")
        message(FATAL_ERROR "${INPUT}: not a \"<number> <text>\" line: ${line}")
    endif()
    set(text "${CMAKE_MATCH_2}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND rows "    {${CMAKE_MATCH_1}, \"${text}\"},\n")
    math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from ${INPUT}; do not edit.
#include \"${HEADER}\"

namespace qv::hooks {
const StringResource ${NAME}[] = {
${rows}};
const std::size_t ${NAME}Count = ${count};
} // namespace qv::hooks
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
