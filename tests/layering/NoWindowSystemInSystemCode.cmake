# Script mode (cmake -P, SOURCE_DIR set): fails when a file of the system's code includes a header
# of a window system or of Windows. The compiler catches Qt headers (see CMakeLists.txt), but every
# Windows compiler finds windows.h, so for the Windows build the rule is checked here.
set(found "")
foreach(folder app console digits journal link)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([Ww]indows|[Ww]in[a-z]+|Q[A-Z][A-Za-z]*)(\\.h)?[>\"]")
        if(lines)
            list(APPEND found "${file}: ${lines}")
        endif()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" report)
    message(FATAL_ERROR "window-system headers in the system's code:\n${report}")
endif()
message(STATUS "the system's code includes no window-system header")
